#pragma once
// Builds table and settings bytes by hand, so a test shows the exact layout it feeds in.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/tables/byte_io.h"

using namespace torchfall;

class TestBytes {
 public:
  TestBytes& I(std::int32_t v) {
    w_.WriteInt32(v);
    return *this;
  }
  TestBytes& F(float v) {
    w_.WriteFloat(v);
    return *this;
  }
  TestBytes& B(std::uint8_t v) {
    w_.WriteByte(v);
    return *this;
  }
  TestBytes& S(std::string_view s) {
    w_.WriteString(s);
    return *this;
  }
  TestBytes& Raw(std::string_view s) {
    w_.WriteRaw(s);
    return *this;
  }
  [[nodiscard]] std::vector<std::byte> Get() const { return w_.Bytes(); }

 private:
  ByteWriter w_;
};

inline std::vector<std::byte> Hex(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) {
    out.push_back(static_cast<std::byte>(v));
  }
  return out;
}
