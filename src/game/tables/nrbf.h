#pragma once
// The published MS-NRBF binary serialization format, for one class record whose members are
// all single-precision floats: what the settings store needs, and no more. The reader refuses
// everything else with a message that names the byte where it went wrong.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace torchfall {

struct NrbfClassRecord {
  std::string LibraryName;
  std::string ClassName;
  std::vector<std::pair<std::string, float>> Members;  // in stream order

  [[nodiscard]] const float* FindMember(std::string_view name) const;
};

// The library name that our own files carry.
inline constexpr std::string_view kNrbfLibraryName =
    "Torchfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Settings records hold a handful of volumes and switches; a stream that claims more members
// than this is refused before anything is read, whatever its size.
inline constexpr std::int32_t kMaxNrbfMembers = 1024;

// The record of a stream that holds exactly: header, binary library, one class with members
// and types (primitive Single members only, ids matching), message end, and nothing after.
// On failure returns nothing and sets `error`.
std::optional<NrbfClassRecord> ReadNrbfClass(std::span<const std::byte> bytes, std::string* error);

// The stream for one record, with root id 1 and library id 2, members in the record's order.
std::vector<std::byte> WriteNrbfClass(const NrbfClassRecord& record);

}  // namespace torchfall
