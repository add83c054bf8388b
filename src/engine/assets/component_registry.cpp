/*
 * Holds the component types that JSON templates may name and turns JSON values into C++ ones.
 * Registration fills a map from type name to an attach function and a property list, and throws
 * logic_error on a clash. While a template is read, TemplateContext keeps a stack of JSON keys, so
 * Fail can throw a TemplateError that names the exact value. Steps such as references wait in a
 * queue; RunDeferred must run after the object tree is complete, because FindRelative walks that
 * tree.
 */
#include "engine/assets/component_registry.h"

#include <cstdlib>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_source.h"

namespace engine {

namespace {

// Names a value's kind for "expected ..., got ..." messages. The three numeric representations
// share one wording because the difference means nothing to someone editing a template.
std::string JsonKind(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// Returns a shared pointer so that a caller can keep the registry alive while using it. With
// nothing installed it gives one static empty registry, never null, in which each type lookup
// fails.
std::shared_ptr<const ComponentRegistry> InstalledRegistry() {
  if (std::shared_ptr<const ComponentRegistry> installed =
          Installation<const ComponentRegistry>::CurrentShared()) {
    return installed;
  }
  static const auto empty = std::make_shared<const ComponentRegistry>();
  return empty;
}

// JSON pointer escaping: "~" and "/" inside a key.
std::string EscapePointerToken(std::string_view key) {
  std::string out;
  // Working character by character keeps the "~" of a new "~1" from being escaped again: "a/b~c"
  // becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// The index is pushed as a key first, so a bad second element of "position" is reported at
// ".../position/1". The caller must have checked that `i` is within the array.
float ReadFloatAt(const nlohmann::json& v, std::size_t i, TemplateContext& ctx) {
  TemplateContext::Scope scope(ctx, std::to_string(i));
  if (!v[i].is_number()) {
    ctx.Fail("expected a number, got " + JsonKind(v[i]));
  }
  return v[i].get<float>();
}

// "path" or "path#index" / "path#name": the resource path and the sub-asset selector.
std::pair<std::string, std::string> SplitSelector(const std::string& text) {
  // Splits at the first "#": "Sprite/Floor#2" gives "Sprite/Floor" and "2". No "#", or nothing
  // after it, leaves the selector empty.
  const auto hash = text.find('#');
  if (hash == std::string::npos) {
    return {text, {}};
  }
  return {text.substr(0, hash), text.substr(hash + 1)};
}

}  // namespace

// The base class is initialised before the members, so the full message is built from the strings
// before they are moved away. An empty path, meaning the document root, is printed as "/".
TemplateError::TemplateError(std::string file, std::string json_path, std::string message)
    : std::runtime_error(file + ": " + (json_path.empty() ? "/" : json_path) + ": " + message),
      file_(std::move(file)),
      json_path_(std::move(json_path)),
      message_(std::move(message)) {}

TemplateContext::TemplateContext(std::string file, AssetDatabase* database)
    : file_(std::move(file)), database_(database) {}

// Joins the key stack into a JSON pointer: "children", "0", "a/b" gives "/children/0/a~1b", and an
// empty stack gives an empty string.
std::string TemplateContext::JsonPath() const {
  std::string out;
  for (const auto& key : path_) {
    out += '/';
    out += EscapePointerToken(key);
  }
  return out;
}

void TemplateContext::Fail(std::string_view message) const {
  throw TemplateError(file_, JsonPath(), std::string(message));
}

TemplateContext::Scope::Scope(TemplateContext& ctx, std::string key) : ctx_(ctx) {
  ctx_.path_.push_back(std::move(key));
}
// Removes whatever key is last, so scopes must end in reverse order of creation, as local
// variables do. This also holds when Fail throws, since the error has already copied the path.
TemplateContext::Scope::~Scope() { ctx_.path_.pop_back(); }

void TemplateContext::AfterBuild(std::function<void()> step) {
  // The path is copied because the scopes that built it will be gone by the time the step runs.
  deferred_.push_back({path_, std::move(step)});
}

void TemplateContext::RunDeferred() {
  // Steps may defer more steps; run until none is left.
  // NOLINTNEXTLINE(modernize-loop-convert): a step may append to deferred_ while it runs
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    // The step runs under the path stored with it, so that Fail inside it names the place it came
    // from; the caller's path is put back afterwards.
    std::vector<std::string> saved = path_;
    path_ = deferred_[i].path;
    // Moved out before the call: a step that defers another can make the vector reallocate, which
    // would otherwise destroy the function while it is running.
    auto step = std::move(deferred_[i].step);
    step();
    path_ = std::move(saved);
  }
  deferred_.clear();
}

// Walks one path segment at a time. "/Top/Child" first climbs to the root, then goes down through
// "Top" to "Child"; an empty path gives `from` itself. A ".." above the root or an unknown name
// sets `at` to null, which ends the loop and is returned.
GameObject* TemplateContext::FindRelative(GameObject& from, std::string_view path) const {
  GameObject* at = &from;
  if (path.starts_with('/')) {
    while (at->GetParent() != nullptr) {
      at = at->GetParent();
    }
    path.remove_prefix(1);
  }
  while (!path.empty() && at != nullptr) {
    const auto slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty() || step == ".") {
      continue;
    }
    if (step == "..") {
      at = at->GetParent();
      continue;
    }
    GameObject* next = nullptr;
    // With siblings of the same name, the first in child order is taken.
    for (const auto& child : at->Children()) {
      if (child->GetName() == step) {
        next = child.get();
        break;
      }
    }
    at = next;
  }
  return at;
}

const PropertyInfo* ComponentTypeInfo::FindProperty(std::string_view property) const {
  for (const auto& p : properties) {
    if (p.name == property) {
      return &p;
    }
  }
  return nullptr;
}

// Searches only the fields that came from the type's own list. With three listed fields, an input
// added later sits at index 3 and is not found, so a Custom reader for its key goes to AddProperty
// and is refused as a duplicate.
PropertyInfo* ComponentTypeInfo::FindListedProperty(std::string_view property) {
  for (std::size_t i = 0; i < listed_count && i < properties.size(); ++i) {
    if (properties[i].name == property) {
      return &properties[i];
    }
  }
  return nullptr;
}

ComponentTypeInfo& ComponentRegistry::AddType(std::string name,
                                              std::function<Component*(GameObject&)> attach) {
  if (types_.contains(name)) {
    throw std::logic_error("component type \"" + name + "\" is registered twice");
  }
  auto info = std::make_unique<ComponentTypeInfo>();
  info->name = name;
  info->attach = std::move(attach);
  // Taken before `info` is moved into the map. The object stays on the heap at the same address,
  // so the reference held by the builder survives further registrations.
  ComponentTypeInfo& ref = *info;
  types_.emplace(std::move(name), std::move(info));
  return ref;
}

void ComponentRegistry::AddProperty(ComponentTypeInfo& info, PropertyInfo property) {
  // These two keys may not be used as property names, whether they come from a field list or from
  // the builder.
  if (property.name == "type" || property.name == "enabled") {
    throw std::logic_error("component type \"" + info.name + "\": property name \"" + property.name +
                           "\" is reserved");
  }
  if (info.FindProperty(property.name) != nullptr) {
    throw std::logic_error("component type \"" + info.name + "\": property \"" + property.name +
                           "\" is registered twice");
  }
  // This may reallocate the vector, so a pointer from FindProperty or FindListedProperty must not
  // be kept across it.
  info.properties.push_back(std::move(property));
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view type_name) const {
  auto it = types_.find(type_name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> names;
  // The map is ordered by name, so the list comes out sorted.
  for (const auto& [name, info] : types_) {
    names.push_back(name);
  }
  return names;
}

const ComponentRegistry& ComponentRegistry::Current() {
  if (const ComponentRegistry* installed = Installation<const ComponentRegistry>::Current()) {
    return *installed;
  }
  // The temporary shared pointer ends with this statement, but the empty registry it refers to is
  // static and lives on.
  return *InstalledRegistry();
}
std::shared_ptr<const ComponentRegistry> ComponentRegistry::CurrentShared() { return InstalledRegistry(); }

// ---- Readers and writers ----

std::string PropertyReader<std::string>::Read(const nlohmann::json& v, TemplateContext& ctx) {
  if (!v.is_string()) {
    ctx.Fail("expected a string, got " + JsonKind(v));
  }
  return v.get<std::string>();
}

Vector2 PropertyReader<Vector2>::Read(const nlohmann::json& v, TemplateContext& ctx) {
  if (!v.is_array() || v.size() != 2) {
    ctx.Fail("expected [x, y], got " + JsonKind(v));
  }
  // Braced lists are evaluated left to right, so when several elements are wrong the first is the
  // one reported.
  return {ReadFloatAt(v, 0, ctx), ReadFloatAt(v, 1, ctx)};
}

Vector3 PropertyReader<Vector3>::Read(const nlohmann::json& v, TemplateContext& ctx) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3) {
    ctx.Fail("expected [x, y] or [x, y, z], got " + JsonKind(v));
  }
  // A two-element list leaves z at 0.
  return {ReadFloatAt(v, 0, ctx), ReadFloatAt(v, 1, ctx), v.size() == 3 ? ReadFloatAt(v, 2, ctx) : 0.0f};
}

Color PropertyReader<Color>::Read(const nlohmann::json& v, TemplateContext& ctx) {
  if (v.is_string()) {
    const std::string text = v.get<std::string>();
    // The length is 7 or 9 with the "#", and the digit search starts at 1 to pass over it. After
    // this check strtol cannot meet a bad digit.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
      ctx.Fail(R"(expected a colour "#rrggbb" or "#rrggbbaa", got ")" + text + "\"");
    }
    auto channel = [&](std::size_t at) {
      return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 because no fourth pair
    // is present.
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) {
    ctx.Fail("expected a colour [r, g, b] or [r, g, b, a], got " + JsonKind(v));
  }
  return {ReadFloatAt(v, 0, ctx), ReadFloatAt(v, 1, ctx), ReadFloatAt(v, 2, ctx),
          v.size() == 4 ? ReadFloatAt(v, 3, ctx) : 1.0f};
}

// JSON null means no sprite, while a path that finds nothing fails the load. Without a selector
// the first sprite is taken.
SpritePtr PropertyReader<SpritePtr>::Read(const nlohmann::json& v, TemplateContext& ctx) {
  if (v.is_null()) {
    return nullptr;
  }
  const auto [path, selector] = SplitSelector(PropertyReader<std::string>::Read(v, ctx));
  if (ctx.Database() == nullptr) {
    ctx.Fail("sprite \"" + path + "\" named outside a resource database");
  }
  std::vector<SpritePtr> sprites = ctx.Database()->LoadAll<Sprite>(path);
  if (sprites.empty()) {
    ctx.Fail("no sprite at \"" + path + "\"");
  }
  if (selector.empty()) {
    return sprites.front();
  }
  // Names are tried before numbers, so a sprite actually named "2" wins over the one at index 2.
  for (const auto& sprite : sprites) {
    if (sprite->name == selector) {
      return sprite;
    }
  }
  char* end = nullptr;
  const long index = std::strtol(selector.c_str(), &end, 10);
  // The whole selector must be a number, so "2a" is refused. Indices start at 0: in a sheet of
  // three, "#2" is the last sprite and "#3" fails.
  if (end != nullptr && *end == '\0' && index >= 0 && static_cast<std::size_t>(index) < sprites.size()) {
    return sprites[static_cast<std::size_t>(index)];
  }
  ctx.Fail("sprite sheet \"" + path + "\" has no sprite \"" + selector + "\"");
}

ClipPtr PropertyReader<ClipPtr>::Read(const nlohmann::json& v, TemplateContext& ctx) {
  if (v.is_null()) {
    return nullptr;
  }
  const std::string path = PropertyReader<std::string>::Read(v, ctx);
  if (ctx.Database() == nullptr) {
    ctx.Fail("sound clip \"" + path + "\" named outside a resource database");
  }
  ClipPtr clip = ctx.Database()->Load<AudioClip>(path);
  if (!clip) {
    ctx.Fail("no sound clip at \"" + path + "\"");
  }
  return clip;
}

// Loads the other template through the same database; the result is shared and const, not a copy
// of its own.
TemplatePtr PropertyReader<TemplatePtr>::Read(const nlohmann::json& v, TemplateContext& ctx) {
  if (v.is_null()) {
    return nullptr;
  }
  const std::string path = PropertyReader<std::string>::Read(v, ctx);
  if (ctx.Database() == nullptr) {
    ctx.Fail("template \"" + path + "\" named outside a resource database");
  }
  TemplatePtr found = ctx.Database()->Load<GameObject>(path);
  if (!found) {
    ctx.Fail("no template at \"" + path + "\"");
  }
  return found;
}

// The header declares WriteProperty without a body, so each type admitted by JsonWritable needs a
// specialisation here or its use will not link.
template <>
nlohmann::json WriteProperty<bool>(const bool& v) {
  return v;
}
template <>
nlohmann::json WriteProperty<int>(const int& v) {
  return v;
}
template <>
nlohmann::json WriteProperty<float>(const float& v) {
  return v;
}
template <>
nlohmann::json WriteProperty<double>(const double& v) {
  return v;
}
template <>
nlohmann::json WriteProperty<std::string>(const std::string& v) {
  return v;
}
template <>
nlohmann::json WriteProperty<Vector2>(const Vector2& v) {
  return nlohmann::json::array({v.x, v.y});
}
template <>
nlohmann::json WriteProperty<Vector3>(const Vector3& v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}
// Written as four numbers even if it was read from "#rrggbb"; the reader's list form takes it
// back.
template <>
nlohmann::json WriteProperty<Color>(const Color& v) {
  return nlohmann::json::array({v.r, v.g, v.b, v.a});
}

// Call once per registry: a second call would add Transform again, and AddType throws on a name
// already taken.
void RegisterAssetComponents(ComponentRegistry& registry) {
  // The loader reads the placement ("position", "rotation", "scale") of every transform kind
  // itself, with its short forms; RectTransform and friends inherit the listed keys.
  registry.Add<Transform>();
  registry.Add<AudioSource>();
}

}  // namespace engine
