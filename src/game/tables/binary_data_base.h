#pragma once
// Custom field types that read and write their own bytes. No table of the game uses one;
// Binload and BinloadT show how a designer-defined type plugs into the format.

#include <cstdint>
#include <span>
#include <string>

#include "game/tables/byte_io.h"

namespace torchfall {

class BinaryDataBase {
 public:
  virtual ~BinaryDataBase() = default;
  BinaryDataBase() = default;
  BinaryDataBase(const BinaryDataBase&) = default;
  BinaryDataBase& operator=(const BinaryDataBase&) = default;
  BinaryDataBase(BinaryDataBase&&) = default;
  BinaryDataBase& operator=(BinaryDataBase&&) = default;

  // Reads this type's bytes from `index` on and moves `index` past them; throws
  // TableFormatError when the bytes run out.
  virtual BinaryDataBase* OnReadBinary(std::span<const std::byte> bytes, std::size_t& index);
  // Writes this type's bytes; `Data` is a text form of the value to write instead of the
  // object's own fields, null for the fields.
  virtual void OnWriteBinary(const std::string* Data, ByteWriter& fileStream);
};

class Binload : public BinaryDataBase {
 public:
  std::int32_t A = 0;

  BinaryDataBase* OnReadBinary(std::span<const std::byte> bytes, std::size_t& index) override;
  void OnWriteBinary(const std::string* Data, ByteWriter& fileStream) override;
  friend bool operator==(const Binload& a, const Binload& b) { return a.A == b.A; }
};

class BinloadT : public BinaryDataBase {
 public:
  std::int32_t A = 0;
  std::int32_t B = 0;

  BinaryDataBase* OnReadBinary(std::span<const std::byte> bytes, std::size_t& index) override;
  void OnWriteBinary(const std::string* Data, ByteWriter& fileStream) override;
  friend bool operator==(const BinloadT& a, const BinloadT& b) { return a.A == b.A && a.B == b.B; }
};

}  // namespace torchfall
