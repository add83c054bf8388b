/*
 * Turns the JSON text of a transition effect into an effect object, either for a caller that gets
 * null on failure or for a panel's list entry, whose load must stop. Both ways fetch the bytes
 * from an asset database and meet in ParseUIEffect, which checks the size, parses the JSON, picks
 * a reader by type name and has it visit the effect's fields. That visit fills the effect and also
 * gathers the known keys, against which the object's own keys are then checked. Faults travel as
 * engine::TemplateError, and the code after a ctx.Fail relies on it not returning.
 */
#include "game/ui/effects/ui_effect_asset.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/component_registry.h"
#include "engine/core/edit_distance.h"
#include "engine/core/log.h"
#include "game/ui/effects/ui_effects.h"

namespace torchfall {
namespace {

using nlohmann::json;

// The seconds a step takes cannot be negative; the wait before it may be (it is then none).
bool IsDuration(std::string_view key) { return key == "ShowTime" || key == "HideTime"; }

// A number that a float cannot hold would turn into infinity on the way in.
void RequireFloatNumbers(const json& value, engine::TemplateContext& ctx) {
  // 1e39 fits a double but exceeds the float maximum of about 3.4e38, so it fails here. Values
  // that are not floating-point numbers pass through; judging their type is left to ReadProperty.
  const auto check = [&ctx](const json& number) {
    if (number.is_number_float() && !(std::abs(number.get<double>()) <= std::numeric_limits<float>::max())) {
      ctx.Fail("the number " + number.dump() + " is too large");
    }
  };
  if (value.is_array()) {
    for (const json& element : value) {
      check(element);
    }
  } else {
    check(value);
  }
}

// The visitor handed to E::VisitFields: it is called with one field after another and sets each
// from the JSON member of the same name.
template <class E>
struct FieldReader {
  E& effect;
  const json& j;
  engine::TemplateContext& ctx;
  std::vector<std::string_view>& keys;

  template <class F>
  void operator()(const F& field) {
    // Recorded before the lookup, so that a field the file leaves out still counts as known and
    // can be offered as a hint.
    keys.push_back(field.key);
    const auto found = j.find(std::string(field.key));
    // An absent key leaves the default from the effect's member initializer in place.
    if (found == j.end()) {
      return;
    }
    engine::TemplateContext::Scope scope(ctx, std::string(field.key));
    using V = typename F::Value;
    if constexpr (std::is_same_v<V, float> || std::is_same_v<V, engine::Vector3>) {
      RequireFloatNumbers(*found, ctx);
    }
    V value = engine::ReadProperty<V>(*found, ctx);
    if constexpr (std::is_same_v<V, float>) {
      // Zero passes, so a step may be instant; -0.5 fails for "ShowTime" but is accepted for
      // "YieldTime".
      if (IsDuration(field.key) && value < 0) {
        ctx.Fail("a duration is 0 seconds or more");
      }
    }
    field.Set(effect, std::move(value));
  }
};

// Fails on the first key that is neither "type" nor in `keys`, so a misspelt field stops the load
// instead of silently keeping its default.
void RefuseUnknownKeys(const json& j, std::string_view type, const std::vector<std::string_view>& keys,
                       engine::TemplateContext& ctx) {
  for (const auto& [key, value] : j.items()) {
    if (key == "type" || std::ranges::find(keys, key) != keys.end()) {
      continue;
    }
    engine::TemplateContext::Scope scope(ctx, key);
    std::string message = "transition effect type \"" + std::string(type) + "\" has no field \"" + key + "\"";
    std::string_view closest;
    std::size_t best = 3;  // farther than this is no hint
    for (std::string_view known : keys) {
      // The comparison is strict: a name one or two edits away is suggested, one three edits away
      // is not. Among equally close names the one visited first wins.
      if (const std::size_t distance = engine::EditDistance(key, known); distance < best) {
        best = distance;
        closest = known;
      }
    }
    if (!closest.empty()) {
      message += " (did you mean \"" + std::string(closest) + "\"?)";
    }
    ctx.Fail(message);
  }
}

// Needs E to be default-constructible and to have kTypeName and VisitFields. The visit must come
// before RefuseUnknownKeys, because it fills `keys`; a fault in a known field is therefore
// reported ahead of an unknown key.
template <class E>
std::unique_ptr<UIEffectBase> ReadEffect(const json& j, engine::TemplateContext& ctx) {
  auto effect = std::make_unique<E>();
  std::vector<std::string_view> keys;
  FieldReader<E> reader{*effect, j, ctx, keys};
  E::VisitFields(reader);
  RefuseUnknownKeys(j, E::kTypeName, keys, ctx);
  return effect;
}

struct EffectKind {
  std::string_view name;
  std::unique_ptr<UIEffectBase> (*read)(const json&, engine::TemplateContext&);
};
// A new effect class can be loaded once it has a row here; the lookup and the list in the error
// message both run over this table.
constexpr std::array kEffectKinds = {
    EffectKind{MoveExEffect::kTypeName, &ReadEffect<MoveExEffect>},
    EffectKind{ScaleExEffect::kTypeName, &ReadEffect<ScaleExEffect>},
    EffectKind{TransparencyEffect::kTypeName, &ReadEffect<TransparencyEffect>},
};

std::unique_ptr<UIEffectBase> ReadEffectJson(const json& j, engine::TemplateContext& ctx) {
  if (!j.is_object()) {
    ctx.Fail("expected an object with the effect's \"type\" and fields");
  }
  const auto type = j.find("type");
  if (type == j.end()) {
    ctx.Fail("missing the effect \"type\"");
  }
  engine::TemplateContext::Scope scope(ctx, "type");
  const auto name = engine::ReadProperty<std::string>(*type, ctx);
  // The match is exact, including case.
  for (const EffectKind& kind : kEffectKinds) {
    if (kind.name == name) {
      return kind.read(j, ctx);
    }
  }
  // Reached when no row matched; builds "MoveExEffect, ScaleExEffect, TransparencyEffect" for the
  // message.
  std::string known;
  for (const EffectKind& kind : kEffectKinds) {
    known += (known.empty() ? "" : ", ") + std::string(kind.name);
  }
  ctx.Fail("unknown transition effect type \"" + name + "\" (one of " + known + ")");
}

std::string JsonMessage(const json::exception& error) {
  // nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
  std::string text(error.what());
  if (auto close = text.find("] "); text.starts_with("[json.exception") && close != std::string::npos) {
    text.erase(0, close + 2);
  }
  return text;
}

}  // namespace

std::unique_ptr<UIEffectBase> ParseUIEffect(std::string_view json_text, const std::string& file) {
  // Checked before parsing, so an oversized file costs no parse; exactly 65536 bytes is still
  // accepted.
  if (json_text.size() > kMaxUIEffectFileBytes) {
    throw engine::TemplateError(file, "",
                                "the file has " + std::to_string(json_text.size()) +
                                    " bytes; a transition effect has at most " +
                                    std::to_string(kMaxUIEffectFileBytes));
  }
  json j;
  try {
    j = json::parse(json_text);
  } catch (const json::exception& error) {
    throw engine::TemplateError(file, "", "invalid JSON: " + JsonMessage(error));
  }
  // The context gets no database: the effects' fields are numbers, flags, enums and vectors, and
  // none names another asset.
  engine::TemplateContext ctx(file, nullptr);
  try {
    // Exceptions that nlohmann throws while fields are read are converted below, so callers need
    // to catch just TemplateError for bad content.
    return ReadEffectJson(j, ctx);
  } catch (const json::exception& error) {
    throw engine::TemplateError(file, ctx.JsonPath(), JsonMessage(error));
  }
}

std::unique_ptr<UIEffectBase> LoadUIEffect(engine::AssetDatabase& database, std::string_view path) {
  const std::string file = std::string(path) + ".json";
  const std::optional<std::vector<std::uint8_t>> bytes = database.ReadFile(file);
  // An empty optional means there is no such file; a file of zero bytes gets past this and fails
  // as invalid JSON.
  if (!bytes) {
    engine::Log::Error("no transition effect \"" + std::string(path) + "\" (" + file + ")");
    return nullptr;
  }
  try {
    return ParseUIEffect(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
  } catch (const engine::TemplateError& error) {
    engine::Log::Error(error.what());
  }
  return nullptr;
}

}  // namespace torchfall

std::unique_ptr<torchfall::UIEffectBase>
engine::PropertyReader<std::unique_ptr<torchfall::UIEffectBase>, void>::Read(const nlohmann::json& value,
                                                                             engine::TemplateContext& ctx) {
  if (!value.is_string()) {
    ctx.Fail("expected the resource path of a transition effect (such as \"UI/Effect/FadeShowHide\")");
  }
  const auto path = value.get<std::string>();
  // A path can be resolved only through the database that the panel itself is being read from.
  if (ctx.Database() == nullptr) {
    ctx.Fail("transition effect \"" + path + "\" named outside a resource database");
  }
  const std::string file = path + ".json";
  const std::optional<std::vector<std::uint8_t>> bytes = ctx.Database()->ReadFile(file);
  if (!bytes) {
    ctx.Fail("no transition effect at \"" + path + "\" (" + file + ")");
  }
  try {
    // The file is parsed anew for each list entry, which is what gives every panel an effect of
    // its own.
    return torchfall::ParseUIEffect(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
  } catch (const engine::TemplateError& error) {
    // Failing again through the panel's context ties the fault inside the effect file to the panel
    // entry that named it.
    ctx.Fail(std::string("transition effect ") + error.what());
  }
}
