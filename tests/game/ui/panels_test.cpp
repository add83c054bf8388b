/*
 * Exercises the UI manager, the panel base class and scene loading against a temporary copy of the
 * game's assets with a few extra panels written as JSON. The fixture fills that folder, points the
 * asset root at it, registers a counting panel class the JSON can name, and deletes the folder
 * afterwards. A shown panel is loaded by name, placed on a canvas layer, cached under that name
 * and started, after which its show and hide sequences can be replayed. Counters sit inside those
 * sequences, so tests step the frame loop before reading them.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/text/font.h"
#include "engine/time/frame_loop.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/core/mono_mgr.h"
#include "game/core/res_mgr.h"
#include "game/core/scene_load_manager.h"
#include "game/ui/effects/ui_effect_base.h"
#include "game/ui/scene_load_view.h"
#include "game/ui/ui_manager.h"

using namespace torchfall;

namespace {

namespace fs = std::filesystem;

// A panel that counts its show and hide replays and the clicks that reach it.
class CountingPanel : public BasePanel {
  ENGINE_COMPONENT(CountingPanel)

 public:
  CountingPanel() = default;
  // Raised by a callback inside the sequence, so it counts plays of the sequence, not calls to the
  // method that builds it.
  int shows = 0;
  int hides = 0;
  // Button names in order of arrival, including those of buttons inside a nested panel.
  std::vector<std::string> clicks;

  // Adds steps to a sequence that must already exist. The callback goes in ahead of anything the
  // base class appends, so it fires at the start of each play.
  void OnShowTweenAct() override {
    TweenShowAct->AppendCallback([this] { ++shows; });
    BasePanel::OnShowTweenAct();
  }
  void OnHideTweenAct() override {
    TweenHideAct->AppendCallback([this] { ++hides; });
    BasePanel::OnHideTweenAct();
  }
  using BasePanel::GetControl;

 protected:
  void OnClick(const std::string& btnName) override { clicks.push_back(btnName); }
};

// An effect that adds a counted step to the show sequence of the panel it is applied to.
class CountingEffect : public UIEffectBase {
 public:
  float step = 0.1f;  // stands for an effect's authored settings
  // Counts calls to OnAwake, which tells an effect that was started with its panel from one that
  // only sits in a template.
  int applied = 0;
  int shows = 0;
  // The panel's show sequence must exist by now. The interval goes in before the callback, so the
  // count rises only after step seconds of a play.
  void OnAwake(BasePanel* panel) override {
    basePanel = panel;
    ++applied;
    panel->TweenShowAct->AppendInterval(step);
    // The callback keeps a pointer to this effect, so the effect has to live as long as the
    // sequence can play.
    panel->TweenShowAct->AppendCallback([this] { ++shows; });
  }
  // The copy has to be made here, where the full type is known, or step would be lost. The
  // counters are copied too, so a clone starts at 0 only if its source was never applied.
  [[nodiscard]] std::unique_ptr<UIEffectBase> Clone() const override {
    return std::make_unique<CountingEffect>(*this);
  }
};

// The game's assets plus a few panels made for these tests, in a fresh folder.
fs::path MakeAssetRoot() {
  const char* source = std::getenv("TORCHFALL_SOURCE_DIR");
  // The process id keeps test programs running side by side out of each other's folders. Tests
  // within one process reuse the name one after another.
  fs::path root = fs::temp_directory_path() / ("torchfall-panels-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same id may have left; a missing folder is no error here.
  fs::remove_all(root);
  fs::create_directories(root);
  for (const char* part : {"UI", "Sprite", "Scenes", "Audio"}) {
    fs::copy(fs::path(source) / "assets" / part, root / part, fs::copy_options::recursive);
  }
  fs::copy(fs::path(source) / "assets" / "SceneLoadView.json", root / "SceneLoadView.json");
  const auto write = [&root](const std::string& name, const std::string& json) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test can load it.
    std::ofstream(root / (name + ".json")) << json;
  };
  // Spliced into every object below. It has no commas around it, so the neighbouring pieces must
  // supply them.
  const std::string rect = R"("transform": { "type": "RectTransform", "sizeDelta": [100, 100] })";
  write("PauseView",
        R"({ "name": "PauseView", )" + rect + R"(, "components": [ { "type": "CountingPanel" } ] })");
  // Effects are listed by the path of their asset: an empty list loads, an effect written in
  // place of its path is refused.
  write("NoEffects", R"({ "name": "NoEffects", )" + rect +
                         R"(, "components": [ { "type": "BasePanel", "UIEffect": [] } ] })");
  write("WithEffect",
        R"({ "name": "WithEffect", )" + rect +
            R"(, "components": [ { "type": "BasePanel", "UIEffect": [ { "ShowTime": 0.3 } ] } ] })");
  // A plain panel with something to see: a faded backdrop and an icon.
  write("PlainPanel", R"({ "name": "PlainPanel", )" + rect + R"(,
    "components": [ { "type": "CanvasGroup", "alpha": 0.8 }, { "type": "UiImage", "color": "#20304080" },
                    { "type": "BasePanel" } ],
    "children": [ { "name": "Icon", )" +
                          rect + R"(, "components": [ { "type": "UiImage" } ] } ] })");
  // Two children named "Shared": a button with an image, and an image; a nested panel inside.
  write("Nested", R"({ "name": "Nested", )" + rect + R"(, "components": [ { "type": "CountingPanel" } ],
    "children": [
      { "name": "Shared", )" +
                      rect + R"(, "components": [ { "type": "UiImage" }, { "type": "Button" } ] },
      { "name": "Shared", )" +
                      rect + R"(, "components": [ { "type": "UiImage" } ] },
      { "name": "Inner", )" +
                      rect + R"(, "components": [ { "type": "CountingPanel" } ],
        "children": [ { "name": "Go", )" +
                      rect + R"(, "components": [ { "type": "UiImage" }, { "type": "Button" } ] } ] }
    ] })");
  return root;
}

class PanelTest : public ::testing::Test {
 protected:
  PanelTest() {
    platform_service.Attach(&platform);
    engine::Paths::SetAssetRoot(asset_root);
  }
  // A test may rewrite files in the folder, as the one with the broken scene does, so the whole
  // folder goes and the next test gets a new copy.
  ~PanelTest() override { fs::remove_all(asset_root); }

  // Declared first, so the folder is complete before the game and the world are built and the
  // constructor body can point the asset root at it.
  fs::path asset_root = MakeAssetRoot();
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  // Adds the test's own panel class to the registry, so that the JSON files can ask for a
  // component of type "CountingPanel".
  app::GameInstallation game{[](engine::ComponentRegistry& registry) { registry.Add<CountingPanel>(); }};
  engine::World world;  // a new game: a new UI manager and update hub
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
  engine::PlatformService& platform_service = world.Service<engine::PlatformService>();
};

TEST_F(PanelTest, TheCanvasHasItsFourLayersInDrawOrder) {
  UIManager* ui = UIManager::GetInstance();
  ASSERT_TRUE(ui->canvas);
  const char* names[] = {"Bot", "Mid", "Top", "System"};
  const E_UI_Layer layers[] = {E_UI_Layer::Bot, E_UI_Layer::Mid, E_UI_Layer::Top, E_UI_Layer::System};
  for (int i = 0; i < 4; ++i) {
    engine::Transform* layer = ui->GetLayerFather(layers[i]);
    ASSERT_NE(layer, nullptr) << names[i];
    EXPECT_EQ(layer->gameObject()->GetName(), names[i]);
    EXPECT_EQ(layer->GetSiblingIndex(), i) << "later layers draw over earlier ones";
  }
  // No layer belongs to Null or to a number outside the enum. ShowPanel still tells the two apart:
  // Null leaves the panel without a parent, and an unknown number falls back to Bot.
  EXPECT_EQ(ui->GetLayerFather(E_UI_Layer::Null), nullptr);
  EXPECT_EQ(ui->GetLayerFather(static_cast<E_UI_Layer>(9)), nullptr);
  EXPECT_NE(engine::GameObject::Find("EventSystem"), nullptr);
}

TEST_F(PanelTest, ShowingTwiceReturnsTheSamePanelAndReplaysItsShowSequence) {
  UIManager* ui = UIManager::GetInstance();
  auto* first = ui->ShowPanel<CountingPanel>("PauseView", E_UI_Layer::Top);
  ASSERT_NE(first, nullptr);
  // The count changes only when the sequence reaches its callback, so frames have to pass first.
  loop.Advance(0.1f);
  EXPECT_EQ(first->shows, 1);
  auto* second = ui->ShowPanel<CountingPanel>("PauseView", E_UI_Layer::Top);
  loop.Advance(0.1f);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->shows, 2);
  EXPECT_EQ(ui->GetLayerFather(E_UI_Layer::Top)->ChildCount(), 1) << "no second copy";
  EXPECT_EQ(ui->GetPanel<CountingPanel>("PauseView"), first);
  // The cache is keyed by the resource name alone, so a request for another class meets the cached
  // CountingPanel and gets null.
  EXPECT_EQ(ui->ShowPanel<SceneLoadView>("PauseView", E_UI_Layer::Top), nullptr)
      << "cached, but another kind";
}

TEST_F(PanelTest, HideThenShowGivesANewPanelWhileTheOldOneFadesOut) {
  UIManager* ui = UIManager::GetInstance();
  // A Ref, because this panel is destroyed during the test and must then read as false.
  engine::Ref<CountingPanel> old_panel = ui->ShowPanel<CountingPanel>("PauseView", E_UI_Layer::Top);
  loop.Advance(0.1f);
  // The name leaves the cache at once while the object lives on for 0.5 s, so the next show finds
  // nothing cached and loads a new panel.
  ui->HidePanel("PauseView", 0.5f);
  auto* fresh = ui->ShowPanel<CountingPanel>("PauseView", E_UI_Layer::Top);
  EXPECT_NE(fresh, old_panel.Get());
  loop.Advance(0.3f);
  ASSERT_TRUE(old_panel) << "still fading";
  EXPECT_EQ(old_panel->hides, 1);
  // 0.6 s have now passed since the hide, beyond its 0.5 s delay; the check before came at 0.3 s.
  loop.Advance(0.3f);
  EXPECT_FALSE(old_panel) << "destroyed after the delay";
  // The late destruction of the old panel must not clear the name, which belongs to the new panel
  // by now.
  EXPECT_EQ(ui->GetPanel<CountingPanel>("PauseView"), fresh);
  ui->HidePanel("NotCached", 1);  // nothing happens
}

TEST_F(PanelTest, ControlsAreRegisteredByObjectNameAndClicksReachEveryEnclosingPanel) {
  UIManager* ui = UIManager::GetInstance();
  auto* outer = ui->ShowPanel<CountingPanel>("Nested", E_UI_Layer::Mid);
  ASSERT_NE(outer, nullptr);
  const auto& shared = outer->controlDic.at("Shared");
  // Object names need not be unique. The three are the button and image of the first "Shared"
  // object and the image of the second.
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_NE(dynamic_cast<engine::Button*>(shared[0].Get()), nullptr) << "buttons come first";
  auto* button = outer->GetControl<engine::Button>("Shared");
  // GetControl gives the first control of the asked class under the name, so the second object's
  // image cannot be reached this way. A wrong class or an unknown name gives null.
  auto* image = outer->GetControl<engine::UiImage>("Shared");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->gameObject(), button->gameObject()) << "the first image is the button's own";
  EXPECT_EQ(outer->GetControl<engine::Slider>("Shared"), nullptr);
  EXPECT_EQ(outer->GetControl<engine::Button>("Nobody"), nullptr);

  auto* inner = outer->gameObject()->FindChild("Inner")->GetComponent<CountingPanel>();
  // Invoking the event stands for a press. The outer panel hears it too, because its controls
  // include those of nested panels. Only the object's name is passed on, so equal names in both
  // panels cannot be told apart there.
  inner->GetControl<engine::Button>("Go")->onClick.Invoke();
  EXPECT_EQ(inner->clicks, std::vector<std::string>{"Go"});
  EXPECT_EQ(outer->clicks, std::vector<std::string>{"Go"});
}

TEST_F(PanelTest, LayersPlaceThePanelAndNullLeavesItWithoutAParent) {
  UIManager* ui = UIManager::GetInstance();
  auto* loose = ui->ShowPanel<BasePanel>("PlainPanel", E_UI_Layer::Null);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform()->GetParent(), nullptr);
  EXPECT_EQ(loose->transform()->GetLocalPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(loose->transform()->GetLocalScale(), (engine::Vector3{1, 1, 1}));

  auto* stray = ui->ShowPanel<CountingPanel>("PauseView", static_cast<E_UI_Layer>(7));
  ASSERT_NE(stray, nullptr);
  EXPECT_EQ(stray->transform()->GetParent(), ui->GetLayerFather(E_UI_Layer::Bot)) << "out of range means bot";
  EXPECT_EQ(ui->ShowPanel<BasePanel>("NoSuchPanel", E_UI_Layer::Top), nullptr);
  // A failed load must not leave an entry behind, or later calls would find the name taken with no
  // panel under it.
  EXPECT_EQ(ui->panelDic.count("NoSuchPanel"), 0u);
}

TEST_F(PanelTest, CopiesOfOnePanelTemplateEachOwnTheirEffects) {
  std::unique_ptr<engine::GameObject> source = engine::GameObject::CreateTemplate("EffectPanel");
  auto* authored = source->AddComponent<BasePanel>();
  auto effect = std::make_unique<CountingEffect>();
  // Differs from the default of 0.1, so a clone built from scratch instead of copied would be
  // noticed.
  effect->step = 0.25f;
  // Taken before the move below empties the unique_ptr. The template then owns the effect, so this
  // pointer stays valid while source lives.
  const CountingEffect* template_effect = effect.get();
  authored->UIEffect.push_back(std::move(effect));

  engine::Transform* layer = UIManager::GetInstance()->GetLayerFather(E_UI_Layer::Mid);
  // Each copy must get a clone of the effect. With a shared one, starting the second copy would
  // redirect the first copy's effect to the wrong panel.
  auto* first = engine::Instantiate(*source, layer)->GetComponent<BasePanel>();
  auto* second = engine::Instantiate(*source, layer)->GetComponent<BasePanel>();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->UIEffect.size(), 1u) << "the copy keeps the template's effect";
  ASSERT_EQ(second->UIEffect.size(), 1u);
  auto* first_effect = dynamic_cast<CountingEffect*>(first->UIEffect[0].get());
  auto* second_effect = dynamic_cast<CountingEffect*>(second->UIEffect[0].get());
  ASSERT_TRUE(first_effect && second_effect) << "of the same kind";
  EXPECT_NE(first_effect, second_effect);
  EXPECT_NE(first_effect, template_effect);
  EXPECT_NE(second_effect, template_effect);
  EXPECT_EQ(first_effect->step, 0.25f) << "with the template's settings";
  EXPECT_EQ(second_effect->step, 0.25f);

  // Called by hand, so that both copies have applied their effects before any frame runs and the
  // counts below are exact.
  first->OnStart();
  second->OnStart();
  EXPECT_EQ(first_effect->basePanel.Get(), first);
  EXPECT_EQ(second_effect->basePanel.Get(), second) << "starting one copy leaves the other's effect alone";
  EXPECT_EQ(first_effect->applied, 1);
  EXPECT_EQ(second_effect->applied, 1);
  EXPECT_EQ(template_effect->applied, 0) << "the template's effect is never applied";

  second->ShowMe();
  // Long enough to pass the effect's 0.25 s interval, after which its callback counts.
  loop.Advance(0.3f);
  EXPECT_EQ(second_effect->shows, 1);
  EXPECT_EQ(first_effect->shows, 0) << "showing one copy plays only its own effect";
}

TEST_F(PanelTest, AnEffectWrittenInPlaceOfItsPathIsRefusedWithThePlace) {
  // Has to exist before the loads, since it can hold only what is logged during its life.
  engine::LogCapture log;
  EXPECT_NE(ResMgr::GetInstance()->Load<BasePanel>("NoEffects"), nullptr) << "an empty list is fine";
  EXPECT_EQ(ResMgr::GetInstance()->Load<BasePanel>("WithEffect"), nullptr);
  EXPECT_TRUE(log.Contains("WithEffect.json")) << fmt::format("{}", fmt::join(log.Texts(), "\n"));
  // The place is given as a path into the JSON: the first component, then the first item of its
  // UIEffect list.
  EXPECT_TRUE(log.Contains("/components/0/UIEffect/0")) << fmt::format("{}", fmt::join(log.Texts(), "\n"));
  EXPECT_TRUE(log.Contains("expected the resource path of a transition effect"));
}

// What a player could see of a panel: every object's flag and placement, every graphic's colour
// and every canvas group's alpha, in tree order.
std::string OnScreen(const engine::GameObject* root) {
  std::string seen;
  // An explicit stack replaces recursion. A parent comes before its children and the last sibling
  // before the first; the order only has to be the same from one call to the next.
  std::vector<const engine::GameObject*> stack{root};
  while (!stack.empty()) {
    const engine::GameObject* at = stack.back();
    stack.pop_back();
    const engine::Transform* placed = at->transform();
    const engine::Vector3 p = placed->GetLocalPosition();
    const engine::Vector3 k = placed->GetLocalScale();
    const engine::Vector3 r = placed->GetEulerAngles();
    // fmt writes a float with as many digits as are needed to read it back exactly, so even the
    // smallest drift makes two results differ.
    seen += fmt::format("{} {} ({} {} {}) ({} {} {}) ({} {} {})", at->GetName(), at->activeSelf(), p.x, p.y,
                        p.z, k.x, k.y, k.z, r.x, r.y, r.z);
    for (const engine::Graphic* graphic : at->GetComponents<engine::Graphic>()) {
      seen += fmt::format(" colour {} {} {} {}", graphic->color.r, graphic->color.g, graphic->color.b,
                          graphic->color.a);
    }
    if (const auto* group = at->GetComponent<engine::CanvasGroup>()) {
      seen += fmt::format(" alpha {}", group->alpha);
    }
    seen += '\n';
    for (const auto& child : at->Children()) {
      stack.push_back(child.get());
    }
  }
  return seen;
}

TEST_F(PanelTest, APanelWithNoTweensHasEmptySequences) {
  UIManager* ui = UIManager::GetInstance();
  auto* plain = ui->ShowPanel<BasePanel>("PlainPanel", E_UI_Layer::Top);
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(plain->TweenShowAct && plain->TweenHideAct) << "built by OnStart";
  EXPECT_EQ(plain->TweenShowAct->StepCount(), 0u);
  EXPECT_EQ(plain->TweenHideAct->StepCount(), 0u);
  loop.Advance(0.1f);
  const std::string before = OnScreen(plain->gameObject());
  // Other tweens may be running in this world, so later counts are compared with this figure and
  // not with 0.
  const std::size_t tweens_before = world.Service<engine::TweenRunner>().ActiveCount();
  struct Step {
    const char* name;
    void (BasePanel::*act)();
  };
  // The panel is already shown, so hiding comes first. Each action then comes round again, to
  // catch a sequence that is used up by its first play.
  for (const Step& step : {Step{"hide", &BasePanel::HideMe}, Step{"show", &BasePanel::ShowMe},
                           Step{"hide again", &BasePanel::HideMe}, Step{"show again", &BasePanel::ShowMe}}) {
    (plain->*step.act)();
    EXPECT_EQ(world.Service<engine::TweenRunner>().ActiveCount(), tweens_before)
        << step.name << ": nothing new runs";
    // 12 frames are 0.2 s. Each one is compared, because a change that is undone by the end would
    // otherwise go unseen.
    for (int frame = 0; frame < 12; ++frame) {
      loop.RunFrame(1.0f / 60);
      EXPECT_EQ(OnScreen(plain->gameObject()), before) << step.name << ", frame " << frame;
    }
    EXPECT_TRUE(plain->TweenShowAct->IsActive() && plain->TweenHideAct->IsActive())
        << step.name << ": a finished sequence stays to be replayed";
  }
}

TEST_F(PanelTest, AnAsyncShowOfAResourceWithoutThePanelClassLeavesNothingBehind) {
  UIManager* ui = UIManager::GetInstance();
  bool called = false;
  SceneLoadView* received = nullptr;
  engine::LogCapture log;
  // The resource exists but holds a CountingPanel, so loading works and the mismatch is found only
  // once a copy has been made, which then has to be removed again.
  ui->ShowPanel<SceneLoadView>("PauseView", E_UI_Layer::Top, [&](SceneLoadView* panel) {
    called = true;
    received = panel;
  });
  loop.Advance(0.2f);
  // The callback runs on failure as well, with null, so callers have to check what they receive.
  EXPECT_TRUE(called);
  EXPECT_EQ(received, nullptr);
  EXPECT_TRUE(log.Contains("UIManager: \"PauseView\" has no panel of the asked kind"));
  EXPECT_EQ(ui->GetLayerFather(E_UI_Layer::Top)->ChildCount(), 0) << "the copy is gone from the layer";
  EXPECT_EQ(engine::GameObject::Find("PauseView(Clone)"), nullptr) << "and from the scene";
  EXPECT_EQ(ui->panelDic.count("PauseView"), 0u);
}

TEST_F(PanelTest, AsyncShowHandsThePanelToTheCallbackBeforeItStarts) {
  UIManager* ui = UIManager::GetInstance();
  CountingPanel* received = nullptr;
  // Starts as true, so the test also fails if the callback never runs.
  bool had_sequences = true;
  ui->ShowPanel<CountingPanel>("PauseView", E_UI_Layer::Top, [&](CountingPanel* panel) {
    received = panel;
    // OnStart builds the sequences, so a null one shows that the callback came earlier. It can set
    // the panel up before the start, but it cannot append steps yet.
    had_sequences = panel != nullptr && panel->TweenShowAct != nullptr;
  });
  EXPECT_EQ(received, nullptr) << "arrives in a later frame";
  loop.Advance(0.2f);
  ASSERT_NE(received, nullptr);
  EXPECT_FALSE(had_sequences);
  EXPECT_EQ(ui->GetPanel<CountingPanel>("PauseView"), received);
}

TEST_F(PanelTest, AnInstantSceneLoadStillShowsTheLoadingPanelAndEndsAtOneHundredPercent) {
  // Called for its effect alone: it brings the manager and its canvas into being before the load
  // begins.
  UIManager::GetInstance();
  bool called = false;
  engine::RoutineHandle loading = MonoMgr::GetInstance()->StartCoroutine(
      SceneLoadManager::LoadAsyncScene(1, [&called] { called = true; }));
  // No frame has run yet, so the routine must have shown the panel within StartCoroutine, before
  // its first wait. The Ref is kept for later, when the cache no longer knows the panel.
  engine::Ref<SceneLoadView> view = UIManager::GetInstance()->GetPanel<SceneLoadView>("SceneLoadView");
  ASSERT_TRUE(view);
  double elapsed = 0;
  // The limit of 10 s stops a routine that never ends; the check on called then reports it.
  while (loading.IsRunning() && elapsed < 10) {
    loop.RunFrame(1.0f / 60);
    elapsed += 1.0 / 60;
  }
  EXPECT_TRUE(called);
  // 2.5 s are 150 additions of 1/60, and the small allowance covers the rounding they add up.
  EXPECT_GE(elapsed, 2.5 - 1e-6) << "0.5 s + 1.5 s + 0.5 s at the least";
  ASSERT_TRUE(view) << "destroyed only 5 s after the hide";
  EXPECT_EQ(view->GetLoadText(), "100.00%");
  // The cache lets go of the panel at the hide, while the Ref above shows that the object itself
  // is still alive.
  EXPECT_EQ(UIManager::GetInstance()->GetPanel<SceneLoadView>("SceneLoadView"), nullptr);
  loop.Advance(5.1f);
  EXPECT_FALSE(view);
}

// The new scene's first frames show through the loading panel as it fades: only its plain veil
// may be drawn then, not its bar or a faint "100.00%" over the board.
TEST_F(PanelTest, FromTheMomentTheLoadEndsTheLoadingPanelDrawsNoBarAndNoFigure) {
  // This test draws the panel's text, which takes a font, and the fixture installs none.
  const engine::Installation<engine::FontProvider> font(std::make_shared<engine::FixedFontProvider>());
  UIManager::GetInstance();
  engine::RoutineHandle loading = MonoMgr::GetInstance()->StartCoroutine(SceneLoadManager::LoadAsyncScene(1));
  const engine::Ref<SceneLoadView> view = UIManager::GetInstance()->GetPanel<SceneLoadView>("SceneLoadView");
  ASSERT_TRUE(view);
  // What the panel draws besides its veil, faded as its group fades it.
  const auto drawn_over_the_veil = [&view] {
    // A destroyed panel draws nothing, so it counts as zero instead of being followed through a
    // dead Ref.
    if (!view) {
      return std::ptrdiff_t{0};
    }
    const auto* group = view->GetComponent<engine::CanvasGroup>();
    engine::DrawList list;
    for (const engine::Graphic* graphic : view->gameObject()->GetComponentsInChildren<engine::Graphic>()) {
      // The veil is the graphic on the panel's own object; the bar and the figure are on children.
      if (graphic->gameObject() != view->gameObject()) {
        graphic->Draw(list, {engine::Canvas::Of(graphic->gameObject()), nullptr, group ? group->alpha : 1});
      }
    }
    // 0.004 lies just above 1/255, about 0.0039, so a quad with less than roughly one step of
    // 8-bit alpha counts as not drawn.
    return std::count_if(list.Quads().begin(), list.Quads().end(),
                         [](const engine::DrawQuad& quad) { return quad.tint.a > 0.004f; });
  };
  std::ptrdiff_t most_while_loading = 0;
  for (int frame = 0; frame < 600 && loading.IsRunning(); ++frame) {
    loop.RunFrame(1.0f / 60);
    // Asked again because the frame just run may have ended the load, and that frame belongs to
    // the check after the loop.
    if (loading.IsRunning()) {
      most_while_loading = std::max(most_while_loading, drawn_over_the_veil());
    }
  }
  ASSERT_FALSE(loading.IsRunning());
  // Without this, a panel that never drew anything would pass the checks for zero below.
  EXPECT_GE(most_while_loading, 3) << "the bar and its figure were drawn while loading";
  for (int frame = 0; frame < 30 && view; ++frame) {
    // Checked before the loop is stepped, so the first pass covers the very frame in which the
    // load ended.
    EXPECT_EQ(drawn_over_the_veil(), 0) << "frame " << frame << " after the load ended";
    loop.RunFrame(1.0f / 60);
  }
}

TEST_F(PanelTest, ASceneThatFailsToLoadRunsNoCallbackAndHidesTheLoadingPanel) {
  // Replaces the copied list. Scenes are numbered from 0, so Broken is scene 4, while 99 lies
  // beyond the end.
  std::ofstream(asset_root / "Scenes" / "BuildSettings.json")
      << R"({"scenes": ["Scenes/Boot", "Scenes/Title", "Scenes/Battle", "Scenes/Demo", "Scenes/Broken"]})";
  // The text stops in the middle of an object, so the file is found but cannot be parsed.
  std::ofstream(asset_root / "Scenes" / "Broken.json") << R"({"objects": [ {"name": )";
  struct Case {
    const char* name;
    int scene;
  };
  for (const Case& c : {Case{"not in the build settings", 99}, Case{"a broken scene file", 4}}) {
    engine::World run;  // each case a game of its own
    engine::FrameLoop frames(run);
    engine::HeadlessPlatform screen;
    // A new world has a platform service of its own, so the set-up of the fixture's constructor is
    // repeated for it.
    run.Service<engine::PlatformService>().Attach(&screen);
    engine::Paths::SetAssetRoot(asset_root);
    bool called = false;
    int loaded_listeners = 0;
    // Two routes are watched: listeners added to this shared action and the callback passed to the
    // load itself. Neither may run after a failure.
    SceneLoadManager::CallBackAction() += [&loaded_listeners] { ++loaded_listeners; };
    engine::LogCapture log;
    engine::RoutineHandle loading = MonoMgr::GetInstance()->StartCoroutine(
        SceneLoadManager::LoadAsyncScene(c.scene, [&called] { called = true; }));
    engine::Ref<SceneLoadView> view = UIManager::GetInstance()->GetPanel<SceneLoadView>("SceneLoadView");
    EXPECT_TRUE(view) << c.name << ": shown while it tries";
    // At most 600 frames, or 10 s, so a failure that leaves the routine waiting cannot hang the
    // test.
    for (int frame = 0; frame < 600 && loading.IsRunning(); ++frame) {
      frames.RunFrame(1.0f / 60);
    }
    frames.Advance(3.0f);  // well past the 2.5 s a good load takes
    EXPECT_FALSE(called) << c.name;
    EXPECT_EQ(loaded_listeners, 0) << c.name;
    EXPECT_TRUE(log.Contains("SceneLoadManager: scene " + std::to_string(c.scene) +
                             " failed to load; its callbacks do not run"))
        << c.name << "\n"
        << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(UIManager::GetInstance()->GetPanel<SceneLoadView>("SceneLoadView"), nullptr)
        << c.name << ": hidden";
    frames.Advance(5.1f);
    EXPECT_FALSE(view) << c.name << ": and destroyed after the hide delay";
  }
}

TEST(SceneLoadView, SliderRefreshWritesTwoDecimalsAfterItsPrefix) {
  // Only the text half: the bar is checked above through a real load.
  struct Case {
    // A fraction of one, written as a percentage: 0.123 becomes 12.30%.
    float percentage;
    // No prefix and an empty one give the same kind of result, the bare figure.
    std::optional<std::string> prefix;
    const char* expected;
  };
  const Case cases[] = {
      {0.5f, std::nullopt, "50.00%"}, {0.123f, "加载中 ", "加载中 12.30%"}, {1.0f, "", "100.00%"}};
  // Built before the world and so destroyed after it, in the same order as in the fixture.
  const app::GameInstallation game;
  engine::World world;
  for (const Case& test : cases) {
    engine::GameObject* object = engine::GameObject::Create("LoadStr");
    object->AddComponent<engine::RichTextLabel>();
    auto* view = object->AddComponent<SceneLoadView>();
    // Wired by hand, since no resource file does it here. The bar stays unset, and SliderRefresh
    // has to work with the text alone.
    view->LoadText = object->GetComponent<engine::RichTextLabel>();
    view->SliderRefresh(test.percentage, test.prefix);
    EXPECT_EQ(view->GetLoadText(), test.expected);
  }
}

}  // namespace
