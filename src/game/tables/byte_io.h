#pragma once
// Little-endian reading and writing of the table format's primitives. The reader checks every
// length against the bytes left before it touches or allocates anything, and throws
// TableFormatError with a message that the loader completes with the file, row and field.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace torchfall {

class TableFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> bytes, std::size_t pos = 0) : bytes_(bytes), pos_(pos) {}

  [[nodiscard]] std::size_t Position() const { return pos_; }
  [[nodiscard]] std::size_t Remaining() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
  [[nodiscard]] std::span<const std::byte> Bytes() const { return bytes_; }

  std::int32_t ReadInt32() {
    Need(4, "a 32-bit integer");
    std::uint32_t u = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&u, bytes_.data() + pos_, 4);
    } else {
      for (std::size_t i = 4; i-- > 0;) {
        u = (u << 8) | static_cast<std::uint32_t>(bytes_[pos_ + i]);
      }
    }
    pos_ += 4;
    return static_cast<std::int32_t>(u);
  }
  float ReadFloat() { return std::bit_cast<float>(ReadInt32()); }
  bool ReadBool() {
    Need(1, "a bool");
    return bytes_[pos_++] != std::byte{0};
  }
  std::uint8_t ReadByte() {
    Need(1, "a byte");
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }

  // An element count followed by elements of at least `min_element_size` bytes each; refused
  // when negative or when that many elements could not fit in what is left, so a corrupt
  // count never turns into a huge allocation.
  std::size_t ReadCount(std::size_t min_element_size) {
    const std::int32_t n = ReadInt32();
    if (n < 0) {
      throw TableFormatError("negative count " + std::to_string(n));
    }
    const auto count = static_cast<std::size_t>(n);
    if (min_element_size > 0 && count > Remaining() / min_element_size) {
      throw TableFormatError("count " + std::to_string(n) + " needs at least " +
                             std::to_string(count * min_element_size) + " bytes, " +
                             std::to_string(Remaining()) + " left");
    }
    return count;
  }

  std::string ReadString() {
    std::string s;
    ReadStringInto(s);
    return s;
  }

  void ReadStringInto(std::string& s) {
    const std::int32_t n = ReadInt32();
    if (n < 0) {
      throw TableFormatError("negative string length " + std::to_string(n));
    }
    if (static_cast<std::size_t>(n) > Remaining()) {
      throw TableFormatError("string length " + std::to_string(n) + " is past the end, " +
                             std::to_string(Remaining()) + " bytes left");
    }
    s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
  }

 private:
  void Need(std::size_t n, const char* what) const {
    if (Remaining() < n) [[unlikely]] {
      Fail(what);
    }
  }
  // Kept out of line so that the reads on the good path stay small enough to inline.
  [[noreturn, gnu::noinline]] void Fail(const char* what) const {
    throw TableFormatError(std::string("file ends before ") + what + " at byte " + std::to_string(pos_));
  }

  std::span<const std::byte> bytes_;
  std::size_t pos_;
};

class ByteWriter {
 public:
  void WriteInt32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 4);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes_.data() + at, &u, 4);
    } else {
      for (std::size_t i = 0; i < 4; ++i) {
        bytes_[at + i] = static_cast<std::byte>(u & 0xFFu);
        u >>= 8;
      }
    }
  }
  void WriteFloat(float v) { WriteInt32(std::bit_cast<std::int32_t>(v)); }
  void WriteBool(bool v) { bytes_.push_back(v ? std::byte{1} : std::byte{0}); }
  void WriteByte(std::uint8_t v) { bytes_.push_back(static_cast<std::byte>(v)); }
  void WriteRaw(std::string_view s) {
    const auto* p = reinterpret_cast<const std::byte*>(s.data());
    bytes_.insert(bytes_.end(), p, p + s.size());
  }
  void WriteCount(std::size_t n) { WriteInt32(static_cast<std::int32_t>(n)); }
  void WriteString(std::string_view s) {
    WriteCount(s.size());
    WriteRaw(s);
  }

  // Room for this many bytes in all, so a writer that knows its size grows once.
  void Reserve(std::size_t n) { bytes_.reserve(n); }
  [[nodiscard]] std::size_t Size() const { return bytes_.size(); }
  // Puts `v` over the four bytes written at `at` (a length known only after what follows it).
  void PatchInt32(std::size_t at, std::int32_t v) {
    ByteWriter four;
    four.WriteInt32(v);
    std::memcpy(bytes_.data() + at, four.bytes_.data(), 4);
  }

  [[nodiscard]] const std::vector<std::byte>& Bytes() const { return bytes_; }
  std::vector<std::byte> Take() { return std::move(bytes_); }

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace torchfall
