/*
 * Reads and writes small integer fields in binary, as examples of types that handle their own
 * bytes. Reading starts at the caller's index and moves it on; writing takes either a text form,
 * parsed by ParseInt, or the object's own integers. The base class's versions consume and write
 * nothing.
 */
#include "game/tables/binary_data_base.h"

#include <charconv>
#include <string_view>

#include "engine/core/log.h"

namespace torchfall {

namespace {

// A text value that is not a number is a designer's mistake in the writing tool's input,
// never something a player's file can hold; it is refused like a short file.
std::int32_t ParseInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  // std::from_chars accepts a minus sign but no plus, so the plus is dropped first: " +7 " gives
  // 7.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing characters: "12x" fails although from_chars reads 12 from it. A
  // number too large for 32 bits fails through ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw TableFormatError("not an integer: \"" + std::string(text) + "\"");
  }
  return v;
}

}  // namespace

BinaryDataBase* BinaryDataBase::OnReadBinary(std::span<const std::byte> /*bytes*/, std::size_t& /*index*/) {
  return this;
}

void BinaryDataBase::OnWriteBinary(const std::string* /*Data*/, ByteWriter& /*fileStream*/) {}

BinaryDataBase* Binload::OnReadBinary(std::span<const std::byte> bytes, std::size_t& index) {
  ByteReader reader(bytes, index);
  A = reader.ReadInt32();
  // A throw from the read skips this line, so the caller's index moves on success.
  index = reader.Position();
  return this;
}

void Binload::OnWriteBinary(const std::string* Data, ByteWriter& fileStream) {
  if (Data != nullptr) {
    fileStream.WriteInt32(ParseInt(*Data));
    return;
  }
  engine::Log::Info("写入自身数值执行！！！");
  fileStream.WriteInt32(A);
}

BinaryDataBase* BinloadT::OnReadBinary(std::span<const std::byte> bytes, std::size_t& index) {
  engine::Log::Info("执行了获取" + std::to_string(A) + "|" + std::to_string(index) + "|" +
                    std::to_string(bytes.size()));
  ByteReader reader(bytes, index);
  // The order A, then B must match OnWriteBinary.
  A = reader.ReadInt32();
  B = reader.ReadInt32();
  index = reader.Position();
  engine::Log::Info("获取的Data数据" + std::to_string(A) + "|" + std::to_string(B) + "Index" +
                    std::to_string(index));
  return this;
}

void BinloadT::OnWriteBinary(const std::string* Data, ByteWriter& fileStream) {
  if (Data != nullptr) {
    const std::string_view text = *Data;
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
      throw TableFormatError(R"(expected two integers separated by ",": ")" + *Data + "\"");
    }
    const std::string_view first = text.substr(0, comma);
    std::string_view second = text.substr(comma + 1);
    // Without a second comma, find gives npos and substr keeps the whole rest. Text after a second
    // comma is dropped: "3,4,9" writes 3 and 4.
    second = second.substr(0, second.find(','));
    engine::Log::Info("写入的Data数据" + std::string(first) + "|" + std::string(second));
    fileStream.WriteInt32(ParseInt(first));
    fileStream.WriteInt32(ParseInt(second));
    return;
  }
  engine::Log::Info("写入自身数值执行！！！");
  fileStream.WriteInt32(A);
  fileStream.WriteInt32(B);
}

}  // namespace torchfall
