/*
 * Checks how files become assets and templates become live objects, and where the engine looks for
 * its folders. Most tests write small files into a throw-away root, or hand JSON straight to
 * ParseTemplate, then inspect the asset that comes back or the log lines captured on the way. The
 * component types declared here exist to be named in that JSON, and they are known to the loader
 * only through the registry installed at the time. The path tests at the end use no fixture and
 * make their own worlds, because the folder settings belong to a world's run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_fixture.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/paths.h"
#include "engine/core/enum_range.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace {

using engine::GameObject;

// A part that other parts point at.
class Marker : public engine::Component {
  ENGINE_COMPONENT(Marker)

 public:
  Marker() = default;
  void SetId(int value) { id = value; }
  int id = 0;

  template <class V>
  static void VisitFields(V& v) {
    // A field can name a setter beside its member, as here, or the member alone, as in Probe. The
    // template test expects both forms to load.
    v(engine::Field("id", &Marker::id, &Marker::SetId));
  }
};

enum class Side { Left, Right, Both };
// Gives the loader the first and last legal values, here 0 to 2. The cases with side 9 and side -1
// rely on it to be refused.
ENGINE_ENUM_RANGE(Side, Left, Both)

// A component with one property of each kind the registry reads, and two references.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)

 public:
  Probe() = default;
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Color tint;
  engine::Vector3 offset;
  Side side = Side::Left;
  // Written in JSON as an object path such as "Fill", looked up from the object that holds the
  // component. A Ref to a component type also needs that component on the object found.
  engine::Ref<GameObject> target;
  engine::Ref<Marker> marker;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("count", &Probe::count));
    v(engine::Field("speed", &Probe::speed));
    v(engine::Field("label", &Probe::label));
    v(engine::Field("tint", &Probe::tint));
    v(engine::Field("offset", &Probe::offset));
    v(engine::Field("side", &Probe::side));
    v(engine::Field("target", &Probe::target));
    v(engine::Field("marker", &Probe::marker));
  }
};

// Holds a sprite named by a resource path.
class Holder : public engine::Component {
  ENGINE_COMPONENT(Holder)

 public:
  Holder() = default;
  engine::SpritePtr sprite;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("sprite", &Holder::sprite));
  }
};

// Names another template.
class Nested : public engine::Component {
  ENGINE_COMPONENT(Nested)

 public:
  Nested() = default;
  engine::TemplatePtr inner;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("inner", &Nested::inner));
  }
};

// Each call builds a separate registry that can still be added to, which lets a test extend one
// before installing it. Holder and Nested are left out here, and the tests that use them add them.
std::shared_ptr<engine::ComponentRegistry> MakeRegistry() {
  auto registry = std::make_shared<engine::ComponentRegistry>();
  engine::RegisterAssetComponents(*registry);
  registry->Add<Marker>();
  registry->Add<Probe>();
  return registry;
}

// Member order matters here. The registry and decoder are installed before any load can happen,
// and the asset root comes after the world because it sets the folders of the current world's run.
class AssetsTest : public ::testing::Test {
 protected:
  engine::Installation<const engine::ComponentRegistry> registry_{MakeRegistry()};
  engine::Installation<engine::ImageDecoder> decoder_{engine::sdl::MakeImageDecoder()};
  engine::World world_;
  test_assets::TempAssetRoot assets_;
};

constexpr const char* kBar = R"({
  "name": "Bar",
  "transform": {"position": [1, 2], "scale": 2},
  "components": [{"type": "Probe", "count": 3, "speed": 1.5, "label": "血条", "tint": "#ff000080",
                  "offset": [0, 1, 2], "side": 2, "target": "Fill", "marker": "Fill/Glow"}],
  "children": [{"name": "Fill", "children": [{"name": "Glow", "components": [{"type": "Marker", "id": 7}]}]}]
})";

TEST_F(AssetsTest, RegistryRefusesADuplicateName) {
  engine::ComponentRegistry registry;
  registry.Add<Marker>();
  // Templates pick a component by its type name, so a second entry under the same name would make
  // that choice ambiguous.
  EXPECT_THROW(registry.Add<Marker>(), std::logic_error);
}

TEST_F(AssetsTest, TemplateReadsPropertiesAndEveryCopyPointsAtItsOwnParts) {
  assets_.Write("UI/Bar.json", kBar);
  engine::TemplatePtr bar = engine::Resources().Load<GameObject>("UI/Bar");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->IsTemplate());
  const Probe* probe = bar->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 3);
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_EQ(probe->label, "血条");
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128 out of 255.
  EXPECT_FLOAT_EQ(probe->tint.a, 128.0f / 255.0f);
  EXPECT_EQ(probe->offset, (engine::Vector3{0, 1, 2}));
  EXPECT_EQ(probe->side, Side::Both);
  // The JSON gives two numbers for the position, which leaves z at 0, and a single number for the
  // scale, which fills all three axes.
  EXPECT_EQ(bar->transform()->GetLocalPosition(), (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(bar->transform()->GetLocalScale(), (engine::Vector3{2, 2, 2}));

  GameObject* first = engine::Instantiate(*bar);
  GameObject* second = engine::Instantiate(*bar);
  for (GameObject* copy : {first, second}) {
    auto* own = copy->GetComponent<Probe>();
    ASSERT_NE(own, nullptr);
    // A reference inside the template points at the template's own Fill. Copying has to redirect
    // it to the Fill of the new copy, or a change made through one copy would land on the shared
    // template.
    EXPECT_EQ(own->target.Get(), copy->FindChild("Fill"));
    EXPECT_EQ(own->marker.Get(), copy->FindChild("Fill/Glow")->GetComponent<Marker>());
    EXPECT_EQ(own->marker->id, 7);
  }
  EXPECT_NE(first->GetComponent<Probe>()->target.Get(), second->GetComponent<Probe>()->target.Get());
  // The same path gives the same shared template.
  EXPECT_EQ(engine::Resources().Load<GameObject>("UI/Bar"), bar);
}

// `depth` objects, each the only child of the one before.
std::string NestedChildren(int depth) {
  std::string json;
  // Starts at 1 because the innermost "{}" is an object too: depth 3 opens two wrappers around it,
  // and the loop below closes the same two.
  for (int i = 1; i < depth; ++i) {
    json += R"({"children": [)";
  }
  json += "{}";
  for (int i = 1; i < depth; ++i) {
    json += "]}";
  }
  return json;
}

std::string ChildPath(int levels) {
  std::string path;
  // Matches the place named in the loader's messages: 2 levels give "/children/0/children/0".
  for (int i = 0; i < levels; ++i) {
    path += "/children/0";
  }
  return path;
}

TEST_F(AssetsTest, BadTemplatesFailWithOneLineNamingFileAndPlace) {
  struct Case {
    const char* name;
    std::string json;
    std::string expected;  // the line, from the file name on
  };
  // In the two nesting cases the root counts as level 1, so the 129th object sits 128 child steps
  // down, at ChildPath(128). The 5000-deep case expects the same place, so the error must name the
  // first object past the limit and not the deepest one.
  const std::vector<Case> cases = {
      {"unknown type", R"({"components": [{"type": "Nope"}]})",
       R"(Bad.json: /components/0/type: unknown component type "Nope")"},
      {"unknown property", R"({"components": [{"type": "Probe", "cuont": 1}]})",
       R"(Bad.json: /components/0/cuont: component type "Probe" has no property "cuont")"},
      {"wrong value type", R"({"children": [{"components": [{"type": "Probe", "count": "three"}]}]})",
       "Bad.json: /children/0/components/0/count: expected a whole number"},
      {"wrong element type", R"({"components": [{"type": "Probe", "tint": [1, "x", 0]}]})",
       "Bad.json: /components/0/tint/1: expected a number, got a string"},
      {"dangling reference",
       R"({"components": [{"type": "Probe", "target": "Fil"}], "children": [{"name": "Fill"}]})",
       "Bad.json: /components/0/target: reference \"Fil\" finds no object"},
      {"reference without the component", R"({"components": [{"type": "Probe", "marker": "."}]})",
       "Bad.json: /components/0/marker: reference \".\" finds an object without the component it needs"},
      {"unknown object key", R"({"nmae": "X"})", "Bad.json: /nmae: an object has no key \"nmae\""},
      {"transform kind as component", R"({"components": [{"type": "Transform"}]})",
       "Bad.json: /components/0/type: \"Transform\" is a transform kind"},
      {"number out of range", R"({"components": [{"type": "Probe", "count": 4294967296}]})",
       "Bad.json: /components/0/count: the number 4294967296 is out of range"},
      {"invalid JSON", R"({"name": "X",})", "Bad.json: invalid JSON: parse error at line 1, column 14"},
      {"a number too large for any type", R"({"transform": {"scale": 88e888}})",
       "Bad.json: invalid JSON: number overflow parsing '88e888'"},
      {"enum value above its last member", R"({"components": [{"type": "Probe", "side": 9}]})",
       "Bad.json: /components/0/side: the enumeration value 9 is out of range (an enumeration value from 0 "
       "to 2)"},
      {"enum value below its first member", R"({"components": [{"type": "Probe", "side": -1}]})",
       "Bad.json: /components/0/side: the enumeration value -1 is out of range"},
      {"enum value past every integer type",
       R"({"components": [{"type": "Probe", "side": 18446744073709551615}]})",
       "Bad.json: /components/0/side: the enumeration value 18446744073709551615 is out of range"},
      {"enum value as a name", R"({"components": [{"type": "Probe", "side": "Both"}]})",
       "Bad.json: /components/0/side: expected a whole number (an enumeration value from 0 to 2)"},
      {"children nested thousands deep", NestedChildren(5000),
       "Bad.json: " + ChildPath(128) + ": objects are nested more than 128 levels deep"},
      {"children nested one level too deep", NestedChildren(129),
       "Bad.json: " + ChildPath(128) + ": objects are nested more than 128 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    engine::TemplatePtr made = engine::Resources().ParseTemplate(c.json, "Bad.json", "Bad");
    EXPECT_FALSE(made);
    // One mistake must give exactly one line, with no follow-up errors from the levels above. The
    // assertion also stops the test before Lines()[0] is read from an empty list.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // Compares the beginning only, so a case may leave out the tail of the message, as the one
    // with side -1 does.
    EXPECT_TRUE(log.Lines()[0].text.starts_with(c.expected)) << log.Lines()[0].text;
  }
}

TEST_F(AssetsTest, TemplatesAsDeepAsTheLimitLoadAndCopy) {
  engine::LogCapture log;
  // The other side of the 129-level case: exactly 128 must still pass. Copying is checked as well,
  // since it has to cope with the same depth.
  engine::TemplatePtr deep = engine::Resources().ParseTemplate(NestedChildren(128), "Deep.json", "Deep");
  ASSERT_TRUE(deep) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  GameObject* copy = engine::Instantiate(*deep);
  int depth = 1;
  for (engine::Transform* t = copy->transform(); t->ChildCount() > 0; t = t->GetChild(0)) {
    ++depth;
  }
  EXPECT_EQ(depth, 128);
}

TEST_F(AssetsTest, PathsOutsideTheRootAreRefusedAndMissingOnesAreQuiet) {
  // Lands beside the root, in the system's temporary folder. The file has to exist, or the load of
  // "../outside" would fail merely for want of a file. The fixture clears only its own root, so
  // the test removes this one itself at the end.
  assets_.Write("../outside.bytes", "secret");
  struct Case {
    const char* path;
    bool logged;
  };
  const std::vector<Case> cases = {
      {"../outside", true},      {"Binary/../../outside", true}, {"/etc/passwd", true},
      {"Binary/Missing", false}, {"Nothing/At/All", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::LogCapture log;
    EXPECT_FALSE(engine::Resources().Load<engine::TextAsset>(c.path));
    EXPECT_FALSE(engine::Resources().Load<GameObject>(c.path));
    // Leaving the root is an error worth a log line, while a missing resource just returns null,
    // so callers can probe for optional files without noise.
    EXPECT_EQ(!log.Lines().empty(), c.logged);
    if (c.logged) {
      EXPECT_TRUE(log.Contains("is refused"));
    }
  }
  std::filesystem::remove(assets_.Root().parent_path() / "outside.bytes");
}

TEST_F(AssetsTest, RawBytesComeBackUnchanged) {
  // The zeros and the 255 would show up any handling as text, such as stopping at the first zero
  // or converting the encoding.
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 42};
  assets_.Write("Binary/EnemyData.bytes", bytes);
  engine::TextAssetPtr table = engine::Resources().Load<engine::TextAsset>("Binary/EnemyData");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->bytes, bytes);
  EXPECT_EQ(table->name, "EnemyData");
}

TEST_F(AssetsTest, SvgIsRenderedAtTheSidecarSize) {
  assets_.Write("Sprite/攻击.svg", test_assets::SquareSvg(20, 10));  // SDL_image keeps the aspect
  assets_.Write("Sprite/攻击.sprite.json",
                R"({"width": 64, "height": 32, "pixelsPerUnit": 32, "pivot": [0.5, 0]})");
  engine::SpritePtr sprite = engine::Resources().Load<engine::Sprite>("Sprite/攻击");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture->Width(), 64);
  EXPECT_EQ(sprite->texture->Height(), 32);
  // World size is pixels divided by pixelsPerUnit: 64 / 32 = 2 and 32 / 32 = 1.
  EXPECT_EQ(sprite->WorldSize(), (engine::Vector2{2, 1}));
  EXPECT_EQ(sprite->pivot, (engine::Vector2{0.5f, 0}));
  EXPECT_EQ(sprite->name, "攻击");
  // Red, opaque, in RGBA order.
  const std::uint8_t* px = sprite->texture->Pixels();
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[3], 255);
}

TEST_F(AssetsTest, SheetsAndNumberedFoldersLoadInOrder) {
  assets_.Write("Sprite/Strip.svg", test_assets::SquareSvg(40, 10));
  // Four columns and one row cut the 40 x 10 picture into cells 10 wide, so sprite 2 starts at x =
  // 20.
  assets_.Write("Sprite/Strip.sheet.json", R"({"grid": [4, 1]})");
  std::vector<engine::SpritePtr> strip = engine::Resources().LoadAll<engine::Sprite>("Sprite/Strip");
  ASSERT_EQ(strip.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(strip[static_cast<std::size_t>(i)]->name, "Strip_" + std::to_string(i));
    EXPECT_EQ(strip[static_cast<std::size_t>(i)]->rect, (engine::PixelRect{i * 10, 0, 10, 10}));
    EXPECT_EQ(strip[static_cast<std::size_t>(i)]->texture, strip[0]->texture)
        << "the sprites of a sheet share one texture";
  }

  // Written out of order, with 10 included because sorting the names as text would put "10" ahead
  // of "2". Each picture is n + 1 wide, so its width tells which file it came from: number 10 is
  // 11 wide.
  for (int n : {10, 2, 0, 1}) {
    assets_.Write("Sprite/Floor/" + std::to_string(n) + ".svg", test_assets::SquareSvg(n + 1, 4));
  }
  std::vector<engine::SpritePtr> floor = engine::Resources().LoadAll<engine::Sprite>("Sprite/Floor");
  ASSERT_EQ(floor.size(), 4u);
  std::vector<std::string> names;
  names.reserve(floor.size());
  for (const auto& s : floor) {
    names.push_back(s->name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2", "10"}));
  EXPECT_EQ(floor[3]->texture->Width(), 11);
}

TEST_F(AssetsTest, BadSheetNamesTheSidecarAndPlace) {
  assets_.Write("Sprite/Bad.svg", test_assets::SquareSvg(10, 10));
  // The slice is 20 wide but the picture only 10, so the rect reaches past its edge.
  assets_.Write("Sprite/Bad.sheet.json", R"({"slices": [{"rect": [0, 0, 20, 10]}]})");
  engine::LogCapture log;
  EXPECT_TRUE(engine::Resources().LoadAll<engine::Sprite>("Sprite/Bad").empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].text.starts_with("Sprite/Bad.sheet.json: /slices/0/rect: expected [x, y, w, h]"))
      << log.Lines()[0].text;
}

TEST_F(AssetsTest, TemplatePropertiesMayNameOtherResources) {
  assets_.Write("Sprite/Dot.svg", test_assets::SquareSvg(4, 4));
  auto registry = MakeRegistry();
  registry->Add<Holder>();
  // Takes the place of the fixture's registry while this object lives. That one is installed as
  // const and knows no Holder, so the template below would fail with an unknown component type.
  const engine::Installation<const engine::ComponentRegistry> with_holder(registry);
  engine::TemplatePtr ok = engine::Resources().ParseTemplate(
      R"({"components": [{"type": "Holder", "sprite": "Sprite/Dot"}]})", "Ok.json", "Ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->GetComponent<Holder>()->sprite, engine::Resources().Load<engine::Sprite>("Sprite/Dot"));
  engine::LogCapture log;
  // A resource that cannot be found fails the whole template instead of leaving an empty sprite
  // behind.
  EXPECT_FALSE(engine::Resources().ParseTemplate(
      R"({"components": [{"type": "Holder", "sprite": "Sprite/Nope"}]})", "Missing.json", "Missing"));
  EXPECT_TRUE(log.Contains("Missing.json: /components/0/sprite: no sprite at \"Sprite/Nope\""));
}

TEST_F(AssetsTest, ATemplateThatNamesItselfFailsInsteadOfRecursing) {
  auto registry = MakeRegistry();
  registry->Add<Nested>();
  const engine::Installation<const engine::ComponentRegistry> with_nested(registry);
  // A and B name each other, so loading A loads B, which asks for A again. That inner request is
  // refused with the chain of names, B then fails because its property has no template, and A
  // fails in turn. Both messages are checked below.
  assets_.Write("A.json", R"({"components": [{"type": "Nested", "inner": "B"}]})");
  assets_.Write("B.json", R"({"components": [{"type": "Nested", "inner": "A"}]})");
  engine::LogCapture log;
  EXPECT_FALSE(engine::Resources().Load<GameObject>("A"));
  EXPECT_TRUE(log.Contains("A.json: the template refers to itself (A -> B -> A)"));
  EXPECT_TRUE(log.Contains("B.json: /components/0/inner: no template at \"A\""));
}

TEST_F(AssetsTest, AsyncLoadCompletesInALaterFrame) {
  assets_.Write("UI/Bar.json", kBar);
  auto request = engine::Resources().LoadAsync("UI/Bar", engine::AssetKind::Template);
  EXPECT_FALSE(request->isDone);
  // Runs the service's Events phase by hand, as no frame loop exists here. The request stays
  // unfinished until then, even though its file is already on disk.
  world_.Service<engine::AssetService>().OnPhase(engine::FramePhase::Events);
  ASSERT_TRUE(request->isDone);
  EXPECT_TRUE(std::holds_alternative<engine::TemplatePtr>(request->asset));
}

TEST(PathsTest, OverridesComeFromTheCommandLineThenTheEnvironment) {
  engine::World world;  // a new run starts from the defaults
  const std::filesystem::path exe_dir = engine::Paths::ExecutableDir();
  EXPECT_EQ(engine::Paths::AssetRoot(),
            (exe_dir / ".." / "share" / "torchfall" / "assets").lexically_normal());
  EXPECT_EQ(engine::Paths::DataRoot(), (exe_dir / ".." / "share" / "torchfall" / "data").lexically_normal());

  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  ::setenv("TORCHFALL_DATA_DIR", (temp / "tf-env").c_str(), 1);
  // The data folder is not given here, so it falls back to the environment variable set just
  // above, while the asset root comes from the argument.
  engine::Paths::Configure(std::string((temp / "tf-assets").string()), std::nullopt);
  EXPECT_EQ(engine::Paths::AssetRoot(), temp / "tf-assets");
  EXPECT_EQ(engine::Paths::PersistentDataPath(), temp / "tf-env");
  // The variable is still set, so this shows that an explicit argument wins over it.
  engine::Paths::Configure(std::nullopt, std::string((temp / "tf-flag").string()));
  EXPECT_EQ(engine::Paths::PersistentDataPath(), temp / "tf-flag");
  ::unsetenv("TORCHFALL_DATA_DIR");
  std::filesystem::remove_all(temp / "tf-env");
  std::filesystem::remove_all(temp / "tf-flag");

  const std::filesystem::path fresh = engine::Paths::UseFreshTemporaryPersistentPath();
  EXPECT_TRUE(std::filesystem::is_empty(fresh));
  // Each call hands out another folder, so two runs cannot see each other's saved data.
  EXPECT_NE(fresh, engine::Paths::UseFreshTemporaryPersistentPath());
}

TEST(PathsTest, ANewWorldStartsFromTheDefaultFolders) {
  // Reads the default in a short-lived world of its own, which is gone before the next one is
  // made. The comparison below then needs no spelled-out path.
  const std::filesystem::path default_assets = [] {
    engine::World world;
    return engine::Paths::AssetRoot();
  }();
  {
    engine::World first;
    engine::Paths::SetAssetRoot(std::filesystem::temp_directory_path() / "tf-first-run");
  }
  // Made after the inner scope has ended the first world, so the changed folder could survive only
  // through state that outlives a world.
  engine::World second;
  EXPECT_EQ(engine::Paths::AssetRoot(), default_assets) << "the first run's folder stayed behind";
}

}  // namespace
