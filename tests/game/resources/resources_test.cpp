/*
 * Exercises how the game gets at its objects: through ResMgr from loose files, through ABMgr from
 * archives, and through InsManager from pools of spare copies. The shared fixture sets up a
 * component registry, an image decoder, a fresh world and a temporary asset folder with one
 * template and one sprite sheet. The archive and pool fixtures call its SetUp first and then add
 * their own data. Callbacks and deferred destruction show only after loop_ has moved the world on,
 * so the tests look before and after a step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_fixture.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/core/ab_mgr.h"
#include "game/core/ins_manager.h"
#include "game/core/mono_mgr.h"
#include "game/core/res_mgr.h"
#include "game/resources/archive_builder.h"

using namespace torchfall;

namespace {

using engine::GameObject;

// A panel-like part of a template.
class Panel : public engine::Component {
  ENGINE_COMPONENT(Panel)

 public:
  Panel() = default;
  std::string title;

  // Ties the JSON key "title" to the member, which is how the text in PauseView.json reaches a
  // loaded Panel.
  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("title", &Panel::title));
  }
};

class ResourcesTest : public ::testing::Test {
 protected:
  static std::shared_ptr<const engine::ComponentRegistry> MakeRegistry() {
    auto registry = std::make_shared<engine::ComponentRegistry>();
    engine::RegisterAssetComponents(*registry);
    // Panel exists only in these tests, so it has to be added by hand before a template with
    // "type": "Panel" can load.
    registry->Add<Panel>();
    return registry;
  }
  void SetUp() override {
    assets_.Write("PauseView.json", R"({"components": [{"type": "Panel", "title": "暂停"}]})");
    assets_.Write("Sprite/Strip.svg", test_assets::SquareSvg(30, 10));
    // One row of three cells cuts the 30 by 10 picture into the three sprites that
    // LoadAllPicksByIndex counts.
    assets_.Write("Sprite/Strip.sheet.json", R"({"grid": [3, 1]})");
  }
  // Members are built in this order and destroyed in reverse, so the registry and the decoder are
  // in place before the world exists and until after it has gone. loop_ is built from world_ and
  // must stay below it.
  engine::Installation<const engine::ComponentRegistry> registry_{MakeRegistry()};
  engine::Installation<engine::ImageDecoder> decoder_{engine::sdl::MakeImageDecoder()};
  engine::World world_;  // a new game: no manager or pool of an earlier test is left
  test_assets::TempAssetRoot assets_;
  engine::FrameLoop loop_{world_};
};

TEST_F(ResourcesTest, LoadInsGivesThePlainNameAndLoadAsyncTheCopySuffix) {
  torchfall::ResMgr* res = ResMgr::GetInstance();
  // LoadIns returns a live copy, not the template, yet under the bare resource name. The copy that
  // LoadAsync delivers further down carries "(Clone)".
  GameObject* shown = res->LoadIns<GameObject>("PauseView");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetName(), "PauseView");
  EXPECT_FALSE(shown->IsTemplate());
  EXPECT_EQ(res->LoadIns<Panel>("PauseView")->title, "暂停");

  Panel* arrived = nullptr;
  int calls = 0;
  res->LoadAsync<Panel>("PauseView", [&](Panel* panel) {
    arrived = panel;
    ++calls;
  });
  EXPECT_EQ(calls, 0);  // never in the same frame
  // Moves the loop on by 0.05 s, three frames at 60 a second, by which time the callback must have
  // run exactly once.
  loop_.Advance(3.0f / 60);
  EXPECT_EQ(calls, 1);
  ASSERT_NE(arrived, nullptr);
  EXPECT_EQ(arrived->gameObject()->GetName(), "PauseView(Clone)");

  // The pointer starts at a non-null dummy that is never dereferenced, so finding null afterwards
  // proves that the callback ran and was handed null for the missing resource.
  GameObject* missing = reinterpret_cast<GameObject*>(1);
  res->LoadAsync<GameObject>("Nope", [&](GameObject* object) { missing = object; });
  loop_.Advance(3.0f / 60);
  EXPECT_EQ(missing, nullptr);
}

TEST_F(ResourcesTest, LoadReturnsTheResourceItselfAndMissingIsQuiet) {
  torchfall::ResMgr* res = ResMgr::GetInstance();
  engine::TemplatePtr view = res->Load<GameObject>("PauseView");
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->IsTemplate());
  // Asking for a component type yields the component inside the very template that
  // Load<GameObject> returned, so the two pointers are equal.
  EXPECT_EQ(res->Load<Panel>("PauseView"), view->GetComponent<Panel>());
  // Capturing starts after the loads that succeed, so the empty log at the end speaks for the
  // three misses alone.
  engine::LogCapture log;
  EXPECT_FALSE(res->Load<GameObject>("UI/Nothing"));
  EXPECT_FALSE(res->Load<engine::Sprite>("Sprite/Nothing"));
  EXPECT_EQ(res->LoadIns<GameObject>("UI/Nothing"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, LoadAllPicksByIndex) {
  torchfall::ResMgr* res = ResMgr::GetInstance();
  const auto all = res->LoadAll<engine::Sprite>("Sprite/Strip");
  ASSERT_EQ(all.size(), 3u);
  struct Case {
    int id;
    engine::SpritePtr expected;
  };
  // With three sprites the valid indices are 0 to 2, and -1 stands for the first one. Index 3 is
  // the first past the end, and -2 shows that other negative numbers are not treated like -1.
  const std::vector<Case> cases = {{-1, all[0]}, {0, all[0]},  {2, all[2]},
                                   {3, nullptr}, {4, nullptr}, {-2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(res->LoadAll<engine::Sprite>("Sprite/Strip", c.id), c.expected);
  }
  // With nothing to pick from, even -1 gives null.
  EXPECT_EQ(res->LoadAll<engine::Sprite>("Sprite/Nothing", -1), nullptr);
  // Sprites are not copied per caller: LoadAllIns returns the same pointers as LoadAll.
  EXPECT_EQ(res->LoadAllIns<engine::Sprite>("Sprite/Strip"), all);
}

class ArchivesTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    engine::Paths::SetDataRoot(assets_.Root() / "data");
    const auto dir = assets_.Root() / "data" / "Android";
    // The manifest archive bears the name of its folder. Both ui and fonts need common, so one
    // load reaches common by two ways and must still open it once.
    test_archives::WriteArchive(dir / "Android", {{"manifest.json", R"({"archives": {
        "ui": {"dependencies": ["fonts", "common"]},
        "fonts": {"dependencies": ["common"]},
        "common": {"dependencies": []}}})"}});
    test_archives::WriteArchive(
        dir / "ui", {{"Prefabs/Cube.json", R"({"components": [{"type": "Panel", "title": "cube"}]})"},
                     {"Data/Note.bytes", "hello"}});
    test_archives::WriteArchive(dir / "fonts", {{"Data/Font.bytes", "F"}});
    test_archives::WriteArchive(dir / "common", {{"Data/Common.bytes", "C"}});
    ab_ = ABMgr::GetInstance();
    ab_->ClearAB();
  }

  ABMgr* ab_ = nullptr;
};

TEST_F(ArchivesTest, DependenciesLoadFirstAndNothingTwice) {
  EXPECT_EQ(ab_->GetPathUrl(), (assets_.Root() / "data" / "Android").string() + "/");
  ab_->LoadAB("ui");
  // The manifest archive is opened first. Then common comes before fonts, although ui lists fonts
  // first, because fonts itself depends on common.
  EXPECT_EQ(ab_->OpenedArchives(), (std::vector<std::string>{"Android", "common", "fonts", "ui"}));
  ab_->LoadAB("ui");
  ab_->LoadAB("fonts");
  EXPECT_EQ(ab_->OpenedArchives().size(), 4u);
  ab_->UnLoad("ui");
  ab_->LoadAB("ui");  // only the archive itself comes back
  EXPECT_EQ(ab_->OpenedArchives().back(), "ui");
  // The list records openings, not what is open now: Android, common, fonts, ui and then ui again
  // make five.
  EXPECT_EQ(ab_->OpenedArchives().size(), 5u);
}

TEST_F(ArchivesTest, ResourcesComeOutTypedUntypedAndLater) {
  engine::TextAssetPtr note = ab_->LoadRes<engine::TextAsset>("ui", "Data/Note");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->Text(), "hello");
  // Without a type the result is a variant, and its alternative follows from the resource: the
  // JSON prefab arrives as a template.
  engine::AnyAsset cube = ab_->LoadRes("ui", "Prefabs/Cube");
  ASSERT_TRUE(std::holds_alternative<engine::TemplatePtr>(cube));
  EXPECT_EQ(std::get<engine::TemplatePtr>(cube)->GetComponent<Panel>()->title, "cube");
  EXPECT_TRUE(std::holds_alternative<engine::TextAssetPtr>(
      ab_->LoadRes("ui", "Data/Note", engine::AssetKind::Bytes)));

  engine::TextAssetPtr later;
  ab_->LoadResAsync<engine::TextAsset>("common", "Data/Common",
                                       [&](engine::TextAssetPtr got) { later = std::move(got); });
  EXPECT_FALSE(later);
  loop_.Advance(3.0f / 60);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->Text(), "C");

  ab_->ClearAB();
  EXPECT_TRUE(ab_->abDic.empty());
  EXPECT_FALSE(ab_->mainAB);
  EXPECT_EQ(note->Text(), "hello");  // taken resources outlive their archive
}

class PoolsTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    // The prototype is an ordinary live object in the world. It serves as the key of its pool and
    // must be passed again when a copy is given back.
    prototype_ = GameObject::Create("Damage");
    ins_ = InsManager::GetInstance();
  }
  GameObject* prototype_ = nullptr;
  InsManager* ins_ = nullptr;
};

TEST_F(PoolsTest, SpareCopiesComeBackFirstInFirstOut) {
  GameObject* a = ins_->InsGameObject(prototype_, nullptr);
  GameObject* b = ins_->InsGameObject(prototype_, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetName(), "Damage(Clone)");
  ins_->DisGameObject(prototype_, a);
  ins_->DisGameObject(prototype_, b);
  EXPECT_EQ(a->transform()->GetPosition(), InsManager::DisPoint);
  EXPECT_TRUE(a->activeSelf());  // parked, never deactivated

  GameObject* parent = GameObject::Create("Hud");
  // Copy a was given back before b, so it is the first to return, now under the requested parent.
  EXPECT_EQ(ins_->InsGameObject(prototype_, parent->transform()), a);
  EXPECT_EQ(a->GetParent(), parent);
  EXPECT_EQ(a->transform()->GetPosition(), InsManager::DisPoint);  // the caller places it
  EXPECT_EQ(ins_->InsGameObject(prototype_, nullptr), b);
  // Both spares are out again, so the pool is empty and a new copy has to be made.
  GameObject* fresh = ins_->InsGameObject(prototype_, nullptr);
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
}

TEST_F(PoolsTest, GivingBackTwiceLogsOnceAndChangesNothing) {
  GameObject* a = ins_->InsGameObject(prototype_, nullptr);
  ins_->DisGameObject(prototype_, a);
  engine::LogCapture log;
  ins_->DisGameObject(prototype_, a);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].text.starts_with("物体已经处于不激活状态Damage(Clone)|" +
                                              std::to_string(a->GetInstanceID()) + "|"))
      << log.Lines()[0].text;
  // A second entry for the same copy would let two later callers receive one object.
  EXPECT_EQ(InsManager::PoolIns().at(prototype_).lnActives.size(), 1u);
}

TEST_F(PoolsTest, DestroyedCopiesAreNeverHandedOut) {
  GameObject* a = ins_->InsGameObject(prototype_, nullptr);
  GameObject* b = ins_->InsGameObject(prototype_, nullptr);
  ins_->DisGameObject(prototype_, a);
  ins_->DisGameObject(prototype_, b);
  engine::Destroy(a);  // requested: not handed out even before it is gone
  // Copy a is first in line but marked for destruction, so it is skipped and b is returned.
  EXPECT_EQ(ins_->InsGameObject(prototype_, nullptr), b);
  ins_->DisGameObject(prototype_, b);
  engine::DestroyImmediate(b);
  // The pool's remaining entries are dead by now, so the request must fall through to a new copy
  // instead of returning null or a destroyed object.
  GameObject* next = ins_->InsGameObject(prototype_, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->IsAlive());
  EXPECT_EQ(next->GetName(), "Damage(Clone)");
}

TEST_F(PoolsTest, ASceneChangeDropsThePoolsOfItsTemplates) {
  assets_.Write("Scenes/BuildSettings.json", R"({"scenes": ["Scenes/Empty"]})");
  assets_.Write("Scenes/Empty.json", R"({"objects": []})");
  GameObject* a = ins_->InsGameObject(prototype_, nullptr);
  ins_->DisGameObject(prototype_, a);
  // A Ref turns false once its object is destroyed, so it can be tested afterwards where the raw
  // pointer a could not.
  engine::Ref<GameObject> spare = a;
  engine::SceneManager::LoadScene(0);
  // The scene requested by LoadScene is in place after this frame, and the old scene's objects,
  // the prototype and its spare among them, are gone.
  loop_.RunFrame(1.0f / 60);
  EXPECT_FALSE(spare);
  GameObject* other = GameObject::Create("Other");
  ins_->InsGameObject(other, nullptr);
  EXPECT_EQ(InsManager::PoolIns().size(), 1u);  // the destroyed template's pool is gone
  EXPECT_TRUE(torchfall::InsManager::PoolIns().contains(other));
}

TEST_F(PoolsTest, ClearDestroysSpareCopies) {
  GameObject* a = ins_->InsGameObject(prototype_, nullptr);
  ins_->DisGameObject(prototype_, a);
  engine::Ref<GameObject> spare = a;
  ins_->Clear();
  // The spare is checked after a full frame, when the destruction asked for by Clear has been
  // carried out.
  loop_.RunFrame(1.0f / 60);
  EXPECT_FALSE(spare);
  EXPECT_TRUE(torchfall::InsManager::PoolIns().empty());
}

}  // namespace
