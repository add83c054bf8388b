#pragma once
// A settings object (a record of float fields, such as AudioSetting) to and from its MS-NRBF
// stream. Members are matched by name, so a stream may hold them in any order. A member that is
// not a finite number is refused; a record that declares the range of its members
// (kLowestValue, kHighestValue) gets the others clamped into it, each clamp named in `warnings`.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "game/tables/nrbf.h"

namespace torchfall {

namespace settings_detail {

inline std::string FloatText(float v) {
  char buffer[32];
  const char* const end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

}  // namespace settings_detail

template <class T>
std::optional<T> SettingsFromNrbf(std::span<const std::byte> bytes, std::string* error,
                                  std::vector<std::string>* warnings = nullptr) {
  std::string why;
  auto record = ReadNrbfClass(bytes, &why);
  if (!record) {
    if (error != nullptr) {
      *error = why;
    }
    return std::nullopt;
  }
  // A class in a namespace carries it in front of its name.
  const std::string& cls = record->ClassName;
  const std::string_view want = T::kName;
  const bool name_fits = cls == want || (cls.size() > want.size() && cls.ends_with(want) &&
                                         cls[cls.size() - want.size() - 1] == '.');
  if (!name_fits) {
    if (error != nullptr) {
      *error = "the stream holds class \"" + cls + "\", not " + std::string(want);
    }
    return std::nullopt;
  }
  T value{};
  std::string refused;
  auto visit = [&](const char* name, auto& field) {
    static_assert(std::is_same_v<std::decay_t<decltype(field)>, float>, "settings members are floats");
    if (!refused.empty()) {
      return;
    }
    const float* v = record->FindMember(name);
    if (v == nullptr) {
      refused = "member \"" + std::string(name) + "\" is missing";
      return;
    }
    if (!std::isfinite(*v)) {
      refused = "member \"" + std::string(name) + "\" is " + settings_detail::FloatText(*v) +
                ", not a finite number";
      return;
    }
    field = *v;
    if constexpr (requires { T::kLowestValue + T::kHighestValue; }) {
      const float kept = std::clamp(*v, T::kLowestValue, T::kHighestValue);
      if (kept != *v && warnings != nullptr) {
        warnings->push_back("member \"" + std::string(name) + "\" is " + settings_detail::FloatText(*v) +
                            ", outside " + settings_detail::FloatText(T::kLowestValue) + " to " +
                            settings_detail::FloatText(T::kHighestValue) + "; using " +
                            settings_detail::FloatText(kept));
      }
      field = kept;
    }
  };
  value.VisitFields(visit);
  if (!refused.empty()) {
    if (error != nullptr) {
      *error = refused;
    }
    return std::nullopt;
  }
  return value;
}

template <class T>
std::vector<std::byte> SettingsToNrbf(const T& value, std::string_view library_name = kNrbfLibraryName) {
  NrbfClassRecord record;
  record.LibraryName = std::string(library_name);
  record.ClassName = std::string(T::kName);
  auto visit = [&record](const char* name, const auto& field) { record.Members.emplace_back(name, field); };
  value.VisitFields(visit);
  return WriteNrbfClass(record);
}

}  // namespace torchfall
