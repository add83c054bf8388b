#pragma once
// A settings object (a record of float fields, such as AudioSetting) to and from its MS-NRBF
// stream. Members are matched by name, so a stream may hold them in any order.

#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "game/tables/nrbf.h"

template <class T>
std::optional<T> SettingsFromNrbf(std::span<const std::byte> bytes, std::string* error) {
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
  std::string missing;
  auto visit = [&](const char* name, auto& field) {
    static_assert(std::is_same_v<std::decay_t<decltype(field)>, float>, "settings members are floats");
    if (const float* v = record->FindMember(name)) {
      field = *v;
    } else if (missing.empty()) {
      missing = name;
    }
  };
  value.VisitFields(visit);
  if (!missing.empty()) {
    if (error != nullptr) {
      *error = "member \"" + missing + "\" is missing";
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
