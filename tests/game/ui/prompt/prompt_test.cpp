// The prompt manager: queued prompts let out one per half second and gone five seconds after
// they show, immediate prompts placed and timed, anchors, positions, the prompt panels' texts,
// pictures and animations, and templates that are missing or of the wrong kind.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/core/res_mgr.h"
#include "game/ui/prompt/prompt_fixture.h"
#include "game/ui/prompt/ui_prompt.h"
#include "game/ui/ui_manager.h"

using namespace torchfall;

namespace {

// A prompt world with the manager already fetched and three extra templates on disk. Tests ask the
// manager for prompts by template name, drive the clock with Frame, and read the results back from
// the prompts, the two canvases and PromptQueue. Since the clock moves 0.02 s a frame, waits are
// written as frame counts, and nothing is released or expires until a test runs frames.
class PromptTest : public prompt_test::PromptWorld {
 protected:
  // The base constructor has already copied the assets and set the asset root, so the manager can
  // be fetched in the initializer list. The templates may follow it, because they are only asked
  // for by name inside the tests.
  PromptTest() : manager(UIPrompt::GetInstence()) {
    // Anchors that no placement would give, to tell authored ones from placed ones.
    Write("UI/UIPrompt/OffAnchors", R"({ "name": "OffAnchors",
      "transform": { "type": "RectTransform", "anchorMin": [0.25, 0.75], "anchorMax": [0.25, 0.75],
                     "sizeDelta": [300, 80], "scale": [2, 2, 1] },
      "components": [ { "type": "PromptTextobj" } ],
      "children": [ { "name": "Text", "transform": { "type": "RectTransform" },
                      "components": [ { "type": "RichTextLabel" } ] } ] })");
    // Loads as a valid panel but carries no prompt component, so a request for a prompt has to
    // fail on the component rather than on the file.
    Write("UI/UIPrompt/NotAPrompt", R"({ "name": "NotAPrompt", "transform": { "type": "RectTransform" },
      "components": [ { "type": "BasePanel" } ] })");
    // An image prompt whose background carries no animator.
    Write("UI/UIPrompt/StillImageText",
          R"({ "name": "StillImageText", "transform": { "type": "RectTransform" },
      "components": [ { "type": "PromptImageTextobj" } ],
      "children": [ { "name": "BgImage", "transform": { "type": "RectTransform" }, "components": [ { "type": "UiImage" } ],
        "children": [
          { "name": "PromImage", "transform": { "type": "RectTransform", "sizeDelta": [88, 88] },
            "components": [ { "type": "UiImage" } ] },
          { "name": "PromText", "transform": { "type": "RectTransform" }, "components": [ { "type": "RichTextLabel" } ] }
        ] } ] })");
  }

  // Returns the hidden, queued prompt, or null when the template is missing or lacks a T. The
  // default point (0, 0) leaves the prompt centred on its anchors; other points are taken as world
  // positions.
  template <class T>
  T* Queue(const std::string& name, engine::Vector2 at = {0, 0}) {
    return manager->YieldInsUIPrompt<T>(name, at, CanvasType::Screen, UIPromptCenter::Center,
                                        UIPromptmiddle::middle);
  }

  UIPrompt* manager = nullptr;
};

TEST_F(PromptTest, TheManagerIsOnePanelOutsideTheLayersWithBothCanvases) {
  // ASSERT rather than EXPECT, because the lines below dereference the pointer and the test must
  // stop here if it is null.
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(UIPrompt::GetInstence(), manager) << "one manager per run";
  EXPECT_EQ(manager->transform()->GetParent(), nullptr) << "shown on the Null layer";
  ASSERT_TRUE(manager->ScreenCanvas);
  ASSERT_TRUE(manager->WorldCanvas);
  auto* screen = manager->ScreenCanvas->GetComponent<engine::Canvas>();
  auto* in_world = manager->WorldCanvas->GetComponent<engine::Canvas>();
  ASSERT_TRUE(screen && in_world);
  EXPECT_TRUE(screen->IsScreenSpace());
  EXPECT_FALSE(in_world->IsScreenSpace());
}

// A prompt is a passing word over the board: a panel opened while one shows (the weapon panel,
// the pause view, the information panel, the loading panel) covers it, on whichever layer.
TEST_F(PromptTest, PromptsPaintOverTheSceneAndUnderThePanelLayers) {
  ASSERT_TRUE(manager->ScreenCanvas);
  Frame();
  const engine::Canvas* prompts = manager->ScreenCanvas->GetComponent<engine::Canvas>();
  const engine::Canvas* panels = UIManager::GetInstance()->canvas->GetComponent<engine::Canvas>();
  // The title and the battle HUD are scene canvases, authored one below the default order.
  engine::GameObject* scene = engine::GameObject::Create("SceneCanvas");
  // The object gets a RectTransform before its Canvas is added, so the canvas sits on a UI
  // transform like the authored ones.
  scene->ReplaceTransform<engine::RectTransform>();
  auto* hud = scene->AddComponent<engine::Canvas>();
  hud->sortingOrder = -1;
  // The list is a snapshot, so it has to be taken after the HUD canvas exists and has its sorting
  // order.
  const std::vector<engine::Canvas*> order =
      engine::World::Get().FindService<engine::UiService>()->CanvasesInPaintOrder();
  // Gives a canvas's index in paint order; a lower index is painted earlier and so lies
  // underneath. A canvas that is not in the list yields order.size().
  const auto place = [&order](const engine::Canvas* canvas) {
    return std::find(order.begin(), order.end(), canvas) - order.begin();
  };
  // A missing canvas would get the largest index and could satisfy a less-than check by accident,
  // so both are first shown to be in the list. The HUD needs no such check: if it were missing,
  // its index could not be below that of the prompts.
  ASSERT_LT(place(panels), static_cast<std::ptrdiff_t>(order.size()));
  ASSERT_LT(place(prompts), static_cast<std::ptrdiff_t>(order.size()));
  EXPECT_LT(place(hud), place(prompts)) << "a prompt shows over the battle and the title";
  EXPECT_LT(place(prompts), place(panels)) << "every panel layer covers a prompt";
}

// Each prompt as the test saw it: when it first showed and when it was gone.
struct Seen {
  // A Ref, not a raw pointer: it tests false once the prompt is destroyed, which is how the test
  // notices that a prompt is gone.
  engine::Ref<PromptTextobj> prompt;
  std::optional<double> shown;
  std::optional<double> gone;
};

// With half a second between releases, the three prompts show at about 0.5, 1.0 and 1.5 s and go
// at about 5.5, 6.0 and 6.5 s. Both times are recorded frame by frame and compared afterwards.
TEST_F(PromptTest, QueuedPromptsShowHalfASecondApartInOrderAndEachGoesFiveSecondsLater) {
  const std::vector<std::string> texts = {"第 1 关", "棋盘已满，首领稍后登场", "火光渐弱"};
  std::vector<Seen> seen;
  for (const std::string& text : texts) {
    PromptTextobj* prompt = Queue<PromptTextobj>("PromptText");
    ASSERT_NE(prompt, nullptr) << text;
    prompt->ChildPromtextStr(text, engine::Color::White(), 56);
    EXPECT_FALSE(prompt->gameObject()->activeSelf()) << text << ": hidden while queued";
    seen.push_back({prompt, {}, {}});
  }
  ASSERT_EQ(manager->PromptQueue.size(), texts.size());
  // 500 frames of 0.02 s make 10 s, comfortably past the last expected disappearance at about 6.5
  // s.
  for (int frame = 0; frame < 500; ++frame) {
    Frame();
    for (Seen& entry : seen) {
      // The Ref is tested before gameObject() is called, since the prompt may already be
      // destroyed. Only the first active frame is recorded.
      if (!entry.shown && entry.prompt && entry.prompt->gameObject()->activeSelf()) {
        entry.shown = Now();
      }
      // Going counts only after showing, so a prompt destroyed while still hidden leaves both
      // times empty and fails the assertions below.
      if (entry.shown && !entry.gone && !entry.prompt) {
        entry.gone = Now();
      }
    }
  }
  // Game time is stepped in 0.02 s; a release waits for more than half a second.
  const double slack = kStep + 1e-4;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const std::string& name = texts[i];
    ASSERT_TRUE(seen[i].shown) << name << " never showed";
    ASSERT_TRUE(seen[i].gone) << name << " never went";
    // The first wait is counted from clock time zero, each later one from the moment the previous
    // prompt showed. A drift in one release therefore does not add up in the checks of the next.
    const double since = i == 0 ? 0.0 : *seen[i - 1].shown;
    // The 1e-4 absorbs rounding in the summed frame times. Together with the upper bound it
    // accepts a gap from 0.4999 to 0.5201 s.
    EXPECT_GE(*seen[i].shown - since, UIPrompt::DropTime - 1e-4) << name << ": shown too early";
    EXPECT_LE(*seen[i].shown - since, UIPrompt::DropTime + slack) << name << ": shown too late";
    // The lifetime runs from showing, not from queueing: the third prompt waits about 1.5 s in the
    // queue and must still last its full five seconds.
    EXPECT_NEAR(*seen[i].gone - *seen[i].shown, UIPrompt::kQueuedLifetime, slack) << name << ": lifetime";
  }
  EXPECT_TRUE(manager->PromptQueue.empty());
}

TEST_F(PromptTest, APromptDestroyedWhileQueuedGivesItsTurnToTheNext) {
  engine::Ref<PromptTextobj> doomed = Queue<PromptTextobj>("PromptText");
  engine::Ref<PromptTextobj> next = Queue<PromptTextobj>("PromptText");
  ASSERT_TRUE(doomed && next);
  // Destroyed before any frame has run, so the queue still holds an entry for it when the first
  // release falls due.
  engine::Destroy(doomed->gameObject());
  double shown = -1;
  // 40 frames are 0.8 s, which covers the first release at about 0.5 s but not a second at about
  // 1.0 s. If the dead prompt used up the first turn, shown would stay at -1 and the check below
  // would fail.
  for (int frame = 0; frame < 40 && shown < 0; ++frame) {
    Frame();
    if (next->gameObject()->activeSelf()) {
      shown = Now();
    }
  }
  EXPECT_NEAR(shown, UIPrompt::DropTime, kStep + 1e-4) << "the first release goes to the live prompt";
}

TEST_F(PromptTest, PlacementAnchorsFollowCentreAndMiddleAndOtherValuesKeepTheAuthoredOnes) {
  struct Case {
    const char* name;
    UIPromptCenter center;
    UIPromptmiddle middle;
    engine::Vector2 anchor;
  };
  // The last two cases cast numbers that match no member. With 3 across and tap up, x stays at the
  // authored 0.25 while y becomes 1, which shows that the two axes are decided separately.
  const std::vector<Case> cases = {
      {"right and tap: the top right corner", UIPromptCenter::Right, UIPromptmiddle::tap, {1, 1}},
      {"left and bottom: the lower left corner", UIPromptCenter::left, UIPromptmiddle::bottom, {0, 0}},
      {"centre and middle", UIPromptCenter::Center, UIPromptmiddle::middle, {0.5f, 0.5f}},
      {"no member across keeps the authored x",
       static_cast<UIPromptCenter>(3),
       UIPromptmiddle::tap,
       {0.25f, 1}},
      {"no member up keeps the authored y",
       UIPromptCenter::Right,
       static_cast<UIPromptmiddle>(-1),
       {1, 0.75f}},
  };
  for (const Case& c : cases) {
    // Both ways of placing must give the same anchors, so each case runs once through the queue
    // and once at once. Only the immediate call takes a lifetime, here 3 seconds.
    for (bool queued : {false, true}) {
      const std::string name = fmt::format("{} ({})", c.name, queued ? "queued" : "at once");
      PromptTextobj* prompt = queued ? manager->YieldInsUIPrompt<PromptTextobj>(
                                           "OffAnchors", {0, 0}, CanvasType::Screen, c.center, c.middle)
                                     : manager->InsUIPrompt<PromptTextobj>(
                                           "OffAnchors", 3, {0, 0}, CanvasType::Screen, c.center, c.middle);
      ASSERT_NE(prompt, nullptr) << name;
      engine::RectTransform* rect = Rect(prompt);
      // Minimum and maximum are compared with the same value because a placement pins the prompt
      // to a point instead of stretching it between two anchors.
      EXPECT_EQ(rect->GetAnchorMin(), c.anchor) << name;
      EXPECT_EQ(rect->GetAnchorMax(), c.anchor) << name;
      EXPECT_EQ(prompt->transform()->GetParent(), manager->ScreenCanvas.Get()) << name;
    }
  }
}

// The two ways of placing read the point differently. A queued prompt takes a non-zero point as a
// world position and has its scale set to 1; an immediate one takes it as a local position and
// keeps the template's scale of (2, 2, 1).
TEST_F(PromptTest, PlacedPromptsSitOnTheirCanvasAtTheGivenPlace) {
  struct Case {
    const char* name;
    bool queued;
    CanvasType canvas;
    engine::Vector2 at;
    // Each case fills in one of the two positions; the empty one is not checked.
    std::optional<engine::Vector3> local;  // the local position it must have
    std::optional<engine::Vector3> world;  // the world position it must have
    engine::Vector3 scale;
  };
  const std::vector<Case> cases = {
      {"queued at (0, 0): centred on its anchors",
       true,
       CanvasType::Screen,
       {0, 0},
       engine::Vector3{0, 0, 0},
       {},
       {1, 1, 1}},
      {"queued at (120, 40): that world position",
       true,
       CanvasType::Screen,
       {120, 40},
       {},
       engine::Vector3{120, 40, 0},
       {1, 1, 1}},
      {"queued in the world",
       true,
       CanvasType::World,
       {1.28f, 2.56f},
       {},
       engine::Vector3{1.28f, 2.56f, 0},
       {1, 1, 1}},
      {"at once at (-200, 300): that local position, the template's scale",
       false,
       CanvasType::Screen,
       {-200, 300},
       engine::Vector3{-200, 300, 0},
       {},
       {2, 2, 1}},
      {"at once in the world",
       false,
       CanvasType::World,
       {50, -60},
       engine::Vector3{50, -60, 0},
       {},
       {2, 2, 1}},
  };
  for (const Case& c : cases) {
    PromptTextobj* prompt =
        c.queued ? manager->YieldInsUIPrompt<PromptTextobj>("OffAnchors", c.at, c.canvas,
                                                            UIPromptCenter::Center, UIPromptmiddle::middle)
                 : manager->InsUIPrompt<PromptTextobj>("OffAnchors", 3, c.at, c.canvas,
                                                       UIPromptCenter::Center, UIPromptmiddle::middle);
    ASSERT_NE(prompt, nullptr) << c.name;
    engine::Transform* placed = prompt->transform();
    const engine::Transform* canvas =
        c.canvas == CanvasType::World ? manager->WorldCanvas.Get() : manager->ScreenCanvas.Get();
    EXPECT_EQ(placed->GetParent(), canvas) << c.name;
    if (c.local) {
      EXPECT_EQ(placed->GetLocalPosition(), *c.local) << c.name;
    }
    if (c.world) {
      const engine::Vector3 at = placed->GetPosition();
      EXPECT_NEAR(at.x, c.world->x, 1e-3f) << c.name;
      EXPECT_NEAR(at.y, c.world->y, 1e-3f) << c.name;
      EXPECT_NEAR(at.z, c.world->z, 1e-3f) << c.name;
    }
    EXPECT_EQ(placed->GetLocalScale(), c.scale) << c.name;
    // No frame has run yet, so this is the state straight after placement: immediate prompts are
    // active already, queued ones still hidden.
    EXPECT_EQ(prompt->gameObject()->activeSelf(), !c.queued) << c.name;
  }
}

TEST_F(PromptTest, APromptPlacedAtOnceGoesAfterItsTime) {
  // Held in a Ref because the prompt is destroyed during the test and the pointer is examined
  // afterwards.
  engine::Ref<PromptTextobj> prompt = manager->InsUIPrompt<PromptTextobj>(
      "PromptText", 1.0f, {0, 0}, CanvasType::Screen, UIPromptCenter::Center, UIPromptmiddle::middle);
  ASSERT_TRUE(prompt);
  EXPECT_TRUE(manager->PromptQueue.empty()) << "not queued";
  // 45 frames reach 0.9 s and the ten after them 1.1 s, so the two checks stand on either side of
  // the one-second lifetime.
  for (int frame = 0; frame < 45; ++frame) {
    Frame();
  }
  EXPECT_TRUE(prompt) << "still there at 0.9 s";
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
  }
  EXPECT_FALSE(prompt) << "gone after 1 s";
}

TEST_F(PromptTest, AMissingTemplateOrOneOfAnotherKindPlacesAndQueuesNothing) {
  struct Case {
    const char* name;
    const char* resource;
    const char* error;
  };
  // The last template does carry a prompt, but of another class, so asking for PromptTextobj must
  // fail there just as it does where there is no prompt at all.
  const std::vector<Case> cases = {
      {"no such template", "Nope", "no prompt template \"UI/UIPrompt/Nope\""},
      {"no prompt on it", "NotAPrompt", "\"UI/UIPrompt/NotAPrompt\" has no PromptTextobj"},
      {"a prompt of another kind", "PromptImageText", "\"UI/UIPrompt/PromptImageText\" has no PromptTextobj"},
  };
  for (const Case& c : cases) {
    const int before = manager->ScreenCanvas->ChildCount();
    // A fresh capture for each case, so an error logged by an earlier case cannot satisfy this
    // one.
    engine::LogCapture log;
    EXPECT_EQ(Queue<PromptTextobj>(c.resource), nullptr) << c.name;
    EXPECT_EQ(manager->InsUIPrompt<PromptTextobj>(c.resource, 5, {0, 0}, CanvasType::Screen,
                                                  UIPromptCenter::Center, UIPromptmiddle::middle),
              nullptr)
        << c.name;
    EXPECT_TRUE(log.Contains(c.error)) << c.name << ": " << fmt::format("{}", fmt::join(log.Texts(), " | "));
    EXPECT_TRUE(manager->PromptQueue.empty()) << c.name;
    Frame();
    // Counted after a frame, which leaves room for a rejected copy to be removed during that
    // frame.
    EXPECT_EQ(manager->ScreenCanvas->ChildCount(), before) << c.name << ": no copy left behind";
  }
}

TEST_F(PromptTest, TheTextPromptSetsColourTextAndSizeAndPopsUp) {
  PromptTextobj* prompt = Queue<PromptTextobj>("PromptText");
  ASSERT_NE(prompt, nullptr);
  const engine::Color ember{1.0f, 0.6f, 0.4f, 1};
  prompt->ChildPromtextStr("第 7 关", ember, 64);
  ASSERT_TRUE(prompt->PromText);
  EXPECT_EQ(prompt->PromText->gameObject()->GetName(), "Text");
  EXPECT_EQ(prompt->PromText->GetText(), "第 7 关");
  EXPECT_EQ(prompt->PromText->GetColor(), ember);
  EXPECT_EQ(prompt->PromText->GetFontSize(), 64.0f);
  ASSERT_TRUE(prompt->localAnim);
  EXPECT_EQ(prompt->localAnim->gameObject(), prompt->gameObject()) << "the prompt's own animator";
  // Read without running a frame and while the prompt is still hidden in the queue: setting the
  // text is enough to put the animator in this state.
  EXPECT_EQ(prompt->localAnim->GetCurrentStateName(), PromptTextobj::kPopState);

  prompt->PromtextStr("第 8 关", nullptr, std::nullopt);
  EXPECT_EQ(prompt->PromText->GetText(), "第 8 关") << "the inherited form writes the same text";
}

TEST_F(PromptTest, PromptPicturesAndTriggersAreSetOnlyWhenGivenAndWhereThereIsAnAnimator) {
  const engine::SpritePtr sword = ResMgr::GetInstance()->Load<engine::Sprite>("Sprite/Weapon/Sword");
  ASSERT_TRUE(sword);
  struct Case {
    const char* name;
    const char* resource;
    bool picture;
    std::optional<std::string> trigger;
    const char* state;            // the animator's state a few frames on; null: no animator
    engine::Vector2 pictureSize;  // the picture's rectangle afterwards
  };
  // Taken from the loaded sprite instead of written as numbers, so the expected size follows the
  // picture if it is redrawn.
  const engine::Vector2 native{static_cast<float>(sword->PixelWidth()),
                               static_cast<float>(sword->PixelHeight())};
  // Image prompts keep the authored 88 by 88 rectangle whatever the picture's size, while a plain
  // prompt takes on the picture's pixel size. Without a picture the plain prompt stays at its
  // authored 720 by 128.
  const std::vector<Case> cases = {
      {"image prompt, no trigger", "PromptImageText", true, std::nullopt, "Idle", {88, 88}},
      {"image prompt with a trigger", "PromptImageText", true, "Shake", "Shake", {88, 88}},
      {"image prompt with a trigger but no animator", "StillImageText", true, "Shake", nullptr, {88, 88}},
      {"plain prompt sizes the picture to its pixels", "Prompt", true, "Pop", "Pop", native},
      {"plain prompt without a picture keeps its size", "Prompt", false, std::nullopt, "Idle", {720, 128}},
  };
  for (const Case& c : cases) {
    // Asking for the base class Promptobj also finds the derived image prompts, so one loop serves
    // both kinds. The ten-second lifetime keeps the prompt alive well past the two frames below.
    auto* prompt = manager->InsUIPrompt<Promptobj>(c.resource, 10, {0, 0}, CanvasType::Screen,
                                                   UIPromptCenter::Center, UIPromptmiddle::middle);
    ASSERT_NE(prompt, nullptr) << c.name;
    // Opened after the prompt is made, so it covers the text call and the two frames only. They
    // must log nothing, even when a trigger is given and there is no animator.
    engine::LogCapture log;
    prompt->PromtextStr("获得 铁剑", c.picture ? sword : nullptr, c.trigger);
    Frame();
    Frame();
    EXPECT_TRUE(log.Texts().empty()) << c.name << ": " << fmt::format("{}", fmt::join(log.Texts(), " | "));
    ASSERT_TRUE(prompt->PromText) << c.name;
    EXPECT_EQ(prompt->PromText->GetText(), "获得 铁剑") << c.name;
    ASSERT_TRUE(prompt->PromImage) << c.name;
    // Without a picture the sprite need not be null; it only must not be the sword.
    EXPECT_EQ(prompt->PromImage->sprite != nullptr && prompt->PromImage->sprite == sword, c.picture)
        << c.name;
    EXPECT_EQ(Rect(prompt->PromImage.Get())->GetSize(), c.pictureSize) << c.name;
    const engine::Animator* animator = nullptr;
    // Image prompts keep their animator in localAnim, other prompts in PromAnim, so the field to
    // read depends on the actual class.
    if (auto* image_prompt = dynamic_cast<PromptImageTextobj*>(prompt)) {
      animator = image_prompt->localAnim.Get();
    } else {
      animator = prompt->PromAnim.Get();
    }
    if (c.state == nullptr) {
      EXPECT_EQ(animator, nullptr) << c.name;
    } else {
      ASSERT_NE(animator, nullptr) << c.name;
      EXPECT_EQ(animator->GetCurrentStateName(), c.state) << c.name;
    }
  }
}

TEST_F(PromptTest, TheGameQueuesItsTextPromptsAndARunWithoutPromptsIsLeftInPeace) {
  PromptTextobj* said = UIPrompt::QueueText("第 2 关", 400);
  ASSERT_NE(said, nullptr);
  EXPECT_EQ(said->PromText->GetText(), "第 2 关");
  // The second argument of QueueText ends up as the prompt's world height, in line with how queued
  // prompts read a non-zero point.
  EXPECT_NEAR(said->transform()->GetPosition().y, 400, 1e-3f);
  EXPECT_EQ(manager->PromptQueue.size(), 1u);
}

// The level's banner lies across the middle of the board: it says its word at a glance and
// then leaves the board to the player, drawn for well under the five seconds it lives.
TEST_F(PromptTest, TheLevelsBannerIsDrawnForLessThanTwoSecondsThoughItLivesFive) {
  const engine::Ref<PromptTextobj> banner(UIPrompt::QueueText("第 1 关", 300));
  ASSERT_TRUE(banner);
  // Counts the quads of the whole frame whose tint alpha is above 0.02, so a banner faded almost
  // to nothing counts as not drawn. The count speaks for the banner only as long as nothing else
  // visible is in this world.
  const auto drawn = [] {
    engine::DrawList list;
    engine::World::Get().Service<engine::RenderService>().BuildFrame(list);
    return std::count_if(list.Quads().begin(), list.Quads().end(),
                         [](const engine::DrawQuad& quad) { return quad.tint.a > 0.02f; });
  };
  std::optional<double> shown;
  std::optional<double> last_drawn;
  // 400 frames are 8 s, more than the half second of waiting plus five of life; the loop ends
  // sooner, once the banner is destroyed.
  for (int frame = 0; frame < 400 && banner; ++frame) {
    Frame();
    if (!shown && banner->gameObject()->activeSelf()) {
      shown = Now();
    }
    // Overwritten on every visible frame, so it ends up as the last moment the banner could be
    // seen.
    if (shown && drawn() > 0) {
      last_drawn = Now();
    }
  }
  ASSERT_TRUE(shown) << "the banner never showed";
  ASSERT_TRUE(last_drawn) << "the banner was never drawn";
  EXPECT_GE(*last_drawn - *shown, 1.0) << "too short to read";
  EXPECT_LE(*last_drawn - *shown, 1.6) << "the banner covers the board for " << *last_drawn - *shown << " s";
}

// Derives from PromptWorld directly, because PromptTest would fetch the manager in its constructor
// and this test needs a run in which that resource is absent.
class NoPromptsTest : public prompt_test::PromptWorld {
 protected:
  // Removes the file from the temporary copy, not from the source assets, and before anything has
  // asked for the manager.
  NoPromptsTest() : PromptWorld("no-prompts") { std::filesystem::remove(asset_root / "UIPrompt.json"); }
};

// Having no prompts is an accepted way to run the game: the caller gets null and the log stays
// empty, unlike a missing template, which is reported as an error.
TEST_F(NoPromptsTest, QueueTextWithoutThePromptResourceSaysNothingAndMakesNothing) {
  engine::LogCapture log;
  EXPECT_EQ(UIPrompt::QueueText("第 1 关"), nullptr);
  EXPECT_TRUE(log.Texts().empty()) << fmt::format("{}", fmt::join(log.Texts(), " | "));
}

TEST_F(PromptTest, TheSceneComponentFetchesTheManagerAndSaysSo) {
  // The capture has to be open before the component is added, so that the message is caught
  // whether it comes on adding or in the first frame.
  engine::LogCapture log;
  auto* one = engine::GameObject::Create("PromptOne")->AddComponent<UIPromptOne>();
  Frame();
  // The fixture already fetched the manager, so the component must find that same instance and not
  // make a second one.
  EXPECT_EQ(one->m_UIPrompt.Get(), manager);
  EXPECT_TRUE(log.Contains("执行了？"));
}

}  // namespace
