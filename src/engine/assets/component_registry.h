#pragma once
// The component types that templates and scenes may name, with the properties each one reads.
// A component's properties are its listed fields (T::VisitFields, see engine/scene/fields.h),
// under the keys the list gives them. Every module registers its components once, from a
// function the program calls while it builds its registry at start-up (no static initialisers:
// static libraries drop them):
//
//   void RegisterRenderComponents(engine::ComponentRegistry& registry) {
//     registry.Add<SpriteRenderer>();  // every listed field: "sprite", "color", "flipX", ...
//     registry.Add<LineRenderer>()
//         .Property<float>("width", [](LineRenderer& l, float w) { l.SetWidth(w); })  // not a field
//         .Custom("positions", [](LineRenderer& l, const nlohmann::json& value,
//                                 engine::TemplateContext& ctx) { /* read it yourself, ctx.Fail(...) */ });
//   }
//
//   auto registry = std::make_shared<engine::ComponentRegistry>();
//   engine::RegisterAssetComponents(*registry);  // Transform and the audio source
//   RegisterRenderComponents(*registry);
//   engine::Installation<const engine::ComponentRegistry> installed(registry);  // loads use it
//
// A second Add of the same type name throws std::logic_error at once, so the program stops at
// start-up instead of loading with whichever registration came last.
//
// References: a Ref<T> field is written as a path relative to the object that holds the
// component ("Bar/Fill", ".." for the parent, "." for itself, "/Top/Child" from the template
// root). It is resolved once the whole template is built, so it points at the template's own
// part; instantiate then remaps every listed Ref to the copy's part. T = GameObject gives the
// object, any component type gives that object's first component of the type.
//
// Property values the registry reads by itself: bool, int, float, double, std::string,
// Vector2 ([x, y]), Vector3 ([x, y] or [x, y, z]), Color ([r, g, b] or [r, g, b, a], 0..1, or
// "#rrggbb" / "#rrggbbaa"), std::vector and std::array of any of these, enums (as their
// integer), SpritePtr and ClipPtr (a resource path; "Sprite/Floor#2" or "Sprite/Floor#Floor_2"
// picks one sprite of a sheet), and TemplatePtr (a resource path of another template). Give a
// type of your own a reader by specialising engine::PropertyReader<V>; a field whose type has
// no reader does not compile.

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/core/enum_range.h"
#include "engine/core/installation.h"
#include "engine/core/math.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace engine {

class AssetDatabase;

// A load failure. The loader turns it into one error line: "<file>: <json path>: <message>".
class TemplateError : public std::runtime_error {
 public:
  TemplateError(std::string file, std::string json_path, std::string message);
  [[nodiscard]] const std::string& File() const { return file_; }
  [[nodiscard]] const std::string& JsonPath() const { return json_path_; }
  [[nodiscard]] const std::string& Message() const { return message_; }

 private:
  std::string file_;
  std::string json_path_;
  std::string message_;
};

// What a property reader knows while it reads: the file, the JSON path of the value, the
// object being built and the database that other resources come from.
class TemplateContext {
 public:
  TemplateContext(std::string file, AssetDatabase* database);

  [[nodiscard]] const std::string& File() const { return file_; }
  // The JSON pointer of the value being read ("/children/0/components/1/color").
  [[nodiscard]] std::string JsonPath() const;
  // Stops the load with an error naming the file and the current JSON path.
  [[noreturn]] void Fail(std::string_view message) const;
  // Null when the template is read outside a database (resource properties then fail).
  [[nodiscard]] AssetDatabase* Database() const { return database_; }
  // The object whose component is being read.
  [[nodiscard]] GameObject* Object() const { return object_; }

  // Runs `step` once every object of the template exists (references resolve there). The JSON
  // path seen inside `step` is the one current when it was deferred.
  void AfterBuild(std::function<void()> step);
  // The object at `path` relative to `from` (see the header comment), or null.
  [[nodiscard]] GameObject* FindRelative(GameObject& from, std::string_view path) const;

  // Loader internals: the path stack, the current object, the deferred steps.
  class Scope {
   public:
    Scope(TemplateContext& ctx, std::string key);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TemplateContext& ctx_;
  };
  void SetObject(GameObject* object) { object_ = object; }
  void RunDeferred();

 private:
  struct Deferred {
    std::vector<std::string> path;
    std::function<void()> step;
  };
  std::string file_;
  AssetDatabase* database_;
  GameObject* object_ = nullptr;
  std::vector<std::string> path_;
  std::vector<Deferred> deferred_;
};

// Reads a JSON value as a V, or fails through the context. Specialise for a type of your own.
template <class V, class = void>
struct PropertyReader;

template <class V>
V ReadProperty(const nlohmann::json& value, TemplateContext& ctx) {
  return PropertyReader<V>::Read(value, ctx);
}

// Writes a value back to JSON where the registry knows how (editor dumps, tests).
template <class V>
concept JsonWritable = std::same_as<V, bool> || std::same_as<V, int> || std::same_as<V, float> ||
    std::same_as<V, double> || std::same_as<V, std::string> || std::same_as<V, Vector2> ||
    std::same_as<V, Vector3> || std::same_as<V, Color>;
template <JsonWritable V>
nlohmann::json WriteProperty(const V& value);

struct PropertyInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, TemplateContext&)> read;
  std::function<nlohmann::json(const Component&)> write;  // empty: not writable
};

struct ComponentTypeInfo {
  std::string name;
  // Adds a fresh component to `object` (a Transform kind replaces the object's transform).
  std::function<Component*(GameObject&)> attach;
  // The listed fields first (in list order), then the inputs the registration added.
  std::vector<PropertyInfo> properties;
  std::size_t listed_count = 0;
  [[nodiscard]] const PropertyInfo* FindProperty(std::string_view property) const;
  [[nodiscard]] PropertyInfo* FindListedProperty(std::string_view property);
};

class ComponentRegistry;

// The chainable registration of one component type T. Add<T>() already reads every field T
// lists (T::VisitFields); the builder adds what a field list cannot say: template inputs that
// are not fields (a setter such as LineRenderer's "width"), and readers of their own for a
// listed key (a padding list, an offset applied after build).
template <class T>
class ComponentTypeBuilder {
 public:
  ComponentTypeBuilder(ComponentRegistry& registry, ComponentTypeInfo& info)
      : registry_(registry), info_(info) {}

  // A template input that is not a field: a setter of T taking the value.
  template <class V, class R, class Owner>
  requires std::derived_from<T, Owner> ComponentTypeBuilder& Property(std::string name,
                                                                      R (Owner::*setter)(V)) {
    using Value = std::remove_cvref_t<V>;
    return Add({std::move(name),
                [setter](Component& c, const nlohmann::json& v, TemplateContext& ctx) {
                  (static_cast<T&>(c).*setter)(ReadProperty<Value>(v, ctx));
                },
                {}});
  }
  // A template input that is not a field: any callable taking (T&, V).
  template <class V, class F>
  requires std::invocable<F&, T&, V> ComponentTypeBuilder& Property(std::string name, F apply) {
    return Add({std::move(name),
                [apply](Component& c, const nlohmann::json& v, TemplateContext& ctx) mutable {
                  apply(static_cast<T&>(c), ReadProperty<V>(v, ctx));
                },
                {}});
  }
  // Reads the raw JSON value itself: replaces the reader of a listed field of that key, or adds
  // an input that is not a field.
  template <class F>
  requires std::invocable<F&, T&, const nlohmann::json&, TemplateContext&> ComponentTypeBuilder& Custom(
      std::string name, F read) {
    auto reader = [read](Component& c, const nlohmann::json& v, TemplateContext& ctx) mutable {
      read(static_cast<T&>(c), v, ctx);
    };
    if (PropertyInfo* listed = info_.FindListedProperty(name)) {
      listed->read = std::move(reader);
      return *this;
    }
    return Add({std::move(name), std::move(reader), {}});
  }

 private:
  ComponentTypeBuilder& Add(PropertyInfo property);
  ComponentRegistry& registry_;
  ComponentTypeInfo& info_;
};

namespace detail {

// A Ref<U> written as a relative object path, resolved once the whole template is built; a path
// that finds nothing (or an object without a U) fails the load.
template <class U, class Assign>
void ReadReference(GameObject* holder, const nlohmann::json& v, TemplateContext& ctx, Assign assign) {
  if (v.is_null()) {
    assign(nullptr);
    return;
  }
  if (!v.is_string()) {
    ctx.Fail("expected a relative object path (a string)");
  }
  std::string path = v.get<std::string>();
  ctx.AfterBuild([holder, path, assign, &ctx] {
    GameObject* target = ctx.FindRelative(*holder, path);
    if (target == nullptr) {
      ctx.Fail("reference \"" + path + "\" finds no object");
    }
    if constexpr (std::is_same_v<U, GameObject>) {
      assign(target);
    } else {
      U* part = target->GetComponent<U>();
      if (part == nullptr) {
        ctx.Fail("reference \"" + path + "\" finds an object without the component it needs");
      }
      assign(part);
    }
  });
}

// Turns each listed field of T into a property: its reader, and its writer where the value
// has a JSON form.
template <class T>
struct FieldPropertyMaker {
  std::vector<PropertyInfo>& out;
  template <class F>
  void operator()(const F& field) {
    using V = typename F::Value;
    using C = typename F::Owner;
    PropertyInfo property{std::string(field.key), {}, {}};
    if constexpr (IsRef<V>::value) {
      using U = typename IsRef<V>::Target;
      property.read = [field](Component& c, const nlohmann::json& v, TemplateContext& ctx) {
        C* self = &static_cast<T&>(c);
        ReadReference<U>(ctx.Object(), v, ctx, [field, self](U* target) { field.Set(*self, V(target)); });
      };
    } else {
      property.read = [field](Component& c, const nlohmann::json& v, TemplateContext& ctx) {
        field.Set(static_cast<T&>(c), ReadProperty<V>(v, ctx));
      };
      if constexpr (JsonWritable<V>) {
        property.write = [field](const Component& c) {
          return WriteProperty<V>(field.Get(static_cast<const T&>(c)));
        };
      }
    }
    out.push_back(std::move(property));
  }
};

}  // namespace detail

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;
  ComponentRegistry(ComponentRegistry&&) = delete;
  ComponentRegistry& operator=(ComponentRegistry&&) = delete;
  ~ComponentRegistry() = default;

  // Registers T under T::kTypeName; a name already taken throws std::logic_error.
  template <class T>
  requires std::derived_from<T, Component> && std::default_initializable<T> ComponentTypeBuilder<T> Add() {
    ComponentTypeInfo& info = AddType(std::string(T::kTypeName), [](GameObject& object) -> Component* {
      if constexpr (std::derived_from<T, Transform>) {
        return object.ReplaceTransform<T>();
      } else {
        return object.AddComponent<T>();
      }
    });
    std::vector<PropertyInfo> listed;
    detail::FieldPropertyMaker<T> maker{listed};
    T::VisitFields(maker);
    for (PropertyInfo& property : listed) {
      AddProperty(info, std::move(property));
    }
    info.listed_count = info.properties.size();
    return ComponentTypeBuilder<T>(*this, info);
  }

  [[nodiscard]] const ComponentTypeInfo* Find(std::string_view type_name) const;
  [[nodiscard]] std::vector<std::string> TypeNames() const;

  // The registry templates and scenes load through: the installed one
  // (Installation<const ComponentRegistry>), or an empty one while none is.
  static const ComponentRegistry& Current();
  static std::shared_ptr<const ComponentRegistry> CurrentShared();

 private:
  template <class T>
  friend class ComponentTypeBuilder;
  ComponentTypeInfo& AddType(std::string name, std::function<Component*(GameObject&)> attach);
  void AddProperty(ComponentTypeInfo& info, PropertyInfo property);
  std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> types_;
};

template <class T>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::Add(PropertyInfo property) {
  registry_.AddProperty(info_, std::move(property));
  return *this;
}

// Registers the components of the engine's lower modules that have no registry of their own
// (Transform) and those of engine_assets and engine_audio (AudioSource).
void RegisterAssetComponents(ComponentRegistry& registry);

// ---- Built-in readers ----

template <class V>
struct PropertyReader<V, std::enable_if_t<std::is_same_v<V, bool>>> {
  static bool Read(const nlohmann::json& v, TemplateContext& ctx) {
    if (!v.is_boolean()) {
      ctx.Fail("expected true or false");
    }
    return v.get<bool>();
  }
};

template <class V>
struct PropertyReader<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static V Read(const nlohmann::json& v, TemplateContext& ctx) {
    if (!v.is_number_integer()) {
      ctx.Fail("expected a whole number");
    }
    const bool fits =
        v.is_number_unsigned()
            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<V>::max())
            : v.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<V>::min()) &&
                  (std::is_unsigned_v<V> ||
                   v.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<V>::max()));
    if (!fits) {
      ctx.Fail("the number " + v.dump() + " is out of range");
    }
    return v.get<V>();
  }
};

// An enum is read as its number and must lie in the range declared beside it
// (ENGINE_ENUM_RANGE, engine/core/enum_range.h): a value no member has would reach switches
// and tables indexed by the enum.
template <class V>
struct PropertyReader<V, std::enable_if_t<std::is_enum_v<V>>> {
  static_assert(HasEnumRange<V>, "declare the enum's values with ENGINE_ENUM_RANGE beside it");
  static V Read(const nlohmann::json& v, TemplateContext& ctx) {
    constexpr EnumBounds bounds = EnumRangeOf<V>();
    const bool whole = v.is_number_integer();
    const bool fits =
        whole && (v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(bounds.last)
                                         : InEnumRange<V>(v.get<std::int64_t>()));
    if (!fits) {
      ctx.Fail(
          (whole ? "the enumeration value " + v.dump() + " is out of range" : "expected a whole number") +
          std::string(" (an enumeration value from ") + std::to_string(bounds.first) + " to " +
          std::to_string(bounds.last) + ")");
    }
    return static_cast<V>(v.get<std::int64_t>());
  }
};

template <class V>
struct PropertyReader<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static V Read(const nlohmann::json& v, TemplateContext& ctx) {
    if (!v.is_number()) {
      ctx.Fail("expected a number");
    }
    return v.get<V>();
  }
};

template <>
struct PropertyReader<std::string> {
  static std::string Read(const nlohmann::json& v, TemplateContext& ctx);
};
template <>
struct PropertyReader<Vector2> {
  static Vector2 Read(const nlohmann::json& v, TemplateContext& ctx);
};
template <>
struct PropertyReader<Vector3> {
  static Vector3 Read(const nlohmann::json& v, TemplateContext& ctx);
};
template <>
struct PropertyReader<Color> {
  static Color Read(const nlohmann::json& v, TemplateContext& ctx);
};
template <>
struct PropertyReader<SpritePtr> {
  static SpritePtr Read(const nlohmann::json& v, TemplateContext& ctx);
};
template <>
struct PropertyReader<ClipPtr> {
  static ClipPtr Read(const nlohmann::json& v, TemplateContext& ctx);
};
template <>
struct PropertyReader<TemplatePtr> {
  static TemplatePtr Read(const nlohmann::json& v, TemplateContext& ctx);
};

template <class V>
struct PropertyReader<std::vector<V>> {
  static std::vector<V> Read(const nlohmann::json& v, TemplateContext& ctx) {
    if (!v.is_array()) {
      ctx.Fail("expected a list");
    }
    std::vector<V> out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      TemplateContext::Scope scope(ctx, std::to_string(i));
      out.push_back(ReadProperty<V>(v[i], ctx));
    }
    return out;
  }
};

template <class V, std::size_t N>
struct PropertyReader<std::array<V, N>> {
  static std::array<V, N> Read(const nlohmann::json& v, TemplateContext& ctx) {
    if (!v.is_array() || v.size() != N) {
      ctx.Fail("expected a list of " + std::to_string(N));
    }
    std::array<V, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
      TemplateContext::Scope scope(ctx, std::to_string(i));
      out[i] = ReadProperty<V>(v[i], ctx);
    }
    return out;
  }
};

}  // namespace engine
