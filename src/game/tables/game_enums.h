#pragma once
// The enumerations that table rows store as 32-bit numbers, with the member names that the
// table sources use.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torchfall {

enum class NodeType : std::int32_t { Player = 0, Enemy = 1, Boss = 2, Weapon = 3, Prop = 4 };

enum class WeaponQuality : std::int32_t { 普通 = 0, 精良 = 1, 稀有 = 2, 史诗 = 3, 传说 = 4 };

enum class WeaponType : std::int32_t { 武器 = 0, 护甲 = 1, 戒指 = 2 };

// Member names by numeric value, for the table sources and the dump; each list covers the
// values 0 to N-1 without gaps.
template <class E>
struct EnumNames;

template <>
struct EnumNames<NodeType> {
  static constexpr std::array<std::string_view, 5> kNames = {"Player", "Enemy", "Boss", "Weapon", "Prop"};
  static constexpr std::string_view kTypeName = "NodeType";
};
template <>
struct EnumNames<WeaponQuality> {
  static constexpr std::array<std::string_view, 5> kNames = {"普通", "精良", "稀有", "史诗", "传说"};
  static constexpr std::string_view kTypeName = "WeaponQuality";
};
template <>
struct EnumNames<WeaponType> {
  static constexpr std::array<std::string_view, 3> kNames = {"武器", "护甲", "戒指"};
  static constexpr std::string_view kTypeName = "WeaponType";
};

// The member name of a value, or empty when the value has no name (files may hold any number).
template <class E>
constexpr std::string_view EnumName(E value) {
  const auto n = static_cast<std::int32_t>(value);
  const auto& names = EnumNames<E>::kNames;
  if (n < 0 || static_cast<std::size_t>(n) >= names.size()) {
    return {};
  }
  return names[static_cast<std::size_t>(n)];
}

template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  const auto& names = EnumNames<E>::kNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      return static_cast<E>(static_cast<std::int32_t>(i));
    }
  }
  return std::nullopt;
}

}  // namespace torchfall
