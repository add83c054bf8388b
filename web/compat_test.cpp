// The browser build's toolchain shims (cmake/web/compat) against the native library: every
// case prints one line "name<TAB>answer"; web/compat_test.py builds this both ways and compares.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// A value-initialised errc is how from_chars and to_chars report success. Names replace the
// numeric codes, which may differ between platforms.
std::string Errc(std::errc ec) {
  return ec == std::errc()                      ? "ok"
         : ec == std::errc::invalid_argument    ? "invalid"
         : ec == std::errc::result_out_of_range ? "range"
                                                : "other";
}

template <class Float>
std::string Read(std::string_view text, std::chars_format format) {
  // On failure from_chars must leave the value alone, so -99 surviving into the output proves it
  // was not written. "+1" gives "-99 used 0 invalid".
  Float value = -99;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.9g", static_cast<double>(value));
  // The end pointer is part of the answer, shown as characters consumed: "4.25kg" uses 4, and "1e"
  // uses 1 because an exponent without digits is left unread.
  return std::string(shown) + " used " + std::to_string(ptr - text.data()) + " " + Errc(ec);
}

template <class Float>
std::string Write(Float value) {
  char buffer[512];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null, so the string must be cut at the returned pointer.
  return ec == std::errc() ? std::string(buffer, ptr) : Errc(ec);
}

struct Pair {
  int key;
  std::string name;
};

}  // namespace

int main() {
  struct ReadCase {
    const char* name;
    const char* text;
    std::chars_format format;
  };
  // Several cases mark where from_chars departs from strtod, which would skip the space, accept
  // the plus and read "0x10" as 16. Here the first two are refused and the third yields 0 after
  // one character.
  const ReadCase reads[] = {
      {"plain", "1.5", std::chars_format::general},
      {"negative exponent", "-3e2", std::chars_format::general},
      {"leading plus refused", "+1", std::chars_format::general},
      {"leading space refused", " 2", std::chars_format::general},
      {"hex prefix stops at x", "0x10", std::chars_format::general},
      {"exponent without digits", "1e", std::chars_format::general},
      {"trailing point", "7.", std::chars_format::general},
      {"leading point", ".5", std::chars_format::general},
      {"too large", "1e400", std::chars_format::general},
      {"infinity", "inf", std::chars_format::general},
      {"infinity spelled out", "-Infinity", std::chars_format::general},
      {"fixed ignores exponent", "2.5e3", std::chars_format::fixed},
      {"fixed plain", "0.125", std::chars_format::fixed},
      {"trailing text", "4.25kg", std::chars_format::general},
      {"empty", "", std::chars_format::general},
      {"only a sign", "-", std::chars_format::general},
      {"only a point", ".", std::chars_format::general},
  };
  for (const ReadCase& c : reads) {
    std::printf("float from_chars %s\t%s\n", c.name, Read<float>(c.text, c.format).c_str());
    std::printf("double from_chars %s\t%s\n", c.name, Read<double>(c.text, c.format).c_str());
  }
  struct WriteCase {
    const char* name;
    double value;
  };
  // Without a format, to_chars picks the shorter of fixed and scientific notation, with fixed
  // winning ties. So 100 stays "100", while 1e7 becomes "1e+07" and 1e-4 becomes "1e-04".
  const WriteCase writes[] = {
      {"a tenth", 0.1},
      {"one", 1},
      {"large whole", 123456789},
      {"huge", 1e20},
      {"tiny", 1e-7},
      {"pi-ish", 3.14159},
      {"negative", -2.5},
      {"zero", 0.0},
      {"negative zero", -0.0},
      {"hundred", 100},
      {"ten million", 1e7},
      {"two to 24", 16777216},
      {"ten thousandth", 1e-4},
      {"third", 1.0 / 3},
      {"largest", 1.7976931348623157e308},
      {"smallest normal", 2.2250738585072014e-308},
      {"half", 0.5},
      {"1234.5", 1234.5},
  };
  for (const WriteCase& c : writes) {
    // The cast selects the float overload, whose shortest round-trip digits differ: a third is
    // 0.33333334 here and 0.3333333333333333 as a double.
    std::printf("float to_chars %s\t%s\n", c.name, Write(static_cast<float>(c.value)).c_str());
    std::printf("double to_chars %s\t%s\n", c.name, Write(c.value).c_str());
  }
  // One has the IEEE 754 pattern 3f800000; the pattern on the next line is the float nearest pi
  // and prints 3.14159.
  std::printf("bit_cast float one\t%08x\n", std::bit_cast<std::uint32_t>(1.0f));
  std::printf("bit_cast back\t%g\n", static_cast<double>(std::bit_cast<float>(0x40490fdbU)));

  std::vector<Pair> pairs{{3, "c"}, {1, "a"}, {2, "b"}, {1, "z"}};
  // The search compares 2 with each key, not with a whole Pair, and finds it at index 2. This
  // relies on the unsorted order, so it must stay ahead of the sorts below.
  std::printf("ranges find with projection\t%d\n",
              static_cast<int>(std::ranges::find(pairs, 2, &Pair::key) - pairs.begin()));
  std::printf("ranges find missing\t%d\n", std::ranges::find(pairs, 9, &Pair::key) == pairs.end());
  const std::array<int, 4> numbers{4, 8, 15, 16};
  // The thresholds sit on either side of the largest element, 16, so the answers are 1 and 0.
  std::printf("ranges any_of\t%d %d\n", std::ranges::any_of(numbers, [](int n) { return n > 15; }),
              std::ranges::any_of(numbers, [](int n) { return n > 16; }));
  std::printf("ranges all_of\t%d %d\n", std::ranges::all_of(numbers, [](int n) { return n > 3; }),
              std::ranges::all_of(numbers, [](int n) { return n > 4; }));
  std::printf("ranges count_if\t%d %d\n",
              static_cast<int>(std::ranges::count_if(numbers, [](int n) { return n % 2 == 0; })),
              static_cast<int>(std::ranges::count_if(numbers, [](int n) { return n > 99; })));
  // The projection runs first, so the lambda receives an int key; two pairs have key 1.
  std::printf("ranges count_if with projection\t%d\n",
              static_cast<int>(std::ranges::count_if(
                  pairs, [](int key) { return key == 1; }, &Pair::key)));
  // The empty braces select the default ascending comparator. The tied "a" and "z" keep their
  // original order, giving "azbc".
  std::ranges::stable_sort(pairs, {}, &Pair::key);
  std::string order;
  for (const Pair& p : pairs) {
    order += p.name;
  }
  std::printf("ranges stable_sort by key keeps ties in order\t%s\n", order.c_str());
  // Descending order must still leave ties alone: the result is "cbaz", where reversing the
  // ascending list would give "cbza".
  std::ranges::stable_sort(pairs, std::greater<>{}, &Pair::key);
  order.clear();
  for (const Pair& p : pairs) {
    order += p.name;
  }
  std::printf("ranges stable_sort descending\t%s\n", order.c_str());
  std::string text = "a\nb\nc";
  // Replacing the newlines also keeps this answer on a single output line.
  std::ranges::replace(text, '\n', ' ');
  std::printf("ranges replace\t%s\n", text.c_str());
  // transform writes through the iterator without growing the vector, so it needs its full size
  // beforehand. The names follow the descending order left by the last sort.
  std::vector<std::string> names(pairs.size());
  std::ranges::transform(pairs, names.begin(), &Pair::name);
  std::printf("ranges transform with a member\t%s%s%s%s\n", names[0].c_str(), names[1].c_str(),
              names[2].c_str(), names[3].c_str());
  return 0;
}
