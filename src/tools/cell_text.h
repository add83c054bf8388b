/*
 * Turns cell text into typed values and back, choosing the form from the field's type at compile
 * time. ParseCell splits a list at its bars and hands each piece to ParseScalar, which calls the
 * small parsers or, for an attribute, itself once per field; FormatCell and FormatScalar mirror
 * that path. Pieces stay escaped until Unescape runs on a text value, so a bar inside a text does
 * not split the list. Failures return false with a message in `error`, which must not be null.
 */
#pragma once
// The text form of one table cell, for the designers' TSV sources and the dump: parsing and
// writing for every field type the records use. data/tables/README.md documents the syntax.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/tables/attribute_data.h"
#include "game/tables/game_enums.h"
#include "game/tables/int_two.h"
#include "game/tables/table_codec.h"

namespace torchfall::cell_text {

// Removes spaces only, not tabs or line ends. Numbers, flags and enum names pass through here,
// while text values keep their outer spaces.
inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ')) {
    s.remove_suffix(1);
  }
  return s;
}

// Splits at every `sep` that is not escaped with a backslash; the pieces keep their escapes.
inline std::vector<std::string_view> SplitUnescaped(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      // Steps over the escaped character, so it is never compared with `sep`: `a\|b|c` gives
      // `a\|b` and `c`.
      ++i;
    } else if (s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  // The tail is added even when empty, so there is at least one piece: "" gives one empty piece
  // and "1,2," gives three. Callers that count pieces rely on this.
  parts.push_back(s.substr(start));
  return parts;
}

inline bool ParseInt(std::string_view text, std::int32_t& out) {
  text = Trim(text);
  // std::from_chars does not accept a leading plus, so it is dropped first.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check refuses trailing characters. On "12x" the result is false although `out` already
  // holds 12, so callers must not use `out` after a failure.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// True when the text is a whole number that a 32-bit integer cannot hold.
inline bool IntOutOfRange(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  std::int32_t ignored = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ignored);
  // from_chars reads all the digits even when the value does not fit, so "3000000000" is out of
  // range while "3000000000x" is simply not a number.
  return ec == std::errc::result_out_of_range && end == text.data() + text.size();
}

inline std::string IntRangeText() { return "(an integer from -2147483648 to 2147483647)"; }

inline bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars accepts "inf" and "nan" as floats; the isfinite test keeps them out of the tables.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

inline bool ParseFlag(std::string_view text, bool& out) {
  text = Trim(text);
  std::string lower;
  for (char c : text) {
    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (lower == "true" || lower == "1") {
    out = true;
    return true;
  }
  if (lower == "false" || lower == "0") {
    out = false;
    return true;
  }
  return false;
}

// The shortest decimal that reads back as the same float.
inline std::string FormatFloat(float v) {
  // Ample room: the shortest form of a float, sign and exponent included, stays well under 32
  // characters.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

inline std::optional<std::string> Unescape(std::string_view text, std::string* error) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Moves on to the character after the backslash; reaching the end here means that the
    // backslash stood last.
    if (++i == text.size()) {
      *error = "a backslash ends the cell; write \\\\ for a backslash";
      return std::nullopt;
    }
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '|':
        out += '|';
        break;
      // Needed for the text made of two quotes, which Escape writes as `\"\"` inside a list.
      case '"':
        out += '"';
        break;
      default:
        *error = std::string("unknown escape \\") + text[i];
        return std::nullopt;
    }
  }
  return out;
}

inline std::string Escape(std::string_view s, bool in_array) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '|':
        // Only a list splits at bars, so a single text keeps its bars unescaped.
        out += in_array ? "\\|" : "|";
        break;
      default:
        out += c;
    }
  }
  // A list holding one empty text would otherwise become an empty cell, which ParseCell reads as a
  // list with no elements. The empty text is therefore written `""`, and a text that really
  // consists of two quotes becomes `\"\"` to stay distinct.
  if (in_array && (out.empty() || out == "\"\"")) {
    return out.empty() ? R"("")" : R"(\"\")";
  }
  return out;
}

// Supplies the words that follow "is not" in ParseScalar's messages, so each entry must read well
// there.
template <class T>
constexpr std::string_view TypeName() {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return "an integer";
  } else if constexpr (std::is_same_v<T, float>) {
    return "a decimal number";
  } else if constexpr (std::is_same_v<T, bool>) {
    return "True or False";
  } else if constexpr (std::is_same_v<T, torchfall::IntTwo>) {
    return "two integers X,Y";
  } else if constexpr (std::is_same_v<T, engine::Vector2>) {
    return "two decimals x,y";
  } else if constexpr (std::is_enum_v<T>) {
    return torchfall::EnumNames<T>::kTypeName;
  } else {
    return "a value";
  }
}

// Parses a scalar (non-array) cell; false with `error` set when the text does not fit.
template <class T>
bool ParseScalar(std::string_view text, T& out, bool in_array, std::string* error) {
  // Both helpers return false after setting the message, which lets them end an `||` chain.
  auto wrong = [&](std::string_view what) {
    *error = "\"" + std::string(text) + "\" is not " + std::string(what);
    return false;
  };
  auto out_of_range = [&] {
    *error = "\"" + std::string(text) + "\" is out of range " + IntRangeText();
    return false;
  };
  if constexpr (std::is_same_v<T, std::int32_t>) {
    // The range test runs only after a failed parse and picks the message: "3000000000" is
    // reported as out of range, "abc" as not an integer.
    return ParseInt(text, out) || (IntOutOfRange(text) ? out_of_range() : wrong(TypeName<T>()));
  } else if constexpr (std::is_same_v<T, float>) {
    return ParseFloat(text, out) || wrong(TypeName<T>());
  } else if constexpr (std::is_same_v<T, bool>) {
    return ParseFlag(text, out) || wrong(TypeName<T>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Compared before unescaping, so the escaped form `\"\"` does not match and comes out below as
    // two real quotes.
    if (in_array && text == "\"\"") {
      out.clear();
      return true;
    }
    auto s = Unescape(text, error);
    if (!s) {
      return false;
    }
    out = std::move(*s);
    return true;
  } else if constexpr (std::is_same_v<T, torchfall::IntTwo>) {
    const auto parts = SplitUnescaped(text, ',');
    // Tested before parsing so that "3000000000,1" gets the range message rather than the general
    // one.
    if (parts.size() == 2 && (IntOutOfRange(parts[0]) || IntOutOfRange(parts[1]))) {
      return out_of_range();
    }
    return (parts.size() == 2 && ParseInt(parts[0], out.X) && ParseInt(parts[1], out.Y)) ||
           wrong(TypeName<T>());
  } else if constexpr (std::is_same_v<T, engine::Vector2>) {
    const auto parts = SplitUnescaped(text, ',');
    return (parts.size() == 2 && ParseFloat(parts[0], out.x) && ParseFloat(parts[1], out.y)) ||
           wrong(TypeName<T>());
  } else if constexpr (std::is_enum_v<T>) {
    const std::string_view t = Trim(text);
    // Names win over numbers; a number is accepted only if EnumName knows it.
    if (auto e = EnumFromName<T>(t)) {
      out = *e;
      return true;
    }
    std::int32_t n = 0;
    // Also true for a number too large for 32 bits, so that the message can speak of range. The
    // next test parses again because `n` holds nothing useful in that case.
    const bool number = ParseInt(t, n) || IntOutOfRange(t);
    if (number && ParseInt(t, n) && !EnumName(static_cast<T>(n)).empty()) {
      out = static_cast<T>(n);
      return true;
    }
    std::string names;
    for (std::size_t i = 0; i < torchfall::EnumNames<T>::kNames.size(); ++i) {
      // After a numeric cell the names are listed with their positions, as in "A = 0, B = 1";
      // otherwise the names stand alone.
      names += (names.empty() ? "" : ", ") + std::string(torchfall::EnumNames<T>::kNames[i]) +
               (number ? " = " + std::to_string(i) : std::string());
    }
    *error = "\"" + std::string(text) + "\" is " + (number ? "out of range for" : "not") + " a " +
             std::string(torchfall::EnumNames<T>::kTypeName) + " (" + names + ")";
    return false;
  } else if constexpr (table_codec::IsAttribute<T>::value) {
    const auto parts = SplitUnescaped(text, ';');
    if (parts.size() != 6) {
      return wrong("six parts Data;Percentage;Fixedvalue;additionalData;Islock;lockData");
    }
    std::size_t i = 0;
    bool ok = true;
    T value;
    auto visit = [&](const char*, auto& field) {
      std::string ignored;
      // Pieces are matched to fields purely by the order of VisitFields. After the first failure
      // `ok` stops further parsing, and the field's own message is dropped in favour of one about
      // the whole cell.
      ok = ok && ParseScalar(parts[i++], field, false, &ignored);
    };
    value.VisitFields(visit);
    if (!ok) {
      return wrong("six parts Data;Percentage;Fixedvalue;additionalData;Islock;lockData");
    }
    // Assigned only once all fields have parsed, so a bad cell leaves `out` as it was.
    out = value;
    return true;
  } else {
    // The condition depends on T, so it fires only when a field type without a branch above is
    // used.
    static_assert(std::is_same_v<T, void>, "no text form for this field type");
    return false;
  }
}

template <class T>
bool ParseCell(std::string_view text, T& out, std::string* error) {
  if constexpr (table_codec::IsVector<T>::value) {
    using E = typename T::value_type;
    T values;
    // An empty cell is an empty list; without this test the split would yield one empty piece and
    // so one element.
    if (!text.empty()) {
      std::size_t index = 0;
      for (auto part : SplitUnescaped(text, '|')) {
        E e{};
        if (!ParseScalar(part, e, true, error)) {
          *error = "element " + std::to_string(index + 1) + ": " + *error;
          return false;
        }
        values.push_back(e);
        ++index;
      }
    }
    // The caller's list is replaced only after each element has parsed.
    out = std::move(values);
    return true;
  } else {
    return ParseScalar(text, out, false, error);
  }
}

template <class T>
std::string FormatScalar(const T& v, bool in_array) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return std::to_string(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return FormatFloat(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? "True" : "False";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Escape(v, in_array);
  } else if constexpr (std::is_same_v<T, torchfall::IntTwo>) {
    return std::to_string(v.X) + "," + std::to_string(v.Y);
  } else if constexpr (std::is_same_v<T, engine::Vector2>) {
    return FormatFloat(v.x) + "," + FormatFloat(v.y);
  } else if constexpr (std::is_enum_v<T>) {
    const auto name = EnumName(v);
    // A value without a name is written as its number.
    return name.empty() ? std::to_string(static_cast<std::int32_t>(v)) : std::string(name);
  } else if constexpr (table_codec::IsAttribute<T>::value) {
    std::string out;
    auto visit = [&out](const char*, const auto& field) {
      // Semicolons join the fields in VisitFields order, the order in which ParseScalar reads them
      // back.
      out += (out.empty() ? "" : ";") + FormatScalar(field, false);
    };
    v.VisitFields(visit);
    return out;
  } else {
    static_assert(std::is_same_v<T, void>, "no text form for this field type");
    return {};
  }
}

template <class T>
std::string FormatCell(const T& v) {
  if constexpr (table_codec::IsVector<T>::value) {
    std::string out;
    bool first = true;
    for (const auto& e : v) {
      // The cast matters for a vector of bool, whose elements are proxy objects: it makes
      // FormatScalar see a plain bool.
      out += (first ? "" : "|") + FormatScalar(static_cast<typename T::value_type>(e), true);
      first = false;
    }
    return out;
  } else {
    return FormatScalar(v, false);
  }
}

}  // namespace torchfall::cell_text
