/*
 * Reads and writes a single class record of float members in the .NET binary serialization format.
 * Parse walks the stream strictly front to back through Reader, whose cursor moves only after a
 * bounds check, and throws NrbfError at the first thing that does not fit. ReadNrbfClass turns
 * that exception into an empty result and a message. WriteNrbfClass emits the same sequence
 * through Writer, so a change to the layout on one side has to be made on the other as well.
 */
#include "game/tables/nrbf.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace torchfall {

namespace {

// These come from three separate numberings: record types, binary types and primitive types. 0 and
// 11 each appear twice, and only the position in the stream tells which meaning applies.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kBinaryTypePrimitive = 0;
constexpr std::uint8_t kPrimitiveSingle = 11;

// Stays inside this file: ReadNrbfClass catches it. Keeping it a type of its own leaves other
// exceptions, such as a failed allocation, to pass through to the caller.
class NrbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Reader {
 public:
  explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t Pos() const { return pos_; }
  // Cannot wrap below zero, because each read checks its size before it advances pos_.
  [[nodiscard]] std::size_t Left() const { return bytes_.size() - pos_; }

  std::uint8_t Byte(const char* what) {
    Need(1, what);
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }
  std::int32_t Int32(const char* what) {
    Need(4, what);
    std::uint32_t u = 0;
    // Goes from the highest byte down, so the result does not depend on the host's byte order: 01
    // 02 00 00 gives 0x0201, which is 513.
    for (std::size_t i = 4; i-- > 0;) {
      u = (u << 8) | static_cast<std::uint32_t>(bytes_[pos_ + i]);
    }
    pos_ += 4;
    return static_cast<std::int32_t>(u);
  }
  float Single(const char* what) { return std::bit_cast<float>(Int32(what)); }

  // A length-prefixed string: the byte count in 7-bit groups, low group first, at most five.
  std::string String(const char* what) {
    // Kept so that errors about the length point at its first byte, not at where reading stopped.
    const std::size_t at = pos_;
    std::uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
      // Shifts 0, 7, 14, 21 and 28 are the five permitted bytes; a fifth byte that still has its
      // high bit set ends up here.
      if (shift > 28) {
        throw NrbfError("byte " + std::to_string(at) + ": the length of " + what +
                        " takes more than five bytes");
      }
      const std::uint8_t b = Byte(what);
      // AC 02 decodes as 0x2C + (2 << 7) = 44 + 256 = 300. Five groups can carry 35 bits, hence
      // the 64-bit accumulator and the range check after the loop.
      length |= static_cast<std::uint64_t>(b & 0x7Fu) << shift;
      if ((b & 0x80u) == 0) {
        break;
      }
    }
    if (length > 0x7FFFFFFFu) {
      throw NrbfError("byte " + std::to_string(at) + ": the length " + std::to_string(length) + " of " +
                      what + " is above the largest the format allows");
    }
    // Must come before the string is built, since it bounds both the allocation and the read.
    if (length > Left()) {
      throw NrbfError("byte " + std::to_string(at) + ": the length " + std::to_string(length) + " of " +
                      what + " is past the end, " + std::to_string(Left()) + " bytes left");
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return s;
  }

  void ExpectRecord(std::uint8_t expected, const char* name) {
    const std::size_t at = pos_;
    const std::uint8_t type = Byte(name);
    if (type != expected) {
      throw NrbfError("byte " + std::to_string(at) + ": expected " + name + " (record type " +
                      std::to_string(expected) + "), found record type " + std::to_string(type));
    }
  }

 private:
  // Compares against what is left instead of adding n to pos_, so the sum cannot overflow.
  void Need(std::size_t n, const char* what) const {
    if (Left() < n) {
      throw NrbfError("byte " + std::to_string(pos_) + ": the stream ends inside " + what);
    }
  }

  std::span<const std::byte> bytes_;
  std::size_t pos_ = 0;
};

class Writer {
 public:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<std::byte>(b)); }
  void Int32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
      Byte(static_cast<std::uint8_t>(u & 0xFFu));
      u >>= 8;
    }
  }
  void Single(float v) { Int32(std::bit_cast<std::int32_t>(v)); }
  void String(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // The body runs at least once, so an empty string still gets its single zero length byte. 300
    // is written as AC 02: the low seven bits with the continuation bit, then 2.
    do {
      std::uint8_t b = n & 0x7Fu;
      n >>= 7;
      if (n != 0) {
        b |= 0x80u;
      }
      Byte(b);
    } while (n != 0);
    const auto* p = reinterpret_cast<const std::byte*>(s.data());
    out_.insert(out_.end(), p, p + s.size());
  }
  std::vector<std::byte> Take() { return std::move(out_); }

 private:
  std::vector<std::byte> out_;
};

NrbfClassRecord Parse(std::span<const std::byte> bytes) {
  Reader r(bytes);
  r.ExpectRecord(kSerializedStreamHeader, "the serialization header");
  const std::int32_t root_id = r.Int32("the serialization header");
  r.Int32("the serialization header");  // header id: -1 from every writer, read by no reader
  const std::int32_t major = r.Int32("the serialization header");
  const std::int32_t minor = r.Int32("the serialization header");
  if (major != 1 || minor != 0) {
    // The major version starts at byte 9, after the record type (1), the root id (4) and the
    // header id (4).
    throw NrbfError("byte 9: format version " + std::to_string(major) + "." + std::to_string(minor) +
                    " is not 1.0");
  }

  NrbfClassRecord record;
  r.ExpectRecord(kBinaryLibrary, "a binary library");
  const std::int32_t library_id = r.Int32("the binary library");
  record.LibraryName = r.String("the library name");

  r.ExpectRecord(kClassWithMembersAndTypes, "a class with members and types");
  const std::size_t object_at = r.Pos();
  const std::int32_t object_id = r.Int32("the class record");
  // The class record has to be the root object that the header announced; any id will do as long
  // as the two agree.
  if (object_id != root_id) {
    throw NrbfError("byte " + std::to_string(object_at) + ": object id " + std::to_string(object_id) +
                    " does not match the root id " + std::to_string(root_id));
  }
  record.ClassName = r.String("the class name");
  const std::size_t count_at = r.Pos();
  const std::int32_t count = r.Int32("the member count");
  // Each member needs a name, a type, a primitive type and a value: at least 7 bytes.
  if (count < 0 || static_cast<std::size_t>(count) > r.Left() / 7) {
    throw NrbfError("byte " + std::to_string(count_at) + ": member count " + std::to_string(count) +
                    " does not fit in the " + std::to_string(r.Left()) + " bytes left");
  }
  // The check above limits the count by the size of the stream; this one also caps it for large
  // streams. Both run before anything is reserved.
  if (count > kMaxNrbfMembers) {
    throw NrbfError("byte " + std::to_string(count_at) + ": member count " + std::to_string(count) +
                    " is above the " + std::to_string(kMaxNrbfMembers) +
                    " members a settings record may have");
  }
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  // Views into `names`, which never reallocates after the reserve above.
  std::unordered_set<std::string_view> seen;
  seen.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    names.push_back(r.String("a member name"));
    if (!seen.insert(names.back()).second) {
      throw NrbfError("member \"" + names.back() + "\" appears twice");
    }
  }
  // The layout goes by column, not by member: all names, then all binary types, then all primitive
  // types, then all values. Hence the separate loops over the same names.
  for (const auto& name : names) {
    const std::size_t at = r.Pos();
    const std::uint8_t type = r.Byte("the member types");
    if (type != kBinaryTypePrimitive) {
      throw NrbfError("byte " + std::to_string(at) + ": member \"" + name + "\" has binary type " +
                      std::to_string(type) + "; only primitive members are read");
    }
  }
  // One byte per member is right only because the loop above has already refused every
  // non-primitive type.
  for (const auto& name : names) {
    const std::size_t at = r.Pos();
    const std::uint8_t primitive = r.Byte("the member types");
    if (primitive != kPrimitiveSingle) {
      throw NrbfError("byte " + std::to_string(at) + ": member \"" + name + "\" has primitive type " +
                      std::to_string(primitive) + "; only Single (11) is read");
    }
  }
  const std::size_t library_at = r.Pos();
  const std::int32_t class_library = r.Int32("the class's library id");
  if (class_library != library_id) {
    throw NrbfError("byte " + std::to_string(library_at) + ": library id " + std::to_string(class_library) +
                    " does not match the binary library's id " + std::to_string(library_id));
  }
  for (auto& name : names) {
    // The values carry no tags, so a value belongs to the name at the same position.
    const float value = r.Single("the member values");
    // The names are moved from here on, which leaves the views in `seen` stale; do not look
    // anything up in it after this point.
    record.Members.emplace_back(std::move(name), value);
  }
  r.ExpectRecord(kMessageEnd, "the message end");
  // The record must fill the whole input, so trailing bytes are an error even after a valid end
  // mark.
  if (r.Left() != 0) {
    throw NrbfError(std::to_string(r.Left()) + " bytes after the message end");
  }
  return record;
}

}  // namespace

// A linear search in file order, with nullptr for an unknown name. The pointer leads into Members,
// so it lasts only while that container stays unchanged.
const float* NrbfClassRecord::FindMember(std::string_view name) const {
  for (const auto& [member, value] : Members) {
    if (member == name) {
      return &value;
    }
  }
  return nullptr;
}

std::optional<NrbfClassRecord> ReadNrbfClass(std::span<const std::byte> bytes, std::string* error) {
  try {
    return Parse(bytes);
  } catch (const NrbfError& e) {
    // The message is optional for the caller, and on success `error` is left as it was.
    if (error != nullptr) {
      *error = e.what();
    }
    return std::nullopt;
  }
}

std::vector<std::byte> WriteNrbfClass(const NrbfClassRecord& record) {
  // The ids only need to agree within the stream: the root id recurs in the class record, and the
  // library id after the member types. Parse checks both pairs.
  constexpr std::int32_t kRootId = 1;
  constexpr std::int32_t kLibraryId = 2;
  Writer w;
  w.Byte(kSerializedStreamHeader);
  w.Int32(kRootId);
  w.Int32(-1);
  w.Int32(1);
  w.Int32(0);
  w.Byte(kBinaryLibrary);
  w.Int32(kLibraryId);
  w.String(record.LibraryName);
  w.Byte(kClassWithMembersAndTypes);
  w.Int32(kRootId);
  w.String(record.ClassName);
  w.Int32(static_cast<std::int32_t>(record.Members.size()));
  for (const auto& [name, value] : record.Members) {
    w.String(name);
  }
  // With two members, this loop and the next write 00 00 0B 0B, not 00 0B 00 0B.
  for (std::size_t i = 0; i < record.Members.size(); ++i) {
    w.Byte(kBinaryTypePrimitive);
  }
  for (std::size_t i = 0; i < record.Members.size(); ++i) {
    w.Byte(kPrimitiveSingle);
  }
  w.Int32(kLibraryId);
  for (const auto& [name, value] : record.Members) {
    w.Single(value);
  }
  w.Byte(kMessageEnd);
  return w.Take();
}

}  // namespace torchfall
