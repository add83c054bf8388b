// Templates and scenes from JSON: objects, their transform, their components by registered
// type name, their children; references resolved once the whole tree exists.

#include <set>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

using nlohmann::json;

// Building, copying and destroying an object tree recurse once per level, so a template nested
// thousands deep would overflow the stack. Real templates stay within a dozen levels.
constexpr int kMaxObjectDepth = 128;

// The key must be present, since at() throws otherwise; ReadTransform checks that first. Anything
// other than position or rotation is taken as the scale.
void ReadTransformPlacement(const json& j, Transform& transform, TemplateContext& ctx, std::string_view key) {
  TemplateContext::Scope scope(ctx, std::string(key));
  const json& v = j.at(std::string(key));
  if (key == "position") {
    transform.SetLocalPosition(ReadProperty<Vector3>(v, ctx));
  } else if (key == "rotation") {
    // A bare number turns about z, the only axis a 2D picture turns on.
    transform.SetLocalEulerAngles(v.is_number() ? Vector3{0, 0, v.get<float>()}
                                                : ReadProperty<Vector3>(v, ctx));
  } else {
    // A bare number scales all three axes alike: 2 becomes (2, 2, 2).
    transform.SetLocalScale(v.is_number() ? Vector3{v.get<float>(), v.get<float>(), v.get<float>()}
                                          : ReadProperty<Vector3>(v, ctx));
  }
}

// Applies each key through the reader registered for it, leaving out those in skip, which the
// caller handles itself. An unknown key fails the load, so a misspelt property does not pass
// unnoticed. The JSON library keeps object keys sorted, so properties are set in alphabetical
// order, not in the order of the file.
void ReadProperties(const json& j, Component& component, const ComponentTypeInfo& info, TemplateContext& ctx,
                    const std::set<std::string, std::less<>>& skip) {
  for (const auto& [key, value] : j.items()) {
    if (skip.contains(key)) {
      continue;
    }
    TemplateContext::Scope scope(ctx, key);
    const PropertyInfo* property = info.FindProperty(key);
    if (property == nullptr) {
      // Fail has to leave by throwing, because the null property would be dereferenced just below.
      // Other checks here rely on the same rule.
      ctx.Fail("component type \"" + info.name + "\" has no property \"" + key + "\"");
    }
    property->read(component, value, ctx);
  }
}

// The scope is opened before the test, so a missing type is reported under the "type" key as well
// as an unknown one.
const ComponentTypeInfo& FindType(const json& j, const ComponentRegistry& registry, TemplateContext& ctx) {
  TemplateContext::Scope scope(ctx, "type");
  if (!j.contains("type")) {
    ctx.Fail("missing the component type");
  }
  const auto type = ReadProperty<std::string>(j.at("type"), ctx);
  const ComponentTypeInfo* info = registry.Find(type);
  if (info == nullptr) {
    ctx.Fail("unknown component type \"" + type + "\"");
  }
  return *info;
}

// With a "type", that transform kind is attached and may have properties of its own. Without one,
// the object keeps the transform it has and only the placement keys are accepted.
void ReadTransform(const json& j, GameObject& object, const ComponentRegistry& registry,
                   TemplateContext& ctx) {
  TemplateContext::Scope scope(ctx, "transform");
  if (!j.is_object()) {
    ctx.Fail("expected an object");
  }
  static const std::set<std::string, std::less<>> kPlacement = {"type", "position", "rotation", "scale"};
  if (j.contains("type")) {
    const ComponentTypeInfo& info = FindType(j, registry, ctx);
    Component* made = info.attach(object);
    // A transform kind becomes the object's transform when attached; an ordinary component does
    // not, which this comparison detects. The wrong component is already attached by then, but the
    // failure discards the whole tree.
    if (made != object.transform()) {
      TemplateContext::Scope type_scope(ctx, "type");
      ctx.Fail("\"" + info.name + "\" is not a transform kind");
    }
    ReadProperties(j, *made, info, ctx, kPlacement);
  } else {
    for (const auto& [key, value] : j.items()) {
      if (!kPlacement.contains(key)) {
        TemplateContext::Scope key_scope(ctx, key);
        ctx.Fail("a transform has no property \"" + key + "\"");
      }
    }
  }
  // Placement comes after the kind's own properties and goes through object.transform(), which by
  // now is the newly attached one if there was a type.
  for (std::string_view key : {"position", "rotation", "scale"}) {
    if (j.contains(std::string(key))) {
      ReadTransformPlacement(j, *object.transform(), ctx, key);
    }
  }
}

// Fills an object that already exists from its JSON and calls itself for each child. Depth counts
// from 1 at the root, so 128 nested levels pass and the 129th fails before it is read.
void BuildObject(const json& j, GameObject& object, const ComponentRegistry& registry, TemplateContext& ctx,
                 int depth) {
  if (depth > kMaxObjectDepth) {
    ctx.Fail("objects are nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
  }
  if (!j.is_object()) {
    ctx.Fail("expected an object");
  }
  static const std::set<std::string, std::less<>> kKeys = {"name", "active", "transform", "components",
                                                           "children"};
  // All keys are checked before the first one is applied, so a misspelt "componets" is an error
  // and not an object without components.
  for (const auto& [key, value] : j.items()) {
    if (!kKeys.contains(key)) {
      TemplateContext::Scope scope(ctx, key);
      ctx.Fail("an object has no key \"" + key + "\"");
    }
  }
  if (j.contains("name")) {
    TemplateContext::Scope scope(ctx, "name");
    object.SetName(ReadProperty<std::string>(j.at("name"), ctx));
  }
  if (j.contains("active")) {
    TemplateContext::Scope scope(ctx, "active");
    object.SetActive(ReadProperty<bool>(j.at("active"), ctx));
  }
  // The context must point at this object before its transform and components are read. Each
  // child's call moves it on to that child and nothing moves it back, so children have to stay the
  // last step.
  ctx.SetObject(&object);
  if (j.contains("transform")) {
    ReadTransform(j.at("transform"), object, registry, ctx);
  }
  if (j.contains("components")) {
    TemplateContext::Scope list_scope(ctx, "components");
    const json& list = j.at("components");
    if (!list.is_array()) {
      ctx.Fail("expected a list of components");
    }
    static const std::set<std::string, std::less<>> kReserved = {"type", "enabled"};
    for (std::size_t i = 0; i < list.size(); ++i) {
      TemplateContext::Scope scope(ctx, std::to_string(i));
      const json& entry = list[i];
      if (!entry.is_object()) {
        ctx.Fail("expected a component object");
      }
      const ComponentTypeInfo& info = FindType(entry, registry, ctx);
      // Remembered before attach, which may replace the object's transform. The test below then
      // rejects both an attach that hands back the existing transform and one that makes a new
      // transform kind.
      Transform* before = object.transform();
      Component* component = info.attach(object);
      if (component == before || dynamic_cast<Transform*>(component) != nullptr) {
        TemplateContext::Scope type_scope(ctx, "type");
        ctx.Fail("\"" + info.name + R"(" is a transform kind; write it as "transform": {"type": ...})");
      }
      if (entry.contains("enabled")) {
        TemplateContext::Scope enabled_scope(ctx, "enabled");
        // Set before the properties are read, so their readers work on a component already in its
        // final enabled state. Without the key, the component keeps the state it was attached
        // with.
        component->SetEnabled(ReadProperty<bool>(entry.at("enabled"), ctx));
      }
      ReadProperties(entry, *component, info, ctx, kReserved);
    }
  }
  if (j.contains("children")) {
    TemplateContext::Scope list_scope(ctx, "children");
    const json& list = j.at("children");
    if (!list.is_array()) {
      ctx.Fail("expected a list of objects");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      TemplateContext::Scope scope(ctx, std::to_string(i));
      // The child is created under its parent before its JSON is read, and keeps this placeholder
      // name if it has no "name" key.
      GameObject* child = object.CreateTemplateChild("GameObject");
      BuildObject(list[i], *child, registry, ctx, depth + 1);
    }
  }
}

std::string StripJsonPrefix(const char* what) {
  // nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
  std::string text(what);
  // "[json.exception.type_error.302] type must be string" becomes "type must be string". Both
  // tests are needed: a message without the prefix is kept whole even if it contains "] "
  // somewhere.
  if (auto close = text.find("] "); text.starts_with("[json.exception") && close != std::string::npos) {
    text.erase(0, close + 2);
  }
  return text;
}

// Parses `json_text`, logging "<file>: invalid JSON: ..." on a syntax error.
std::optional<json> ParseJson(std::string_view json_text, const std::string& file) {
  try {
    return json::parse(json_text);
  } catch (const json::exception& error) {  // a syntax error, or a number too large to hold
    Log::Error(file + ": invalid JSON: " + StripJsonPrefix(error.what()));
    return std::nullopt;
  }
}

}  // namespace

// The unique_ptr owns the root while BuildObject runs, so a failure thrown halfway frees the
// partial tree. Deferred references are left unresolved: the caller must run ctx.RunDeferred()
// once all its trees exist.
std::unique_ptr<GameObject> BuildTemplateTree(const json& j, const ComponentRegistry& registry,
                                              TemplateContext& ctx, std::string fallback_name) {
  std::unique_ptr<GameObject> root = GameObject::CreateTemplate(std::move(fallback_name));
  BuildObject(j, *root, registry, ctx, 1);
  return root;
}

// Gives either a complete template or null with an error logged; a partly built tree does not get
// out. The fallback name remains when the root has no "name" key.
TemplatePtr AssetDatabase::ParseTemplate(std::string_view json_text, const std::string& file,
                                         std::string fallback_name) {
  const std::optional<json> parsed = ParseJson(json_text, file);
  if (!parsed) {
    return nullptr;
  }
  TemplateContext ctx(file, this);
  try {
    std::unique_ptr<GameObject> root = BuildTemplateTree(*parsed, Registry(), ctx, std::move(fallback_name));
    // Has to follow the build, since a reference may point to an object further down the tree. It
    // stays inside the try so that a bad reference is logged like any other error.
    ctx.RunDeferred();
    return {std::move(root)};
  } catch (const TemplateError& error) {
    Log::Error(error.what());
  } catch (const json::exception& error) {
    Log::Error(file + ": " + ctx.JsonPath() + ": " + StripJsonPrefix(error.what()));
  }
  return nullptr;
}

// The path is given without its extension: "Scenes/Title" reads "Scenes/Title.json". A file that
// cannot be read returns null without a message here; SceneLoader logs its own line for any null
// result.
std::shared_ptr<AssetDatabase::SceneData> AssetDatabase::LoadSceneData(std::string_view path) {
  if (!CheckPath(path)) {
    return nullptr;
  }
  const std::string file = std::string(path) + ".json";
  const std::optional<std::vector<std::uint8_t>> bytes = source_->Read(file);
  if (!bytes) {
    return nullptr;
  }
  const std::optional<json> parsed =
      ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
  if (!parsed) {
    return nullptr;
  }
  TemplateContext ctx(file, this);
  auto data = std::make_shared<SceneData>();
  // The default name is the part after the last slash, "Title" for "Scenes/Title", or the whole
  // path without one. A "name" key in the file replaces it.
  const std::string stem(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
  data->name = stem;
  try {
    const json& j = *parsed;
    if (!j.is_object()) {
      ctx.Fail("expected a scene object with \"objects\"");
    }
    for (const auto& [key, value] : j.items()) {
      if (key != "name" && key != "objects") {
        TemplateContext::Scope scope(ctx, key);
        ctx.Fail("a scene has no key \"" + key + "\"");
      }
    }
    if (j.contains("name")) {
      TemplateContext::Scope scope(ctx, "name");
      data->name = ReadProperty<std::string>(j.at("name"), ctx);
    }
    // A scene without this key is valid and simply has no roots.
    if (j.contains("objects")) {
      TemplateContext::Scope scope(ctx, "objects");
      const json& list = j.at("objects");
      if (!list.is_array()) {
        ctx.Fail("expected a list of objects");
      }
      for (std::size_t i = 0; i < list.size(); ++i) {
        TemplateContext::Scope item(ctx, std::to_string(i));
        // All roots share one context, so the references they defer are collected together. An
        // object without a name is called "GameObject".
        data->roots.push_back(TemplatePtr(BuildTemplateTree(list[i], Registry(), ctx, "GameObject")));
      }
    }
    // Runs once, after the last root, so that a reference in the first root can be resolved with
    // the later ones already built.
    ctx.RunDeferred();
    return data;
  } catch (const TemplateError& error) {
    Log::Error(error.what());
  } catch (const json::exception& error) {
    Log::Error(file + ": " + ctx.JsonPath() + ": " + StripJsonPrefix(error.what()));
  }
  // One bad object or reference rejects the whole scene: the roots built so far are released with
  // data.
  return nullptr;
}

}  // namespace engine
