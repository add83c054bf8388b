// Included ahead of every source of the browser build (cmake/Web.cmake). Its libc++ (13) lacks
// std::bit_cast, the floating-point std::from_chars and std::to_chars the game's table and
// settings codecs use, and the range algorithms the game calls; these give the same answers,
// built on what the library does have.
#pragma once

#if defined(__cplusplus)
#include <version>  // defines _LIBCPP_VERSION
#endif

#if defined(__EMSCRIPTEN__) && defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <ranges>
#include <system_error>
#include <type_traits>
#include <utility>

namespace std {

namespace ranges {
// The range algorithms the game uses, as libc++ 15 has them (with projections), on iterators.
template <class Range, class T, class Projection = identity>
constexpr auto find(Range&& range, const T& value, Projection projection = {}) {
  auto it = ranges::begin(range);
  const auto last = ranges::end(range);
  for (; it != last; ++it) {
    if (std::invoke(projection, *it) == value) {
      break;
    }
  }
  return it;
}
template <class Range, class Predicate, class Projection = identity>
constexpr bool any_of(Range&& range, Predicate predicate, Projection projection = {}) {
  for (auto&& element : range) {
    if (std::invoke(predicate, std::invoke(projection, element))) {
      return true;
    }
  }
  return false;
}
template <class Range, class Predicate, class Projection = identity>
constexpr bool all_of(Range&& range, Predicate predicate, Projection projection = {}) {
  for (auto&& element : range) {
    if (!std::invoke(predicate, std::invoke(projection, element))) {
      return false;
    }
  }
  return true;
}
template <class Range, class Predicate, class Projection = identity>
constexpr range_difference_t<Range> count_if(Range&& range, Predicate predicate, Projection projection = {}) {
  range_difference_t<Range> count = 0;
  for (auto&& element : range) {
    if (std::invoke(predicate, std::invoke(projection, element))) {
      ++count;
    }
  }
  return count;
}
template <class Range, class Output, class Operation>
constexpr Output transform(Range&& range, Output out, Operation operation) {
  for (auto&& element : range) {
    *out = std::invoke(operation, element);
    ++out;
  }
  return out;
}
template <class Range, class T>
constexpr void replace(Range&& range, const T& old_value, const T& new_value) {
  for (auto&& element : range) {
    if (element == old_value) {
      element = new_value;
    }
  }
}
template <class Range, class Compare = ranges::less, class Projection = identity>
void stable_sort(Range&& range, Compare compare = {}, Projection projection = {}) {
  std::stable_sort(ranges::begin(range), ranges::end(range), [&](const auto& a, const auto& b) {
    return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
  });
}
}  // namespace ranges

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace torchfall_compat {

// The length of the longest prefix of [first, last) that from_chars reads as a number in `fmt`
// (no leading space or '+', no hex prefix), or 0 when there is none.
inline size_t FloatPrefix(const char* first, const char* last, chars_format fmt) {
  const char* p = first;
  if (p != last && *p == '-') {
    ++p;
  }
  auto matches = [&](const char* word) {
    const size_t n = strlen(word);
    if (static_cast<size_t>(last - p) < n) {
      return false;
    }
    for (size_t i = 0; i < n; ++i) {
      if ((p[i] | 0x20) != word[i]) {
        return false;
      }
    }
    return true;
  };
  if (matches("infinity")) {
    return static_cast<size_t>(p + 8 - first);
  }
  if (matches("inf")) {
    return static_cast<size_t>(p + 3 - first);
  }
  if (matches("nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (isalnum(static_cast<unsigned char>(*q)) || *q == '_')) {
        ++q;
      }
      if (q != last && *q == ')') {
        p = q + 1;
      }
    }
    return static_cast<size_t>(p - first);
  }
  const char* digits_start = p;
  while (p != last && *p >= '0' && *p <= '9') {
    ++p;
  }
  bool any_digit = p != digits_start;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && *p >= '0' && *p <= '9') {
      ++p;
    }
    any_digit = any_digit || p != fraction;
  }
  if (!any_digit) {
    return 0;
  }
  if (fmt != chars_format::fixed && p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) {
      ++q;
    }
    const char* exponent = q;
    while (q != last && *q >= '0' && *q <= '9') {
      ++q;
    }
    if (q != exponent) {
      p = q;
    } else if (fmt == chars_format::scientific) {
      return 0;
    }
  } else if (fmt == chars_format::scientific) {
    return 0;
  }
  return static_cast<size_t>(p - first);
}

template <class Float>
from_chars_result FromChars(const char* first, const char* last, Float& value, chars_format fmt) {
  const size_t length = FloatPrefix(first, last, fmt);
  if (length == 0) {
    return {first, errc::invalid_argument};
  }
  // strtod needs a terminated copy; a number longer than the buffer reads through the heap.
  char small[128];
  char* text = length < sizeof small ? small : static_cast<char*>(malloc(length + 1));
  if (text == nullptr) {
    return {first, errc::not_enough_memory};
  }
  memcpy(text, first, length);
  text[length] = '\0';
  errno = 0;
  char* end = nullptr;
  const Float parsed = is_same_v<Float, float> ? strtof(text, &end) : static_cast<Float>(strtod(text, &end));
  const bool out_of_range = errno == ERANGE && (parsed == 0 || isinf(parsed));
  const size_t used = static_cast<size_t>(end - text);
  if (text != small) {
    free(text);
  }
  if (out_of_range) {
    return {first + used, errc::result_out_of_range};
  }
  value = parsed;
  return {first + used, errc{}};
}

// The shortest decimal that reads back as `value`, fixed or scientific, whichever is shorter
// (fixed on a tie), as std::to_chars writes it.
template <class Float>
to_chars_result ToChars(char* first, char* last, Float value) {
  char out[64];
  size_t n = 0;
  if (isnan(value)) {
    n = static_cast<size_t>(snprintf(out, sizeof out, "%s", signbit(value) ? "-nan" : "nan"));
  } else if (isinf(value)) {
    n = static_cast<size_t>(snprintf(out, sizeof out, "%s", value < 0 ? "-inf" : "inf"));
  } else if (value == 0) {
    n = static_cast<size_t>(snprintf(out, sizeof out, "%s", signbit(value) ? "-0" : "0"));
  } else {
    // The fewest significant digits that read back as the same value.
    char sci[64];
    int precision = 0;
    for (; precision < numeric_limits<Float>::max_digits10; ++precision) {
      snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(value));
      const Float back =
          is_same_v<Float, float> ? strtof(sci, nullptr) : static_cast<Float>(strtod(sci, nullptr));
      if (back == value) {
        break;
      }
    }
    snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(value));
    // sci: [-]d[.ddd]e(+|-)XX; take the digits and the exponent apart.
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) {
      ++p;
    }
    char digits[40];
    size_t count = 0;
    for (; *p != 'e'; ++p) {
      if (*p != '.') {
        digits[count++] = *p;
      }
    }
    const int exponent = atoi(p + 1);
    while (count > 1 && digits[count - 1] == '0') {
      --count;
    }
    // Scientific: d[.ddd]e(+|-)XX with at least two exponent digits.
    char scientific[64];
    size_t s = 0;
    if (negative) {
      scientific[s++] = '-';
    }
    scientific[s++] = digits[0];
    if (count > 1) {
      scientific[s++] = '.';
      memcpy(scientific + s, digits + 1, count - 1);
      s += count - 1;
    }
    s += static_cast<size_t>(snprintf(scientific + s, sizeof scientific - s, "e%c%02d",
                                      exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent));
    // Fixed: the same digits with the point moved, padded with zeros.
    char fixed[400];
    size_t f = 0;
    if (negative) {
      fixed[f++] = '-';
    }
    const int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
      fixed[f++] = '0';
      fixed[f++] = '.';
      for (int i = 0; i < -point; ++i) {
        fixed[f++] = '0';
      }
      memcpy(fixed + f, digits, count);
      f += count;
    } else if (static_cast<size_t>(point) >= count) {
      // A whole number is written with its exact digits, not the shortest ones padded with
      // zeros (123456792, not 123456790): the same length, and what the newer library writes.
      f = static_cast<size_t>(snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(value)));
    } else {
      memcpy(fixed + f, digits, static_cast<size_t>(point));
      f += static_cast<size_t>(point);
      fixed[f++] = '.';
      memcpy(fixed + f, digits + point, count - static_cast<size_t>(point));
      f += count - static_cast<size_t>(point);
    }
    const bool use_fixed = f <= s;
    const char* chosen = use_fixed ? fixed : scientific;
    n = use_fixed ? f : s;
    if (static_cast<size_t>(last - first) < n) {
      return {last, errc::value_too_large};
    }
    memcpy(first, chosen, n);
    return {first + n, errc{}};
  }
  if (static_cast<size_t>(last - first) < n) {
    return {last, errc::value_too_large};
  }
  memcpy(first, out, n);
  return {first + n, errc{}};
}

}  // namespace torchfall_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return torchfall_compat::FromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return torchfall_compat::FromChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return torchfall_compat::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return torchfall_compat::ToChars(first, last, value);
}

}  // namespace std

#endif
