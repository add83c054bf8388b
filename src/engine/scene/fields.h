#pragma once
// The authored fields of a component, listed once. Each concrete component (or a base it
// shares) names its fields in a static visitor, with the key templates write them under:
//
//   template <class V>
//   static void VisitFields(V& v) {
//     Graphic::VisitFields(v);                                           // the base's fields first
//     v(Field("sprite", &UiImage::sprite));                              // a data member
//     v(Field("fillAmount", &UiImage::fill_amount_, &UiImage::SetFillAmount));  // read through a setter
//     v(Field("normalColor", &Selectable::colors, &ColorBlock::normalColor));   // a member of a member
//     v(Field("material", &UiImage::GetSharedMaterial, &UiImage::SetSharedMaterial));  // a getter/setter
//     pair
//     v(Field("steps", &Sequencer::steps));  // std::vector<std::unique_ptr<E>>: each copy owns clones
//   }
//
// That one list drives the copy on instantiate (ENGINE_COMPONENT copies exactly these fields
// into a fresh default-constructed component, so runtime state starts fresh), the remapping of
// every Ref<> field to the copy's own parts, and the template keys the registry reads. A field
// that is not listed is runtime state: it is neither copied nor authored.

#include <array>
#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

// A data member, copied and read as it is.
template <class C, class V>
struct MemberField {
  using Owner = C;
  using Value = V;
  static constexpr bool kStored = true;
  std::string_view key;
  V C::*member;

  V& Storage(C& object) const { return object.*member; }
  [[nodiscard]] const V& Get(const C& object) const { return object.*member; }
  void Set(C& object, V value) const { object.*member = std::move(value); }
  void Copy(C& to, const C& from) const { to.*member = from.*member; }
};

// A data member copied as it is but read through a setter (which validates or clamps).
template <class C, class V, class S>
struct SetterField {
  using Owner = C;
  using Value = V;
  static constexpr bool kStored = true;
  std::string_view key;
  V C::*member;
  S setter;

  V& Storage(C& object) const { return object.*member; }
  [[nodiscard]] const V& Get(const C& object) const { return object.*member; }
  void Set(C& object, V value) const { (object.*setter)(std::move(value)); }
  void Copy(C& to, const C& from) const { to.*member = from.*member; }
};

// A member of a member struct (a colour block, a settings block).
template <class C, class O, class V>
struct NestedField {
  using Owner = C;
  using Value = V;
  static constexpr bool kStored = true;
  std::string_view key;
  O C::*outer;
  V O::*inner;

  V& Storage(C& object) const { return (object.*outer).*inner; }
  [[nodiscard]] const V& Get(const C& object) const { return (object.*outer).*inner; }
  void Set(C& object, V value) const { (object.*outer).*inner = std::move(value); }
  void Copy(C& to, const C& from) const { (to.*outer).*inner = (from.*outer).*inner; }
};

// A value kept somewhere the component does not own as a plain member (a text block), reached
// through its getter and setter. It cannot hold a reference that needs remapping.
template <class C, class V, class G, class S>
struct AccessorField {
  using Owner = C;
  using Value = V;
  static constexpr bool kStored = false;
  std::string_view key;
  G getter;
  S setter;

  [[nodiscard]] V Get(const C& object) const { return (object.*getter)(); }
  void Set(C& object, V value) const { (object.*setter)(std::move(value)); }
  void Copy(C& to, const C& from) const { (to.*setter)((from.*getter)()); }
};

// A list of polymorphic objects the component owns (std::vector<std::unique_ptr<E>>). A copy of
// the component owns a deep copy of each element, made by the element's Clone(), so no two
// copies ever share one: a shared element would carry state from one copy into another. An
// element that holds references into the copied tree has them remapped through its
// RemapReferences(const CloneMap&), when E declares one. Templates read the list through
// PropertyReader<std::unique_ptr<E>>, which the element's own module provides (or, until its
// elements have a template form, declares to refuse them with the place).
template <class C, class E>
struct OwnedListField {
  using Owner = C;
  using Value = std::vector<std::unique_ptr<E>>;
  using Element = E;
  static constexpr bool kStored = true;
  std::string_view key;
  Value C::*member;

  Value& Storage(C& object) const { return object.*member; }
  [[nodiscard]] const Value& Get(const C& object) const { return object.*member; }
  void Set(C& object, Value value) const { object.*member = std::move(value); }
  void Copy(C& to, const C& from) const {
    Value copies;
    copies.reserve((from.*member).size());
    for (const std::unique_ptr<E>& element : from.*member) {
      copies.push_back(element ? element->Clone() : nullptr);
    }
    to.*member = std::move(copies);
  }
  void Remap(C& object, const CloneMap& map) const {
    if constexpr (requires(E & element) { element.RemapReferences(map); }) {
      for (const std::unique_ptr<E>& element : object.*member) {
        if (element) {
          element->RemapReferences(map);
        }
      }
    }
  }
};

template <class C, class V>
requires(!std::is_function_v<V>) constexpr MemberField<C, V> Field(std::string_view key, V C::*member) {
  return {key, member};
}
template <class C, class V, class R, class Owner, class Arg>
requires(!std::is_function_v<V> && std::is_base_of_v<Owner, C>) constexpr SetterField<
    C, V, R (Owner::*)(Arg)> Field(std::string_view key, V C::*member, R (Owner::*setter)(Arg)) {
  return {key, member, setter};
}
template <class C, class O, class V>
requires(!std::is_function_v<V> &&
         !std::is_function_v<O>) constexpr NestedField<C, O, V> Field(std::string_view key, O C::*outer,
                                                                      V O::*inner) {
  return {key, outer, inner};
}
// Chosen over the plain member for an owned list: a unique_ptr list cannot be copied as it is.
template <class C, class E>
constexpr OwnedListField<C, E> Field(std::string_view key, std::vector<std::unique_ptr<E>> C::*member) {
  static_assert(
      requires(const E& element) {
        { element.Clone() } -> std::convertible_to<std::unique_ptr<E>>;
      },
      "an owned list's element type needs a Clone() that returns a std::unique_ptr to a copy");
  return {key, member};
}
template <class C, class G, class R, class Owner, class Arg>
requires std::is_base_of_v<Owner, C>
constexpr AccessorField<C, std::remove_cvref_t<G>, G (C::*)() const, R (Owner::*)(Arg)> Field(
    std::string_view key, G (C::*getter)() const, R (Owner::*setter)(Arg)) {
  return {key, getter, setter};
}

namespace detail {

template <class T>
struct FieldCopier {
  T& to;
  const T& from;
  template <class F>
  void operator()(const F& field) {
    field.Copy(static_cast<typename F::Owner&>(to), static_cast<const typename F::Owner&>(from));
  }
};

template <class T>
struct FieldRemapper {
  T& object;
  const CloneMap& map;
  template <class F>
  void operator()(const F& field) {
    using V = typename F::Value;
    if constexpr (requires { field.Remap(static_cast<typename F::Owner&>(object), map); }) {
      field.Remap(static_cast<typename F::Owner&>(object), map);
    } else if constexpr (F::kStored && IsRef<V>::value) {
      field.Storage(static_cast<typename F::Owner&>(object)).Remap(map);
    } else if constexpr (F::kStored) {
      if constexpr (requires { typename V::value_type; }) {
        if constexpr (IsRef<typename V::value_type>::value) {
          for (auto& ref : field.Storage(static_cast<typename F::Owner&>(object))) {
            ref.Remap(map);
          }
        }
      }
    } else {
      static_assert(!IsRef<V>::value, "a Ref field must be a member, so the copy can remap it");
    }
  }
};

}  // namespace detail

// Copies every listed field of `from` into `to`.
template <class T>
void CopyFields(T& to, const T& from) {
  detail::FieldCopier<T> copier{to, from};
  T::VisitFields(copier);
}

// Points every listed Ref<> of `object` that targets a part of the copied tree at the copy's part.
template <class T>
void RemapFields(T& object, const CloneMap& map) {
  detail::FieldRemapper<T> remapper{object, map};
  T::VisitFields(remapper);
}

}  // namespace engine
