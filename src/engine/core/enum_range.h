#pragma once
// The values an enumeration may hold, for readers of untrusted data: a template that says
// "alignment": 9 must be refused, not cast into a value no switch handles. Every enum a reader
// takes declares its range beside its definition, in the enum's own namespace (a member enum
// right after its class):
//
//   enum class FillMethod { Horizontal, Vertical };
//   ENGINE_ENUM_RANGE(FillMethod, Horizontal, Vertical)
//
// Every value from the first to the last member must be a member (no gaps).

#include <concepts>
#include <cstdint>

namespace engine {

struct EnumBounds {
  std::int64_t first;
  std::int64_t last;
};

// Found by argument-dependent lookup, so the declaration can live in any namespace.
template <class E>
concept HasEnumRange = requires(E e) {
  { EngineEnumRange(e) } -> std::same_as<EnumBounds>;
};

template <HasEnumRange E>
constexpr bool InEnumRange(std::int64_t value) {
  constexpr EnumBounds bounds = EngineEnumRange(E{});
  return value >= bounds.first && value <= bounds.last;
}

template <HasEnumRange E>
constexpr EnumBounds EnumRangeOf() {
  return EngineEnumRange(E{});
}

}  // namespace engine

// Declares that `E` runs from member `first` to member `last`.
#define ENGINE_ENUM_RANGE(E, first, last)                                             \
  [[maybe_unused]] constexpr ::engine::EnumBounds EngineEnumRange(E) {                \
    return {static_cast<std::int64_t>(E::first), static_cast<std::int64_t>(E::last)}; \
  }
