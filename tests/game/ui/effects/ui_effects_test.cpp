// The transition effects as a player sees them: what a panel's show and hide sequences do to its
// pictures, texts, scale and place over time, that every panel copy keeps its effects to
// itself, and that a broken effect asset stops the panel's load with the place.

#include "game/ui/effects/ui_effects.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/font.h"
#include "engine/time/frame_loop.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/settings/player_settings.h"
#include "game/ui/base_panel.h"
#include "game/ui/effects/ui_effect_asset.h"

using namespace torchfall;

namespace {

namespace fs = std::filesystem;

// Tolerance for alphas and scales. It has to stay below the 0.01 inset of Between, or a value
// resting at the end of a step would pass as part way through it.
constexpr float kNear = 2e-3f;

// The shipped effect assets plus whatever a test writes beside them, in a fresh folder.
fs::path MakeAssetRoot() {
  // The process id keeps test processes that run side by side out of each other's folder. Tests
  // within one process get the same path, so whatever an earlier one left is removed before the
  // copy.
  fs::path root = fs::temp_directory_path() / ("torchfall-effects-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "UI");
  // The tests work on a copy, so the assets they write beside the shipped ones never land in the
  // source tree.
  fs::copy(fs::path(TORCHFALL_SOURCE_DIR) / "assets" / "UI" / "Effect", root / "UI" / "Effect",
           fs::copy_options::recursive);
  return root;
}

// Gives each test a private asset folder, a font, the game's setup, and a world with a loop to
// advance it. Members are built in the order they are declared and before the constructor body:
// the folder is filled before the body points Paths at it, and the world exists before the loop
// that refers to it.
class EffectTest : public ::testing::Test {
 protected:
  EffectTest() { engine::Paths::SetAssetRoot(asset_root); }
  ~EffectTest() override { fs::remove_all(asset_root); }

  // The path is written as a panel lists it, without the extension, which is added here. The
  // stream is a temporary, so the file is closed when the statement ends and a load right after it
  // reads the full text.
  void WriteAsset(const std::string& path, const std::string& text) const {
    fs::create_directories((asset_root / path).parent_path());
    std::ofstream(asset_root / (path + ".json"), std::ios::binary) << text;
  }

  // Loads a new effect on each call and hands it to the caller, who may edit it before giving it
  // to a panel. A failed load is reported but does not stop the test: the caller then holds null.
  std::unique_ptr<UIEffectBase> Effect(const std::string& path) {
    std::unique_ptr<UIEffectBase> effect = LoadUIEffect(engine::Resources(), path);
    EXPECT_NE(effect, nullptr) << path;
    return effect;
  }

  fs::path asset_root = MakeAssetRoot();
  engine::Installation<engine::FontProvider> font{std::make_shared<engine::FixedFontProvider>()};
  app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
};

// A panel on a layout rectangle: its own picture (alpha 1), a half-transparent icon and a label.
struct ShowPanel {
  // None of these pointers own anything. They are good until the panel's game object is destroyed,
  // which takes the icon and the label with it.
  BasePanel* panel = nullptr;
  engine::UiImage* backdrop = nullptr;
  engine::UiImage* icon = nullptr;
  engine::RichTextLabel* label = nullptr;
};

// Builds the objects but does not start the panel. A test fills UIEffect first and then calls
// OnStart itself, because that is where the show and hide sequences are built from the list.
ShowPanel MakeShowPanel() {
  ShowPanel made;
  engine::GameObject* root = engine::GameObject::Create("Panel");
  root->ReplaceTransform<engine::RectTransform>();
  made.backdrop = root->AddComponent<engine::UiImage>();
  engine::GameObject* icon = engine::GameObject::Create("Icon", root);
  icon->ReplaceTransform<engine::RectTransform>();
  made.icon = icon->AddComponent<engine::UiImage>();
  // An alpha other than 1 tells a fade that scales each picture's own alpha from one that drives
  // every picture to 1: the icon has to come back to 0.5.
  made.icon->color.a = 0.5f;
  engine::GameObject* label = engine::GameObject::Create("Label", root);
  label->ReplaceTransform<engine::RectTransform>();
  made.label = label->AddComponent<engine::RichTextLabel>();
  made.label->SetText("攻击");
  made.panel = root->AddComponent<BasePanel>();
  return made;
}

// A value a player could see, or the range it lies in part way through a step.
struct Seen {
  float low;
  float high;
};
constexpr Seen Is(float value) { return {value, value}; }
// Pulls both ends in so that a value which has not moved, or has already arrived, does not count
// as part way. Between(0.8, 1) is 0.81 to 0.99, and Within stretches that to 0.808 to 0.992, so a
// scale still at 0.8 or already at 1 fails.
constexpr Seen Between(float low, float high) { return {low + 0.01f, high - 0.01f}; }

struct Checkpoint {
  float at;  // seconds since ShowMe (or HideMe)
  Seen backdrop;
  Seen icon;  // half as opaque as the backdrop
  Seen label;
  Seen scale;
};

bool Within(float value, Seen seen) { return value >= seen.low - kNear && value <= seen.high + kNear; }

TEST_F(EffectTest, ShowAndHidePlayTheFadeAndTheScaleJoinedAppendedOrDelayed) {
  struct Case {
    const char* name;
    // Changes the freshly loaded effects before the panel gets them, so the sequences built in
    // OnStart already have the change in them.
    std::function<void(TransparencyEffect&, ScaleExEffect&)> edit;
    // Expected length of the whole show sequence, delays included: a 0.3 s fade joined by a 0.3 s
    // scale that waits 0.2 s takes 0.2 + 0.3 = 0.5 s.
    float show_seconds;
    // Times must rise from point to point, since the loop is advanced by the difference between
    // neighbours.
    std::vector<Checkpoint> show;
    std::vector<Checkpoint> hide;  // after the show
  };
  const Seen fading = Between(0, 1);
  const Seen icon_fading = Between(0, 0.5f);
  const Seen resizing = Between(0.8f, 1);
  // The times are picked to separate the steps. With the scale 0.2 s late, 0.1 s lies in the fade
  // alone, and 0.31 s lies just after the fade's end at 0.3 s but inside the scale's 0.2 to 0.5 s.
  // The label is expected at 0 or 1 and never between: it switches when the fade's own step
  // begins, so with a late fade it is still 1 at 0.1 s of the hide and 0 at 0.31 s.
  const std::vector<Case> cases = {
      {"both joined: fade and scale together in 0.3 s, the label at once",
       [](TransparencyEffect&, ScaleExEffect&) {},
       0.3f,
       {{0.1f, fading, icon_fading, Is(1), resizing}, {0.3f, Is(1), Is(0.5f), Is(1), Is(1)}},
       {{0.1f, fading, icon_fading, Is(0), resizing}, {0.3f, Is(0), Is(0), Is(0), Is(0.8f)}}},
      {"scale appended: it starts when the fade ends, 0.6 s in all",
       [](TransparencyEffect&, ScaleExEffect& scale) { scale.IsJoin = false; },
       0.6f,
       {{0.15f, fading, icon_fading, Is(1), Is(1)},
        {0.45f, Is(1), Is(0.5f), Is(1), resizing},
        {0.6f, Is(1), Is(0.5f), Is(1), Is(1)}},
       {{0.15f, fading, icon_fading, Is(0), Is(1)},
        {0.45f, Is(0), Is(0), Is(0), resizing},
        {0.6f, Is(0), Is(0), Is(0), Is(0.8f)}}},
      {"joined scale waits 0.2 s: only its own step is late",
       [](TransparencyEffect&, ScaleExEffect& scale) { scale.YieldTime = 0.2f; },
       0.5f,
       {{0.1f, fading, icon_fading, Is(1), Is(1)},
        {0.31f, Is(1), Is(0.5f), Is(1), resizing},
        {0.5f, Is(1), Is(0.5f), Is(1), Is(1)}},
       {{0.1f, fading, icon_fading, Is(0), Is(1)},
        {0.31f, Is(0), Is(0), Is(0), resizing},
        {0.5f, Is(0), Is(0), Is(0), Is(0.8f)}}},
      {"joined fade waits 0.2 s: the scale runs at once, the label waits too",
       [](TransparencyEffect& fade, ScaleExEffect&) { fade.YieldTime = 0.2f; },
       0.5f,
       {{0.1f, Is(1), Is(0.5f), Is(1), resizing},
        {0.31f, fading, icon_fading, Is(1), Is(1)},
        {0.5f, Is(1), Is(0.5f), Is(1), Is(1)}},
       {{0.1f, Is(1), Is(0.5f), Is(1), resizing},
        {0.31f, fading, icon_fading, Is(0), Is(0.8f)},
        {0.5f, Is(0), Is(0), Is(0), Is(0.8f)}}},
  };

  for (const Case& c : cases) {
    ShowPanel shown = MakeShowPanel();
    std::unique_ptr<UIEffectBase> fade = Effect("UI/Effect/FadeShowHide");
    std::unique_ptr<UIEffectBase> scale = Effect("UI/Effect/ScaleShowHide");
    // The fields a case edits belong to the concrete effects, so the base pointers are cast. The
    // assertion stops the test before a failed cast would be dereferenced.
    auto* typed_fade = dynamic_cast<TransparencyEffect*>(fade.get());
    auto* typed_scale = dynamic_cast<ScaleExEffect*>(scale.get());
    ASSERT_TRUE(typed_fade && typed_scale) << "the shipped assets are a fade and a scale";
    c.edit(*typed_fade, *typed_scale);
    shown.panel->UIEffect.push_back(std::move(fade));
    shown.panel->UIEffect.push_back(std::move(scale));
    shown.panel->OnStart();
    EXPECT_NEAR(shown.panel->TweenShowAct->Duration(), c.show_seconds, 1e-4f) << c.name;

    // Starts one sequence and samples the panel at each checkpoint. The act is passed as a member
    // pointer so that shows and hides go through the same checks.
    const auto play = [&](const std::string& what, void (BasePanel::*act)(),
                          const std::vector<Checkpoint>& points, float settle) {
      (shown.panel->*act)();
      float elapsed = 0;
      for (const Checkpoint& point : points) {
        // Checkpoints count from the start of the act while Advance takes a step, so only the
        // remainder is passed: for points at 0.1 and 0.3 s the loop moves 0.1 s and then 0.2 s.
        loop.Advance(point.at - elapsed);
        elapsed = point.at;
        const std::string where = fmt::format("{}, {} at {} s", c.name, what, point.at);
        EXPECT_TRUE(Within(shown.backdrop->color.a, point.backdrop))
            << where << ": backdrop alpha " << shown.backdrop->color.a;
        EXPECT_TRUE(Within(shown.icon->color.a, point.icon))
            << where << ": icon alpha " << shown.icon->color.a;
        EXPECT_TRUE(Within(shown.label->color.a, point.label))
            << where << ": label alpha " << shown.label->color.a;
        const engine::Vector3 scaled = shown.panel->transform()->GetLocalScale();
        EXPECT_TRUE(Within(scaled.x, point.scale) && Within(scaled.y, point.scale))
            << where << ": scale " << scaled.x << " " << scaled.y;
        EXPECT_EQ(scaled.z, 1) << where << ": a flat panel keeps its depth scale";
      }
      // Runs past the last checkpoint so that the next act starts on a panel whose sequence has
      // finished.
      loop.Advance(settle);
    };
    // The order matters, since the hide's checkpoints start from a fully shown panel. The second
    // show reuses the first one's checkpoints, so a show may not depend on what the hide left:
    // with the late fade the backdrop must read 1 at 0.1 s both times, although the hide ended
    // with it at 0.
    play("show", &BasePanel::ShowMe, c.show, 0.1f);
    play("hide", &BasePanel::HideMe, c.hide, 0.1f);
    play("show again", &BasePanel::ShowMe, c.show, 0.1f);
    engine::DestroyImmediate(shown.panel->gameObject());
  }
}

TEST_F(EffectTest, TheAnimationSpeedScalesEveryStepOfAShowAndAHide) {
  struct Case {
    const char* name;
    AnimationSpeed speed;
    float seconds;  // the shipped fade and scale, joined, with the scale 0.2 s late
  };
  // The delay has to shrink along with the steps. At 2x, 0.2 + 0.3 s becomes 0.1 + 0.15 = 0.25 s;
  // if only the steps were scaled, the sequence would last 0.2 + 0.15 = 0.35 s.
  const std::vector<Case> cases = {
      {"1x", AnimationSpeed::Normal, 0.5f},
      {"2x", AnimationSpeed::Double, 0.25f},
      {"instant", AnimationSpeed::Instant, 0.0f},
  };
  for (const Case& c : cases) {
    // Set before OnStart, because the lengths checked below are those of the sequences built
    // there.
    TweenQueueMgr::GetQueueData().ActionSpeed = ActionSpeedOf(c.speed);
    ShowPanel shown = MakeShowPanel();
    std::unique_ptr<UIEffectBase> fade = Effect("UI/Effect/FadeShowHide");
    std::unique_ptr<UIEffectBase> scale = Effect("UI/Effect/ScaleShowHide");
    ASSERT_NE(dynamic_cast<ScaleExEffect*>(scale.get()), nullptr);
    dynamic_cast<ScaleExEffect&>(*scale).YieldTime = 0.2f;
    shown.panel->UIEffect.push_back(std::move(fade));
    shown.panel->UIEffect.push_back(std::move(scale));
    shown.panel->OnStart();
    EXPECT_NEAR(shown.panel->TweenShowAct->Duration(), c.seconds, 1e-4f) << c.name;
    EXPECT_NEAR(shown.panel->TweenHideAct->Duration(), c.seconds, 1e-4f) << c.name;
    shown.panel->HideMe();
    // One frame more than the expected length. The instant case has a length of 0 and still needs
    // a frame to pass before its end values are looked at.
    loop.Advance(c.seconds + 1.0f / 60);
    EXPECT_NEAR(shown.backdrop->color.a, 0, kNear) << c.name << ": hidden when its time is up";
    EXPECT_NEAR(shown.panel->transform()->GetLocalScale().x, 0.8f, kNear) << c.name;
    engine::DestroyImmediate(shown.panel->gameObject());
  }
  // The speed is reached through TweenQueueMgr and not through the fixture, so it is put back
  // here; otherwise the last case's instant speed would be left set.
  TweenQueueMgr::GetQueueData().ActionSpeed = 1;
}

// A page is often switched off when its sequences are built (the title's tips and settings
// pages are) and switched on when it opens. Its fade must drive the pictures it shows then; a
// fade built of the active graphics only would hold none, and the page would never leave the
// screen. What is switched off inside the page stays out of the fade, as on an active page.
TEST_F(EffectTest, AFadeBuiltOnAPanelThatIsSwitchedOffStillFadesItOnceItIsOn) {
  struct Case {
    const char* name;
    bool parent_off;  // the panel's parent is off instead of the panel itself
  };
  const std::vector<Case> cases = {
      {"the panel itself switched off", false},
      {"the panel's parent switched off", true},
  };
  for (const Case& c : cases) {
    engine::GameObject* holder = engine::GameObject::Create("Canvas");
    ShowPanel shown = MakeShowPanel();
    shown.panel->transform()->SetParent(holder->transform(), false);
    // The spare child is switched off by itself, so it stays off when the panel or its parent is
    // switched on again. Its alpha of 0.7 matches neither the shown nor the hidden value of the
    // other pictures, so a fade that touched it would be noticed.
    engine::GameObject* hidden_child = engine::GameObject::Create("Spare", shown.panel->gameObject());
    auto* spare = hidden_child->AddComponent<engine::UiImage>();
    spare->color.a = 0.7f;
    hidden_child->SetActive(false);
    // The panel is inactive in the scene either way, but only in one case is its own switch off.
    // Testing just one of them would miss a fade that looks at the wrong switch.
    engine::GameObject* off = c.parent_off ? holder : shown.panel->gameObject();
    // The order is the point of the test: off before OnStart, so that the fade collects its
    // graphics while nothing is active, and on again before ShowMe.
    off->SetActive(false);
    shown.panel->UIEffect.push_back(Effect("UI/Effect/FadeShowHide"));
    shown.panel->OnStart();
    off->SetActive(true);

    shown.panel->ShowMe();
    loop.Advance(0.1f);
    EXPECT_TRUE(Within(shown.backdrop->color.a, Between(0, 1)))
        << c.name << ": fading in at 0.1 s, " << shown.backdrop->color.a;
    // Brings the show to 0.4 s, past the end of the 0.3 s fade.
    loop.Advance(0.3f);
    EXPECT_NEAR(shown.backdrop->color.a, 1, kNear) << c.name << ": shown";
    EXPECT_NEAR(shown.icon->color.a, 0.5f, kNear) << c.name << ": shown at its own alpha";

    shown.panel->HideMe();
    loop.Advance(0.1f);
    EXPECT_TRUE(Within(shown.backdrop->color.a, Between(0, 1))) << c.name << ": fading out at 0.1 s";
    loop.Advance(0.3f);
    EXPECT_NEAR(shown.backdrop->color.a, 0, kNear) << c.name << ": the backdrop has left the screen";
    EXPECT_NEAR(shown.icon->color.a, 0, kNear) << c.name << ": the icon has left the screen";
    EXPECT_NEAR(shown.label->color.a, 0, kNear) << c.name << ": the label has left the screen";
    EXPECT_NEAR(spare->color.a, 0.7f, kNear) << c.name << ": a child switched off is not the fade's";
    // The panel was moved under the holder, so destroying the holder removes both.
    engine::DestroyImmediate(holder);
  }
}

TEST_F(EffectTest, MovesFollowTheMoveTypeAndWhetherThePanelHasALayoutRectangle) {
  struct Case {
    const char* name;
    bool rect;
    MoveExEffect::MoveType type;
    engine::Vector3 end_local;  // where the show leaves the panel, in its parent
  };
  // The parent sits at (100, 0) and the panel at (10, 0) in it; the show moves from 50 below
  // the given point to it.
  const std::vector<Case> cases = {
      {"layout rectangle, offsets: local moves offset from the world position",
       true,
       MoveExEffect::MoveType::基于原点加减,
       {110, 0, 0}},
      {"plain transform, offsets: world moves offset from the local position",
       false,
       MoveExEffect::MoveType::基于原点加减,
       {-90, 0, 0}},
      {"layout rectangle, values: local positions as given",
       true,
       MoveExEffect::MoveType::基于数值,
       {0, 0, 0}},
      {"plain transform, values: world positions as given",
       false,
       MoveExEffect::MoveType::基于数值,
       {-100, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    engine::GameObject* object = engine::GameObject::Create("Panel", parent);
    // The transform is replaced before the position is set and before OnStart, after which the
    // effect's isRect must tell which kind the panel has.
    if (c.rect) {
      object->ReplaceTransform<engine::RectTransform>();
    }
    object->transform()->SetLocalPosition({10, 0, 0});
    auto* panel = object->AddComponent<BasePanel>();
    auto move = std::make_unique<MoveExEffect>();
    move->l_MoveType = c.type;
    move->ShowStartPos = {0, -50, 0};
    move->ShowEndPos = {0, 0, 0};
    move->ShowTime = 0.2f;
    move->HideStartPos = {0, 0, 0};
    move->HideEndPos = {0, -50, 0};
    move->HideTime = 0.2f;
    // Kept for the isRect check, since the panel's list takes over the unique pointer on the next
    // line. It stays valid as long as the panel holds the effect.
    const MoveExEffect* effect = move.get();
    panel->UIEffect.push_back(std::move(move));
    panel->OnStart();
    EXPECT_EQ(effect->isRect, c.rect) << c.name;
    panel->ShowMe();
    loop.Advance(0.05f);
    const engine::Vector3 part_way = object->transform()->GetLocalPosition();
    EXPECT_NEAR(part_way.x, c.end_local.x, 1e-3f) << c.name;
    // After 0.05 of 0.2 s the panel must have left its start 50 below and still be more than 1
    // below its end, which rules out a jump to either.
    EXPECT_TRUE(part_way.y < c.end_local.y - 1 && part_way.y > c.end_local.y - 50)
        << c.name << ": part way up, at " << part_way.y;
    loop.Advance(0.2f);
    const engine::Vector3 end = object->transform()->GetLocalPosition();
    EXPECT_NEAR(end.x, c.end_local.x, 1e-3f) << c.name;
    EXPECT_NEAR(end.y, c.end_local.y, 1e-3f) << c.name;
    panel->HideMe();
    loop.Advance(0.25f);
    EXPECT_NEAR(object->transform()->GetLocalPosition().y, c.end_local.y - 50, 1e-3f) << c.name << ": hidden";
    engine::DestroyImmediate(parent);
  }
}

TEST_F(EffectTest, AMoveTypeNoMemberHasAddsNothing) {
  engine::GameObject* object = engine::GameObject::Create("Panel");
  auto* panel = object->AddComponent<BasePanel>();
  auto move = std::make_unique<MoveExEffect>();
  // An asset file cannot carry this value, since loading one with l_MoveType 2 fails, so it is
  // cast in code. The end position and the show time are set, so an empty show sequence can only
  // come from the move type.
  move->l_MoveType = static_cast<MoveExEffect::MoveType>(2);
  move->ShowEndPos = {0, 100, 0};
  move->ShowTime = 0.2f;
  panel->UIEffect.push_back(std::move(move));
  panel->OnStart();
  EXPECT_EQ(panel->TweenShowAct->StepCount(), 0u);
  EXPECT_EQ(panel->TweenHideAct->StepCount(), 0u);
}

// Copies of a panel made from one template, and another panel listing the same assets, each
// play their own effects: an effect shared between them would record the last panel started
// and move or fade that one for all of them.
TEST_F(EffectTest, EveryPanelCopyKeepsItsOwnStateOfASharedEffectAsset) {
  // Written before the templates are parsed, because parsing a panel loads the effects it lists.
  WriteAsset("UI/Effect/RiseShowHide", R"({ "type": "MoveExEffect", "l_MoveType": 0,
      "ShowStartPos": [0, -40, 0], "ShowEndPos": [0, 0, 0], "ShowTime": 0.3,
      "HideStartPos": [0, 0, 0], "HideEndPos": [0, -40, 0], "HideTime": 0.3 })");
  const std::string effects = R"("UIEffect": ["UI/Effect/FadeShowHide", "UI/Effect/ScaleShowHide",
                                               "UI/Effect/RiseShowHide"])";
  const engine::TemplatePtr rect_panel = engine::Resources().ParseTemplate(
      R"({ "name": "RectPanel", "transform": { "type": "RectTransform" },
           "components": [ { "type": "UiImage" }, { "type": "BasePanel", )" +
          effects + " } ] }",
      "RectPanel.json", "RectPanel");
  const engine::TemplatePtr plain_panel = engine::Resources().ParseTemplate(
      R"({ "name": "PlainPanel", "components": [ { "type": "UiImage" }, { "type": "BasePanel", )" + effects +
          " } ] }",
      "PlainPanel.json", "PlainPanel");
  ASSERT_TRUE(rect_panel && plain_panel);

  struct Copy {
    const char* name;
    BasePanel* panel;
    bool rect;
  };
  // Two copies of one template and a panel of another template cover both ways an effect could be
  // shared. The last one has a plain transform, so a shared move effect would end up with isRect
  // false and fail the check on the first two.
  const std::vector<Copy> copies = {
      {"first copy", engine::Instantiate(*rect_panel)->GetComponent<BasePanel>(), true},
      {"second copy", engine::Instantiate(*rect_panel)->GetComponent<BasePanel>(), true},
      {"other panel", engine::Instantiate(*plain_panel)->GetComponent<BasePanel>(), false},
  };
  // The component inside the template itself, from which the copies are made. It is never started.
  const BasePanel* authored = rect_panel->GetComponent<BasePanel>();
  for (const Copy& copy : copies) {
    ASSERT_NE(copy.panel, nullptr) << copy.name;
    ASSERT_EQ(copy.panel->UIEffect.size(), authored->UIEffect.size()) << copy.name;
    // All copies are started before anything is checked, so that a later start gets its chance to
    // overwrite the state of an earlier one.
    copy.panel->OnStart();
  }
  for (const Copy& copy : copies) {
    for (std::size_t i = 0; i < copy.panel->UIEffect.size(); ++i) {
      const UIEffectBase* effect = copy.panel->UIEffect[i].get();
      EXPECT_EQ(effect->basePanel.Get(), copy.panel) << copy.name << ", effect " << i;
      EXPECT_NE(effect, authored->UIEffect[i].get()) << copy.name << ", effect " << i;
      for (const Copy& other : copies) {
        if (other.panel != copy.panel) {
          EXPECT_NE(effect, other.panel->UIEffect[i].get()) << copy.name << " and " << other.name;
        }
      }
    }
    // The rise is the third path in the list, hence index 2.
    const auto* rise = dynamic_cast<const MoveExEffect*>(copy.panel->UIEffect[2].get());
    ASSERT_NE(rise, nullptr) << copy.name;
    EXPECT_EQ(rise->isRect, copy.rect) << copy.name;
  }
  EXPECT_FALSE(authored->UIEffect[0]->basePanel) << "the template's own effect is never applied";

  // The middle copy is shown. It is neither the first nor the last one started, so an effect bound
  // to either of those would move the wrong panel.
  copies[1].panel->ShowMe();
  loop.Advance(0.1f);
  for (const Copy& copy : copies) {
    const bool shown = copy.panel == copies[1].panel;
    const float alpha = copy.panel->GetComponent<engine::UiImage>()->color.a;
    const engine::Vector3 scale = copy.panel->transform()->GetLocalScale();
    const engine::Vector3 place = copy.panel->transform()->GetLocalPosition();
    // Comparing with shown checks both directions: 0.1 s into the 0.3 s steps the shown copy must
    // be part way, and the others must not be. Those keep alpha 1, scale 1 and height 0, which
    // fall outside all three ranges.
    EXPECT_EQ(alpha > 0.01f && alpha < 0.99f, shown) << copy.name << ": alpha " << alpha;
    EXPECT_EQ(scale.x > 0.81f && scale.x < 0.99f, shown) << copy.name << ": scale " << scale.x;
    EXPECT_EQ(place.y < -1, shown) << copy.name << ": height " << place.y;
  }
}

TEST_F(EffectTest, ABrokenEffectListOrAssetStopsThePanelLoadWithBothPlaces) {
  struct Case {
    const char* name;
    const char* entry;              // the list entry in the panel
    const char* asset;              // written as UI/Effect/Broken when not null
    std::vector<std::string> said;  // in the one error line, besides the panel's place
  };
  // These two strings are declared ahead of the table because the cases hold only their c_str()
  // pointers, which must stay valid until the loop is done.
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  // Valid JSON with a known type and field, padded with as many spaces as the limit allows bytes.
  // The text around the padding takes it over the limit, so size is the only thing wrong with it.
  const std::string huge =
      R"({ "type": "TransparencyEffect", "ShowTime": 0.3)" + std::string(kMaxUIEffectFileBytes, ' ') + "}";
  const std::vector<Case> cases = {
      {"an effect written in place of its path",
       R"({ "ShowTime": 0.3 })",
       nullptr,
       {"expected the resource path of a transition effect"}},
      {"a number", "5", nullptr, {"expected the resource path of a transition effect"}},
      {"no such asset",
       R"("UI/Effect/Missing")",
       nullptr,
       {R"(no transition effect at "UI/Effect/Missing")"}},
      {"a path that climbs out", R"("../UI/Effect/FadeShowHide")", nullptr, {"no transition effect at"}},
      {"an absolute path", R"("/UI/Effect/FadeShowHide")", nullptr, {"no transition effect at"}},
      {"not JSON",
       R"("UI/Effect/Broken")",
       R"({ "type": "ScaleExEffect", )",
       {"UI/Effect/Broken.json: /: invalid JSON"}},
      {"nested ten thousand deep",
       R"("UI/Effect/Broken")",
       deep.c_str(),
       {"UI/Effect/Broken.json: /: expected an object"}},
      {"too large", R"("UI/Effect/Broken")", huge.c_str(), {"a transition effect has at most 65536"}},
      {"no type",
       R"("UI/Effect/Broken")",
       R"({ "ShowTime": 0.3 })",
       {"UI/Effect/Broken.json: /: missing the effect \"type\""}},
      {"an unknown type",
       R"("UI/Effect/Broken")",
       R"({ "type": "GlowEffect" })",
       {"/type: unknown transition effect type \"GlowEffect\"",
        "MoveExEffect, ScaleExEffect, TransparencyEffect"}},
      {"a misspelt field",
       R"("UI/Effect/Broken")",
       R"({ "type": "ScaleExEffect", "ShowTme": 0.3 })",
       {R"(/ShowTme: transition effect type "ScaleExEffect" has no field "ShowTme")",
        "did you mean \"ShowTime\""}},
      {"a field of another effect",
       R"("UI/Effect/Broken")",
       R"({ "type": "TransparencyEffect", "ShowEndPos": [0, 0] })",
       {"/ShowEndPos: transition effect type \"TransparencyEffect\" has no field"}},
      {"a text for a time",
       R"("UI/Effect/Broken")",
       R"({ "type": "TransparencyEffect", "ShowTime": "fast" })",
       {"/ShowTime: expected a number"}},
      {"a negative duration",
       R"("UI/Effect/Broken")",
       R"({ "type": "ScaleExEffect", "HideTime": -1 })",
       {"/HideTime: a duration is 0 seconds or more"}},
      {"a time no float holds",
       R"("UI/Effect/Broken")",
       R"({ "type": "ScaleExEffect", "ShowTime": 1e39 })",
       {"/ShowTime: the number", "is too large"}},
      {"a size no float holds",
       R"("UI/Effect/Broken")",
       R"({ "type": "ScaleExEffect", "ShowEndSize": [1, -1e300] })",
       {"/ShowEndSize: the number", "is too large"}},
      {"a move type no member has",
       R"("UI/Effect/Broken")",
       R"({ "type": "MoveExEffect", "l_MoveType": 2 })",
       {"/l_MoveType: the enumeration value 2 is out of range"}},
      {"a flag as a number",
       R"("UI/Effect/Broken")",
       R"({ "type": "MoveExEffect", "IsJoin": 1 })",
       {"/IsJoin: expected true or false"}},
  };
  for (const Case& c : cases) {
    if (c.asset != nullptr) {
      // Each case overwrites the same file, and each expects its own message, so a failed load
      // must not be remembered for that path. The cases without an asset do not name this file.
      WriteAsset("UI/Effect/Broken", c.asset);
    }
    // A new capture for each case, so that a message from an earlier one cannot satisfy the
    // checks.
    engine::LogCapture log;
    // A good effect comes first in the list and the broken entry second. That is why the place
    // ends in /UIEffect/1, and it shows that one bad entry is enough to refuse the whole template.
    const engine::TemplatePtr loaded = engine::Resources().ParseTemplate(
        std::string(
            R"({ "name": "Panel", "components": [ { "type": "BasePanel", "UIEffect": ["UI/Effect/FadeShowHide", )") +
            c.entry + "] } ] }",
        "Panel.json", "Panel");
    EXPECT_EQ(loaded, nullptr) << c.name;
    const std::string lines = fmt::format("{}", fmt::join(log.Texts(), "\n"));
    EXPECT_TRUE(log.Contains("Panel.json: /components/0/UIEffect/1: ")) << c.name << ":\n" << lines;
    for (const std::string& fragment : c.said) {
      EXPECT_TRUE(log.Contains(fragment)) << c.name << ": no \"" << fragment << "\" in\n" << lines;
    }
  }
  // The shipped assets still load after all that.
  EXPECT_NE(LoadUIEffect(engine::Resources(), "UI/Effect/FadeShowHide"), nullptr);
}

}  // namespace
