// libFuzzer target: any bytes as a template's JSON. A template names component types and
// properties, so a broken one must end in one error line, never in a crash, and a template
// that does load must instantiate and be destroyed cleanly, its references remapped.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/component_registry.h"
#include "engine/core/enum_range.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace {

enum class Side { Left, Right, Both };
ENGINE_ENUM_RANGE(Side, Left, Both)

// One property of every kind the registry reads by itself, and a reference.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)

 public:
  Probe() = default;
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Vector2 size{};
  engine::Vector3 offset{};
  engine::Color tint{};
  std::vector<int> steps;
  std::vector<std::string> names;
  Side side = Side::Left;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> buddy;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("flag", &Probe::flag));
    v(engine::Field("count", &Probe::count));
    v(engine::Field("speed", &Probe::speed));
    v(engine::Field("label", &Probe::label));
    v(engine::Field("size", &Probe::size));
    v(engine::Field("offset", &Probe::offset));
    v(engine::Field("tint", &Probe::tint));
    v(engine::Field("steps", &Probe::steps));
    v(engine::Field("names", &Probe::names));
    v(engine::Field("side", &Probe::side));
    v(engine::Field("target", &Probe::target));
    v(engine::Field("buddy", &Probe::buddy));
  }
};

// An empty resource folder: references to other resources find nothing.
class NoFiles final : public engine::AssetSource {
 public:
  [[nodiscard]] std::string Describe() const override { return "fuzz"; }
  [[nodiscard]] bool IsFile(std::string_view /*path*/) const override { return false; }
  [[nodiscard]] bool IsFolder(std::string_view /*path*/) const override { return false; }
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(std::string_view /*path*/) const override {
    return std::nullopt;
  }
  [[nodiscard]] std::vector<std::string> List(std::string_view /*folder*/) const override { return {}; }
};

std::shared_ptr<engine::ComponentRegistry> MakeRegistry() {
  auto registry = std::make_shared<engine::ComponentRegistry>();
  engine::RegisterAssetComponents(*registry);
  registry->Add<Probe>();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<engine::ComponentRegistry> registry = MakeRegistry();
  static const bool quiet = [] {
    engine::Log::SetSink([](const engine::LogLine&) {});
    return true;
  }();
  (void)quiet;
  engine::AssetDatabase database(std::make_unique<NoFiles>(), registry);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::TemplatePtr prototype = database.ParseTemplate(text, "Fuzz.json", "Fuzz");
  if (prototype) {
    engine::World world;
    engine::GameObject* copy = engine::Instantiate(*prototype);
    engine::DestroyImmediate(copy);
  }
  return 0;
}
