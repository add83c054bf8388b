/*
 * Checks the battle HUD piece by piece: the player's HP bar, a width-based HP bar, the flying
 * damage numbers, the weapon slots with their information panel, and the fire-power gauge. The
 * fixture loads the battle resource into a fresh world, starts the HUD by hand and keeps handles
 * to the parts the tests read. A test then calls a refresh or injects a touch, moves simulated
 * time on with loop.Advance, and compares fills, sizes, colours, positions and texts with expected
 * values. Cases in a table usually share one world, so a case waits until the previous animation
 * has ended before it measures. The drawn extents of numbers are measured from the quads they put
 * in a draw list, which needs a main camera and a real font set up first.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ins_manager.h"
#include "game/core/res_mgr.h"
#include "game/nodes/views/weapon_node_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/nodes/weapon_quality_ex.h"
#include "game/timing/time_drop_manager.h"
#include "game/ui/hud/battle_ui.h"
#include "game/ui/hud/hp_slider.h"
#include "game/ui/hud/ui_damage_manager.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/ui_manager.h"

using namespace torchfall;

namespace {

// The battle resource of the game, its HUD started as the battle starts it; no battle runs.
class HudTest : public ::testing::Test {
 protected:
  // The order matters here: the platform is attached and the asset root set before the battle
  // resource is loaded. If loading or lookup fails, root, ui and bar stay empty instead of the
  // constructor failing, which is why the tests begin with ASSERT_TRUE on the handle they use.
  HudTest() {
    platform_service.Attach(&platform);
    engine::Paths::SetAssetRoot(std::string(TORCHFALL_SOURCE_DIR) + "/assets");
    engine::TemplatePtr battle = ResMgr::GetInstance()->Load<engine::GameObject>("Mgr/BattleMgr");
    if (battle) {
      root = engine::Instantiate(*battle);
    }
    engine::GameObject* hud = root ? root->FindChild("BattleUI") : nullptr;
    ui = hud != nullptr ? hud->GetComponent<BattleUI>() : nullptr;
    if (ui) {
      // OnStart is called directly, and the bar is taken from the HUD afterwards.
      ui->OnStart();
      bar = ui->battleDownUI->HpAttribute;
    }
    numbers = UIDamageManager::GetInstance();
  }

  // Both bars are read as a share of the maximum: 35 of 120 HP gives about 0.2917. Front is the
  // bar that jumps to the new value, Trail the one that slides after it.
  [[nodiscard]] float Front() const { return bar->localHpImageTwo->GetFillAmount(); }
  [[nodiscard]] float Trail() const { return bar->HpBehandImage->GetFillAmount(); }
  [[nodiscard]] std::string BarText() const { return bar->hpTextMax->GetText(); }
  [[nodiscard]] engine::Color FrontTint() const { return bar->localHpImageTwo->GetMaterialColor("_Color"); }

  // Every scene object of every loaded scene, children included.
  static std::size_t CountObjects() {
    // Walks the trees with an explicit stack, starting from the root objects. The order of the
    // visit is of no importance since only the total is used. Comparing two totals shows whether
    // anything was created in between.
    std::size_t count = 0;
    std::vector<engine::GameObject*> open;
    for (engine::Scene* scene : engine::World::Get().GetLoadedScenes()) {
      for (engine::GameObject* object : scene->GetRootGameObjects()) {
        open.push_back(object);
      }
    }
    while (!open.empty()) {
      engine::GameObject* at = open.back();
      open.pop_back();
      ++count;
      for (const auto& child : at->Children()) {
        open.push_back(child.get());
      }
    }
    return count;
  }

  // The live (not parked) copies of the damage-number template.
  [[nodiscard]] std::vector<engine::RichTextLabel*> FlyingNumbers() const {
    // A number counts as flying purely because it hangs under localIns, so a pooled copy must have
    // left that parent to drop out of the list. The template hangs there too and is skipped by
    // identity. The pointers are raw: a caller that reads a number after it is pooled wraps it in
    // a Ref first.
    std::vector<engine::RichTextLabel*> flying;
    for (const auto& child : numbers->localIns->gameObject()->Children()) {
      if (child.get() != numbers->UIObj->gameObject()) {
        flying.push_back(child->GetComponent<engine::RichTextLabel>());
      }
    }
    return flying;
  }

  // A weapon off the board, as one the player wears.
  static WeaponAi* MakeWeapon(const std::string& name, WeaponType type, WeaponQuality quality, int level) {
    // The weapon is created as an object without a parent and returned as a plain pointer, so the
    // caller does not own it. LoadPath and ImageName together name the picture
    // "Sprite/Weapon/Sword", which the slot test looks up again to compare.
    auto* weapon = engine::GameObject::Create(name)->AddComponent<WeaponAi>();
    WeaponState state;
    state.m_Data.WeaponName = name;
    state.m_Data.Type = type;
    state.m_Data.Quality = quality;
    state.m_Data.LevelLv = level;
    state.m_Data.LoadPath = "Sprite/Weapon/";
    state.m_Data.ImageName = "Sword";
    state.m_Data.ImageGroupID = -1;
    weapon->SetState(state);
    return weapon;
  }

  // The slot must exist: at() throws for an index beyond the list, and the references before it
  // are followed unchecked, so ui has to be asserted first.
  [[nodiscard]] WeaponNodeAi& Slot(std::size_t slot) const {
    return *ui->battleDownUI->m_WeaponNodes.at(slot);
  }

  // Where the middle of the slot is on the screen.
  [[nodiscard]] engine::Vector2 SlotOnScreen(std::size_t slot) const {
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle whatever the pivot
    // is. The canvas then turns this world point into the screen point that an injected touch
    // needs.
    auto* rect = dynamic_cast<engine::RectTransform*>(Slot(slot).transform());
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    return engine::Canvas::Of(rect->gameObject())->WorldToScreen(middle);
  }

  // May be null when no panel has been opened, so callers test the result before following it.
  static RetEntryParent* InfoPanel() {
    return UIManager::GetInstance()->GetPanel<RetEntryParent>("RetEntryParent");
  }

  // The name line of the open information panel, or "" when none is open and showing.
  static std::string InfoPanelTitle() {
    // Three states count as closed: no panel, a panel without lines, and a panel still present but
    // faded to alpha 0. The last one matters after the finger is lifted, when the panel object may
    // remain while nothing of it shows.
    RetEntryParent* panel = InfoPanel();
    if (panel == nullptr || panel->m_Childs.empty() || !panel->m_Childs.front()) {
      return "";
    }
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    if (group != nullptr && group->alpha <= 0) {
      return "";
    }
    auto labels = panel->m_Childs.front()->gameObject()->GetComponentsInChildren<engine::RichTextLabel>(true);
    return labels.empty() ? "" : labels.front()->GetText();
  }

  // Members are built from top to bottom, so this order is part of the set-up: the decoder and the
  // game installation are in place before the constructor loads pictures, and world comes before
  // loop and platform_service, which are made from it. Destruction runs in reverse, so the handles
  // at the end are released before the world goes.
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
  engine::PlatformService& platform_service = world.Service<engine::PlatformService>();
  engine::GameObject* root = nullptr;
  engine::Ref<BattleUI> ui;
  engine::Ref<PlayerHpSlider> bar;
  engine::Ref<UIDamageManager> numbers;
};

// One step at 60 frames a second, about 0.0167 s; the smallest advance the tests use to let a
// change become visible.
constexpr float kFrame = 1.0f / 60;

// A width-based bar 120 wide and 20 high: the full bar, the current-value bar from its left
// edge, and the text.
HpSlider* MakeWidthBar() {
  // The slider is added last, when its panel and both children exist, and its image and text
  // references are afterwards used without being assigned here. Value becomes child 0 and HPNumber
  // child 1, so the first HP chunk is found at index 2.
  engine::GameObject* panel = engine::GameObject::Create("EnemyHp");
  panel->ReplaceTransform<engine::RectTransform>()->SetSizeDelta({120, 20});
  panel->AddComponent<engine::UiImage>();
  engine::GameObject* value = engine::GameObject::Create("Value", panel);
  auto* value_rect = value->ReplaceTransform<engine::RectTransform>();
  // Anchors and pivot sit at the middle of the left edge. A change of width therefore moves just
  // the right end, and the end of the bar is its local x plus its width.
  value_rect->SetAnchorMin({0, 0.5f});
  value_rect->SetAnchorMax({0, 0.5f});
  value_rect->SetPivot({0, 0.5f});
  value->AddComponent<engine::UiImage>()->color = {0.9f, 0.2f, 0.2f, 1};
  engine::GameObject* text = engine::GameObject::Create("HPNumber", panel);
  text->ReplaceTransform<engine::RectTransform>();
  text->AddComponent<engine::RichTextLabel>();
  return panel->AddComponent<HpSlider>();
}

// The image must sit on a RectTransform; the cast result is followed without a check.
engine::Vector2 SizeOf(const engine::UiImage& image) {
  return dynamic_cast<const engine::RectTransform*>(image.transform())->GetSize();
}

TEST_F(HudTest, TheBattleResourceCarriesEveryPartOfTheHud) {
  // ASSERT stops the test where a later line follows the reference, while EXPECT lets the
  // remaining parts be reported in the same run.
  ASSERT_TRUE(ui);
  const BattleDownUI& down = *ui->battleDownUI;
  EXPECT_TRUE(down.m_WeaponParent);
  EXPECT_EQ(down.m_WeaponNodes.size(), 3u) << "one slot per weapon type";
  ASSERT_TRUE(down.HpAttribute);
  EXPECT_TRUE(down.HpAttribute->localHpImage);
  EXPECT_TRUE(down.HpAttribute->localHpImageTwo);
  EXPECT_TRUE(down.HpAttribute->HpBehandImage);
  EXPECT_TRUE(down.HpAttribute->hpTextMax);
  for (const engine::Ref<AttributeUi>& cell : {down.AtkAttribute, down.DefAttribute, down.MagicAttribute}) {
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->AttributeIcon) << cell->gameObject()->GetName();
    EXPECT_TRUE(cell->AttributeText) << cell->gameObject()->GetName();
  }
  EXPECT_TRUE(down.OnExitButton);
  EXPECT_TRUE(down.m_FirePower);
  ASSERT_TRUE(numbers);
  EXPECT_TRUE(numbers->UIObj);
  EXPECT_TRUE(numbers->localIns);
}

// A refresh of the player's bar and what it shows afterwards.
struct BarCase {
  // The first three numbers drive each case: settle at `from`, then refresh to `to`. When `second`
  // is empty, second_after is not read and the slide runs its full second undisturbed.
  std::string name;
  float max;
  float from;                   // the bar settled at this HP first
  float to;                     // then refreshed to this one
  std::optional<float> second;  // and to this one `second_after` seconds later
  float second_after = 0;
  std::string text;  // the text at the end
};

TEST_F(HudTest, ThePlayersBarJumpsTheFrontBarAndSlidesTheTrailingBarForOneSecond) {
  ASSERT_TRUE(bar);
  // The last row proves rounding to the nearest whole number instead of cutting: 12.4 shows as 12
  // but 99.6 shows as 100. The bars still use the exact values, 12.4 / 99.6, or about 0.124.
  const std::vector<BarCase> cases = {
      {"HP falls from 120 to 35", 120, 120, 35, std::nullopt, 0, "35 / 120"},
      {"HP rises from 35 to 100", 120, 35, 100, std::nullopt, 0, "100 / 120"},
      {"a second fall within the second", 120, 120, 35, 60, 0.5f, "60 / 120"},
      {"a rise within the second", 120, 120, 35, 110, 0.25f, "110 / 120"},
      {"fractions are shown whole", 99.6f, 99.6f, 12.4f, std::nullopt, 0, "12 / 100"},
  };
  for (const BarCase& c : cases) {
    // Brings the bar to a known start. The wait of 1.5 s outlasts the one-second slide, so nothing
    // of the previous case is still moving when the measured refresh begins.
    bar->SliderRefresh(c.max, c.from);
    loop.Advance(1.5f);
    ASSERT_FLOAT_EQ(Trail(), c.from / c.max) << c.name << ": settled first";

    // The return value is the new share, the same figure the front bar must show before any time
    // has passed.
    EXPECT_FLOAT_EQ(bar->SliderRefresh(c.max, c.to), c.to / c.max) << c.name;
    EXPECT_FLOAT_EQ(Front(), c.to / c.max) << c.name << ": the front bar jumps at once";
    loop.Advance(kFrame);
    const float early = Trail();
    EXPECT_NEAR(early, c.from / c.max, 0.05f) << c.name << ": the trailing bar starts where it was";
    // What the trailing bar must reach, and how long is still to wait. Both change when a second
    // refresh interrupts the first slide.
    float final_share = c.to / c.max;
    float left = 1.0f;
    if (c.second) {
      // One frame has already passed, so it is taken off: the second refresh comes exactly
      // second_after seconds after the first. The trailing bar must then be clear of both ends, or
      // the interruption would prove nothing.
      loop.Advance(c.second_after - kFrame);
      const float stood = Trail();
      EXPECT_GT(std::abs(stood - c.from / c.max), 0.05f) << c.name << ": it had moved";
      EXPECT_GT(std::abs(stood - c.to / c.max), 0.01f) << c.name << ": it had not arrived";
      bar->SliderRefresh(c.max, *c.second);
      loop.Advance(kFrame);
      // A restart from `from` or from `to` would make the bar jump. Being within 0.05 of where it
      // stood one frame earlier shows that the new slide picks up the current position.
      EXPECT_NEAR(Trail(), stood, 0.05f) << c.name << ": the second slide starts where the first stood";
      final_share = *c.second / c.max;
    } else {
      loop.Advance(0.5f);
      const float half = Trail();
      EXPECT_GT(std::abs(half - c.from / c.max), 0.05f) << c.name << ": sliding at half a second";
      EXPECT_GT(std::abs(half - c.to / c.max), 0.01f) << c.name << ": not there at half a second";
      // Without a second refresh, one frame plus 0.5 s have gone, and 0.5 s less one frame
      // completes exactly one second. After a second refresh `left` stays 1.0, a full second on
      // top of the frame already advanced.
      left = 0.5f - kFrame;
    }
    loop.Advance(left);
    EXPECT_NEAR(Trail(), final_share, 1e-4f) << c.name << ": there after one second";
    // MainData has to agree with the fill that is drawn once the slide is over.
    EXPECT_FLOAT_EQ(bar->MainData, Trail()) << c.name;
    EXPECT_FLOAT_EQ(Front(), final_share) << c.name;
    EXPECT_EQ(BarText(), c.text) << c.name;
  }
}

TEST_F(HudTest, EachRefreshBrightensTheFrontBarForAMomentOnlyWhenAsked) {
  ASSERT_TRUE(bar);
  const engine::Color rest = bar->StartColor;
  // The expected flash is the resting tint plus 0.2 on red, green and blue and 1 on alpha.
  const engine::Color lit = rest + engine::Color{0.2f, 0.2f, 0.2f, 1.0f};
  struct Case {
    std::string name;
    bool integer;
    bool isUIRefresh;
    bool flashes;
  };
  const std::vector<Case> cases = {
      {"real-number refresh", false, false, true},
      {"integer refresh for the UI", true, true, true},
      {"integer refresh not for the UI", true, false, false},
  };
  for (const Case& c : cases) {
    // Lets the flash of the previous case run out, so that a tint left over from it cannot pass
    // for the new one.
    loop.Advance(0.2f);
    ASSERT_EQ(FrontTint(), rest) << c.name << ": at rest first";
    if (c.integer) {
      // The argument types pick the overload: whole numbers with a flag go to the integer refresh,
      // float literals to the real-number one. Writing 120 instead of 120.0f below would test
      // another method.
      EXPECT_FLOAT_EQ(bar->SliderRefresh(120, 60, c.isUIRefresh), 0.5f) << c.name;
    } else {
      EXPECT_FLOAT_EQ(bar->SliderRefresh(120.0f, 60.0f), 0.5f) << c.name;
    }
    // One frame, about 0.017 s, lies inside the 0.05 s flash; the further 0.06 s below bring the
    // total to about 0.077 s, past its end.
    loop.Advance(kFrame);
    EXPECT_EQ(FrontTint(), c.flashes ? lit : rest) << c.name;
    loop.Advance(0.06f);
    EXPECT_EQ(FrontTint(), rest) << c.name << ": back after 0.05 s";
  }
}

TEST_F(HudTest, AZeroMaximumLogsAndChangesNothing) {
  ASSERT_TRUE(bar);
  HpSlider* width_bar = MakeWidthBar();
  // Both bars are settled at values that differ from those in the failing calls, so a refresh that
  // went through by mistake would show in fill, width or text. The false flag keeps the width bar
  // from making a chunk.
  bar->SliderRefresh(120.0f, 35.0f);
  width_bar->SliderRefresh(120, 30, false);
  loop.Advance(1.5f);
  struct Case {
    std::string name;
    float (*refresh)(HpSliderBase&);
  };
  // Lambdas without captures turn into plain function pointers, and taking the base class lets the
  // same two calls run on both kinds of bar.
  const std::vector<Case> cases = {
      {"real-number refresh", [](HpSliderBase& b) { return b.SliderRefresh(0.0f, 10.0f); }},
      {"integer refresh", [](HpSliderBase& b) { return b.SliderRefresh(0, 10, true); }},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(c.refresh(*bar), 0.0f) << c.name;
    EXPECT_TRUE(log.Contains("Max值 为 零")) << c.name;
    // Clearing the log between the two calls makes the second check depend on the width bar's own
    // message, not on the one just logged by the player's bar.
    log.Clear();
    EXPECT_EQ(c.refresh(*width_bar), 0.0f) << c.name << ", width bar";
    EXPECT_TRUE(log.Contains("Max值 为 零")) << c.name << ", width bar";
    // Waits longer than a slide takes, so a change that began in spite of the zero maximum would
    // have become visible.
    loop.Advance(1.5f);
    EXPECT_FLOAT_EQ(Front(), 35.0f / 120) << c.name;
    EXPECT_FLOAT_EQ(Trail(), 35.0f / 120) << c.name;
    EXPECT_EQ(BarText(), "35 / 120") << c.name;
    EXPECT_FLOAT_EQ(SizeOf(*width_bar->localHpImageTwo).x, 30) << c.name << ", width bar";
    EXPECT_EQ(width_bar->hpText->GetText(), "30/120") << c.name << ", width bar";
    EXPECT_TRUE(width_bar->CurrentTimes.empty()) << c.name << ": no chunk";
  }
}

TEST_F(HudTest, TheWidthBarsLostHpRisesAsAChunkAtLeastFiveWideAndIsPooledAfterEightySteps) {
  struct Case {
    std::string name;
    std::int32_t from;
    std::int32_t to;
    float chunk_width;
  };
  // The bar is 120 wide for a maximum of 120, so one HP is one unit of width. The chunk is as wide
  // as the loss but at least 5: 100 to 80 gives 20, 120 to 117 gives 3 raised to 5, and the heal
  // from 50 to 60 has a loss of -10 and also ends at 5.
  const std::vector<Case> cases = {
      {"a 3-unit loss is 5 wide", 120, 117, 5},
      {"a 5-unit loss is 5 wide", 120, 115, 5},
      {"a 20-unit loss is 20 wide", 100, 80, 20},
      {"a heal shows the smallest chunk", 50, 60, 5},
  };
  for (const Case& c : cases) {
    // A new bar for each case, so the list of running chunks starts empty and the chunk's child
    // index is 2.
    HpSlider* width_bar = MakeWidthBar();
    // With false as the last argument the starting value is set without a chunk; the single entry
    // counted below belongs to the second refresh.
    width_bar->SliderRefresh(120, c.from, false);
    EXPECT_FLOAT_EQ(width_bar->SliderRefresh(120, c.to, true), static_cast<float>(c.to) / 120) << c.name;
    const engine::UiImage& value = *width_bar->localHpImageTwo;
    EXPECT_FLOAT_EQ(SizeOf(value).x, static_cast<float>(c.to)) << c.name;
    EXPECT_EQ(width_bar->hpText->GetText(), std::to_string(c.to) + "/120") << c.name;
    EXPECT_EQ(value.GetMaterialColor("_EmissionColor"), (engine::Color{0.25f, 0.25f, 0.25f, 1})) << c.name;
    ASSERT_EQ(width_bar->CurrentTimes.size(), 1u) << c.name;
    ASSERT_EQ(width_bar->gameObject()->ChildCount(), 3) << c.name << ": the chunk hangs under the bar";
    engine::GameObject* chunk_object = width_bar->gameObject()->GetChild(2);
    const engine::Ref<engine::UiImage> chunk = chunk_object->GetComponent<engine::UiImage>();
    EXPECT_FLOAT_EQ(SizeOf(*chunk).x, c.chunk_width) << c.name;
    EXPECT_FLOAT_EQ(SizeOf(*chunk).y, 20) << c.name;
    const engine::Vector3 start = chunk->transform()->GetLocalPosition();
    // Value's pivot is its left edge, so adding its new width gives its right end. For the loss
    // from 100 to 80 the chunk starts 80 units right of Value's own position.
    EXPECT_FLOAT_EQ(start.x, value.transform()->GetLocalPosition().x + static_cast<float>(c.to))
        << c.name << ": where the shortened bar ends";
    EXPECT_EQ(chunk->GetMaterialColor("_EmissionColor"), (engine::Color{1, 1, 1, 1})) << c.name;

    // A step takes 0.02 s, so 0.2 s make about ten steps: 50 units up and 0.8 off the alpha. The
    // tolerances of 5.01 and 0.081 allow for one step more or less, depending on how frames and
    // steps fall together.
    loop.Advance(0.2f);
    EXPECT_EQ(value.GetMaterialColor("_EmissionColor"), (engine::Color{0, 0, 0, 0}))
        << c.name << ": flash over";
    const float risen = chunk->transform()->GetLocalPosition().y - start.y;
    EXPECT_NEAR(risen, 50, 5.01f) << c.name << ": about ten steps of 5";
    EXPECT_NEAR(chunk->GetColor().a, 1 - 0.8f, 0.081f) << c.name;
    // Now 1.5 s in all, or 75 steps of 5 units, which gives 375. The 80th step falls at 1.6 s, so
    // the chunk is still listed here and gone after the next 0.2 s.
    loop.Advance(1.3f);
    EXPECT_EQ(width_bar->CurrentTimes.size(), 1u) << c.name << ": still rising at 1.5 s";
    EXPECT_NEAR(chunk->transform()->GetLocalPosition().y - start.y, 375, 5.01f) << c.name << ": 5 a step";
    loop.Advance(0.2f);
    EXPECT_TRUE(width_bar->CurrentTimes.empty()) << c.name << ": done after 80 steps";
    // The reference must still hold, since a pooled chunk is parked at DisPoint and not destroyed.
    ASSERT_TRUE(chunk) << c.name;
    EXPECT_EQ(chunk->transform()->GetPosition(), InsManager::DisPoint) << c.name << ": back in the pool";
  }
}

TEST_F(HudTest, CancellingTheWidthBarsChunksLeavesThemUnpooledAndListed) {
  HpSlider* width_bar = MakeWidthBar();
  // Two refreshes with the flag set make two chunks, the children 2 and 3 of the bar. The one at
  // index 3, the newer, is followed through the cancellation.
  width_bar->SliderRefresh(120, 100, true);
  width_bar->SliderRefresh(120, 60, true);
  ASSERT_EQ(width_bar->CurrentTimes.size(), 2u);
  loop.Advance(0.1f);
  const engine::Ref<engine::GameObject> chunk = width_bar->gameObject()->GetChild(3);
  const float stood = chunk->transform()->GetLocalPosition().y;
  engine::LogCapture log;
  width_bar->HpDeastory();
  EXPECT_TRUE(log.Contains("移除全部"));
  // Two seconds are more than the 1.6 s a chunk needs, so one that was still running would have
  // risen further and gone to the pool by now.
  loop.Advance(2.0f);
  EXPECT_EQ(width_bar->CurrentTimes.size(), 2u) << "the entries stay listed";
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->GetParent(), width_bar->gameObject()) << "not given back to the pool";
  EXPECT_FLOAT_EQ(chunk->transform()->GetLocalPosition().y, stood) << "stopped where it stood";
  // The entries remain in the list although their timers have ended, so the length of CurrentTimes
  // does not tell how many chunks are moving. TimeSuspend answers false for these cancelled
  // entries.
  for (const auto& entry : width_bar->CurrentTimes) {
    EXPECT_FALSE(Quorbel::TimeDropManager::TimeSuspend(entry)) << "no longer running";
  }
}

TEST_F(HudTest, SetMoveParentHangsTheBarUnderAnotherTransform) {
  ASSERT_TRUE(bar);
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  struct Case {
    std::string name;
    std::optional<engine::Vector3> at;
    engine::Vector3 expected;
  };
  // The order of the rows counts: the second finds the bar still at (3, 4, 0) under the same
  // holder, so reaching the origin shows that a missing position resets the place and does not
  // keep the old one.
  const std::vector<Case> cases = {
      {"at a given place", engine::Vector3{3, 4, 0}, {3, 4, 0}},
      {"at the origin when none is given", std::nullopt, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    bar->SetMoveParent(holder->transform(), c.at);
    EXPECT_EQ(bar->transform()->GetParent(), holder->transform()) << c.name;
    EXPECT_EQ(bar->transform()->GetLocalPosition(), c.expected) << c.name;
  }
}

TEST_F(HudTest, ADamageNumberShowsItsDamageInItsColourOrTheDefaultWarmWhite) {
  ASSERT_TRUE(numbers);
  struct Case {
    std::string name;
    std::int32_t damage;
    engine::Color color;
    std::string text;
    engine::Color shown;
  };
  // A request with all four channels at zero stands for "no colour given" and takes
  // kDamageDefaultColor; the red rows show that a given colour is kept. The text is the plain
  // integer, so 0 still shows a number and -5 keeps its sign.
  const std::vector<Case> cases = {
      {"a zero colour shows the default warm white", 7, {0, 0, 0, 0}, "7", kDamageDefaultColor},
      {"a red request shows red", 12, {1, 0, 0, 1}, "12", {1, 0, 0, 1}},
      {"negative damage keeps its minus sign", -5, {0, 0, 0, 0}, "-5", kDamageDefaultColor},
      {"no damage", 0, {1, 0, 0, 1}, "0", {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // Requested at (2, 3, 5), the number stands at (2, 3, -5) before any time passes: x and y are
    // kept and the depth is changed.
    numbers->AddUIObj(AddUIDamgaeData(1, c.damage, root, c.color, 0.012f), {2, 3, 5});
    const std::vector<engine::RichTextLabel*> flying = FlyingNumbers();
    ASSERT_EQ(flying.size(), 1u) << c.name;
    EXPECT_EQ(flying[0]->GetText(), c.text) << c.name;
    EXPECT_EQ(flying[0]->GetColor(), c.shown) << c.name;
    EXPECT_EQ(flying[0]->transform()->GetPosition(), (engine::Vector3{2, 3, -5})) << c.name;
    // Outlasts the 0.8 s flight, so the next case finds its own number alone in the list.
    loop.Advance(1.0f);
    EXPECT_TRUE(FlyingNumbers().empty()) << c.name << ": back in the pool";
  }
}

TEST_F(HudTest, ADamageNumberPopsUpThenFallsAndIsPooledAfterPointEightSeconds) {
  ASSERT_TRUE(numbers);
  numbers->AddUIObj(AddUIDamgaeData(1, 9, root, {0, 0, 0, 0}, 0.012f), {0, 0, 5});
  ASSERT_EQ(FlyingNumbers().size(), 1u);
  // Held through a Ref, because the number leaves the flying list at the end and still has to be
  // inspected in the pool.
  const engine::Ref<engine::RichTextLabel> number = FlyingNumbers()[0];
  EXPECT_EQ(number->transform()->GetLocalScale(), (engine::Vector3{0, 0, 0})) << "it starts with no size";
  // At 0.4 s, half of the flight, the number is at the top of its rise. Its scale has grown from 0
  // to 0.012 * 1.2 = 0.0144, and the sideways drift is at most 0.1.
  loop.Advance(0.4f);
  const engine::Vector3 top = number->transform()->GetPosition();
  // A little way up, so it stays over the node's picture and off the figures of the node above.
  EXPECT_GE(top.y, 0.15f - 1e-3f) << "risen 0.15 to 0.35 units";
  EXPECT_LE(top.y, 0.35f + 1e-3f);
  EXPECT_LE(std::abs(top.x), 0.1f + 1e-3f);
  EXPECT_NEAR(number->transform()->GetLocalScale().x, 0.012f * 1.2f, 1e-4f) << "grown to 1.2 times its size";
  EXPECT_GT(number->GetColor().a, 0.0f) << "still fading";
  // Brings the time to 0.76 s, after the fade ends at 0.75 s and before pooling at 0.8 s. The last
  // step of 0.06 s reaches 0.82 s and crosses that mark.
  loop.Advance(0.36f);
  EXPECT_NEAR(number->GetColor().a, 0.0f, 1e-3f) << "faded out by 0.75 s";
  EXPECT_EQ(FlyingNumbers().size(), 1u) << "still falling";
  loop.Advance(0.06f);
  EXPECT_TRUE(FlyingNumbers().empty()) << "pooled at 0.8 s";
  ASSERT_TRUE(number) << "parked, not destroyed";
  EXPECT_EQ(number->transform()->GetPosition(), InsManager::DisPoint);
}

// A main camera framed as the battle's, so a number is drawn where a player sees it.
void PlaceBattleCamera() {
  // The object has no parent and stays in the test's world. Both tests that measure with DrawnRect
  // call this once, before they add numbers.
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->transform()->SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(8.6f);
  camera->SetIsMain(true);
}

// The screen rectangle a flying number covers as it is drawn now: every glyph quad with its
// outline; nothing when it draws nothing.
std::optional<engine::RectF> DrawnRect(const engine::RichTextLabel& number) {
  // Draws into a local list, so the measurement needs no window and leaves nothing behind for a
  // later call.
  engine::DrawList list;
  number.Draw(list, {engine::Canvas::Of(number.gameObject())});
  std::optional<engine::RectF> covered;
  for (const engine::DrawQuad& quad : list.Quads()) {
    // The outline adds its width on both sides: a quad 20 by 30 with an outline of 2 has a half
    // size of 12 by 17 and covers 24 by 34.
    const engine::Vector2 half = quad.size * 0.5f + engine::Vector2{quad.outline_width, quad.outline_width};
    const engine::RectF rect = engine::RectF::FromMinMax(quad.center - half, quad.center + half);
    // The first quad starts the rectangle and later ones widen it. Starting from an empty
    // optional, not a rectangle at zero, keeps the screen's origin from being counted in.
    covered = covered ? engine::RectF::FromMinMax(
                            {std::min(covered->x, rect.x), std::min(covered->y, rect.y)},
                            {std::max(covered->xMax(), rect.xMax()), std::max(covered->yMax(), rect.yMax())})
                      : rect;
  }
  return covered;
}

// One exchange shows two numbers at once: the player's loss, red, left of the point the finger
// tapped, and the foe's right of the foe's middle. A tap off the middle brings the two starts
// together; whatever the drift, the two must not touch in any frame of their flight, or "1"
// beside "10" reads "110".
TEST_F(HudTest, TheTwoNumbersOfAnExchangeNeverOverlapInAnyFrameOfTheirFlight) {
  ASSERT_TRUE(numbers);
  struct Case {
    const char* name;
    std::int32_t player_loss;
    std::int32_t foe_loss;
    float tap;  // where the finger was, from the foe's middle
  };
  const std::vector<Case> cases = {
      {"a tap on the middle", 1, 10, 0}, {"a tap right of the middle", 1, 10, 0.45f},
      {"a tap far right", 1, 10, 0.8f},  {"a tap left of the middle", 12, 8, -0.4f},
      {"long figures", 123, 1088, 0.3f},
  };
  // The game's own font, so each number is as wide as a player sees it; and the battle's
  // camera, so it is drawn where a player sees it.
  std::string error;
  // An empty result means the font could not be opened, and `error` is then printed with the
  // failure. The installation below lasts to the end of the test.
  std::shared_ptr<engine::FontProvider> face = engine::OpenChineseFont(error);
  ASSERT_TRUE(face) << error;
  const engine::Installation<engine::FontProvider> font(face);
  PlaceBattleCamera();
  const engine::Vector3 foe{1.5f, -2, 0};
  for (const Case& c : cases) {
    for (int exchange = 0; exchange < 12; ++exchange) {  // the drifts differ from one to the next
      const std::string where = fmt::format("{}, exchange {}", c.name, exchange);
      // The foe's number steps to the right of the foe's middle and the player's to the left of
      // the tapped point. A tap 0.8 to the right brings the player's start 0.8 nearer to the foe's
      // number, which is the hard case for keeping them apart.
      numbers->AddUIObj(AddUIDamgaeData(1, c.foe_loss, root, {0, 0, 0, 0}, kDamageBaseSize),
                        DamageNumberPosition(foe, kDamageSideStep));
      numbers->AddUIObj(AddUIDamgaeData(2, c.player_loss, root, {1, 0, 0, 1}, kDamageBaseSize),
                        DamageNumberPosition(foe + engine::Vector3{c.tap, 0.1f, 0}, -kDamageSideStep));
      const std::vector<engine::RichTextLabel*> flying = FlyingNumbers();
      ASSERT_EQ(flying.size(), 2u) << where;
      // References instead of the raw pointers let the loop condition notice a number that was
      // destroyed during its flight.
      const engine::Ref<engine::RichTextLabel> first(flying[0]);
      const engine::Ref<engine::RichTextLabel> second(flying[1]);
      int drawn_together = 0;
      // 48 frames of 1/60 s are 0.8 s, the whole flight. The loop ends sooner when one of the two
      // has been pooled, as a parked number has no place on the screen to compare.
      for (int frame = 1; frame <= 48 && first && second; ++frame) {
        loop.Advance(kFrame);
        if (FlyingNumbers().size() != 2) {
          break;
        }
        const std::optional<engine::RectF> a = DrawnRect(*first);
        const std::optional<engine::RectF> b = DrawnRect(*second);
        // A frame in which one of them draws nothing offers no pair to compare, as can happen at
        // the start when the scale is 0.
        if (!a || !b) {
          continue;
        }
        ++drawn_together;
        const engine::RectF overlap = a->Intersect(*b);
        // Overlap needs both a positive width and a positive height; rectangles that share just an
        // edge or a corner pass.
        EXPECT_FALSE(overlap.w > 0 && overlap.h > 0)
            << where << ", frame " << frame << ": \"" << first->GetText() << "\" at x " << a->x << " to "
            << a->xMax() << " and \"" << second->GetText() << "\" at x " << b->x << " to " << b->xMax();
      }
      // Keeps the test from passing emptily: if the numbers were skipped in most frames, no
      // overlap could have been found.
      EXPECT_GT(drawn_together, 20) << where << ": both numbers were in the air";
      // Empties the air before the next exchange, whose check expects exactly two flying numbers.
      loop.Advance(1.0f);
    }
  }
}

// A blast strikes several foes at once: every number of that frame finds its own place, each
// clear of the others, however close together they were asked for.
TEST_F(HudTest, TheNumbersOfOneBlastAllFindTheirOwnPlace) {
  ASSERT_TRUE(numbers);
  std::string error;
  std::shared_ptr<engine::FontProvider> face = engine::OpenChineseFont(error);
  ASSERT_TRUE(face) << error;
  const engine::Installation<engine::FontProvider> font(face);
  PlaceBattleCamera();
  // Six requests at nearly one spot: x runs from -0.6752 to -0.6252 in steps of 0.01, with the
  // side step alternating between 0.22 and -0.22. Three numbers thus ask for almost the same place
  // on either side. The texts 10 to 15 tell them apart in a failure message.
  for (int i = 0; i < 6; ++i) {
    numbers->AddUIObj(
        AddUIDamgaeData(1, 10 + i, root, {0, 0, 0, 0}, kDamageBaseSize),
        DamageNumberPosition({-0.6752f + 0.01f * static_cast<float>(i), -2, 0}, i % 2 == 0 ? 0.22f : -0.22f));
  }
  const std::vector<engine::RichTextLabel*> flying = FlyingNumbers();
  ASSERT_EQ(flying.size(), 6u);
  // Starting size is zero, so some time must pass before there is anything to measure. At 0.2 s
  // the numbers are well short of being pooled, and the raw pointers taken above still stand for
  // this blast.
  loop.Advance(0.2f);
  for (std::size_t a = 0; a < flying.size(); ++a) {
    // Starting at a + 1 compares each pair once, 15 pairs for six numbers, and keeps a number from
    // being compared with itself.
    for (std::size_t b = a + 1; b < flying.size(); ++b) {
      const std::optional<engine::RectF> ra = DrawnRect(*flying[a]);
      const std::optional<engine::RectF> rb = DrawnRect(*flying[b]);
      ASSERT_TRUE(ra && rb);
      const engine::RectF overlap = ra->Intersect(*rb);
      EXPECT_FALSE(overlap.w > 0 && overlap.h > 0) << flying[a]->GetText() << " and " << flying[b]->GetText();
    }
  }
  loop.Advance(1.0f);
}

TEST_F(HudTest, ABurstOfDamageNumbersMakesNoNewObjectsOnceThePoolHoldsEnough) {
  ASSERT_TRUE(numbers);
  const auto burst = [this] {
    for (int i = 0; i < 200; ++i) {
      numbers->AddUIObj(AddUIDamgaeData(1, i, root, {0, 0, 0, 0}, 0.012f), {0, 0, 5});
    }
  };
  // The first burst fills the pool with 200 numbers in the air at once. The total is taken after
  // they are parked, and parked numbers must be part of it: otherwise taking them out again would
  // raise the count.
  burst();
  EXPECT_EQ(FlyingNumbers().size(), 200u);
  loop.Advance(1.0f);
  const std::size_t filled = CountObjects();
  for (int round = 0; round < 3; ++round) {
    burst();
    // Counted while the 200 numbers are flying, so a single one created beyond the pool would show
    // as a difference.
    EXPECT_EQ(CountObjects(), filled) << "burst " << round << ": every number came from the pool";
    EXPECT_EQ(FlyingNumbers().size(), 200u) << "burst " << round;
    loop.Advance(1.0f);
  }
}

TEST_F(HudTest, EachSlotShowsItsWornWeaponByPictureQualityShapeAndLevel) {
  ASSERT_TRUE(ui);
  struct Case {
    std::string name;
    std::size_t slot;
    WeaponQuality quality;
    int level;
    std::string star, frame;
  };
  // Rows build on one another: slots 0, 1 and 2 are filled and later filled again, so old pictures
  // and levels must be replaced. The quality's number picks the star and frame art, and 9 falls
  // back to the last art, 5.
  const std::vector<Case> cases = {
      {"a plain weapon", 0, WeaponQuality::普通, 0, "QualityStar0", "QualityFrame0"},
      {"fine armour", 1, WeaponQuality::精良, 2, "QualityStar1", "QualityFrame1"},
      {"a rare ring", 2, WeaponQuality::稀有, 5, "QualityStar2", "QualityFrame2"},
      {"an epic weapon over the plain one", 0, WeaponQuality::史诗, 7, "QualityStar3", "QualityFrame3"},
      {"a legendary ring over the rare one", 2, WeaponQuality::传说, 12, "QualityStar4", "QualityFrame4"},
      {"a quality past the art takes the last drawn", 1, static_cast<WeaponQuality>(9), 1, "QualityStar5",
       "QualityFrame5"},
  };
  // Sprites are compared by pointer, which relies on the resource manager handing out the same
  // sprite for the same path.
  const auto art = [](const std::string& name) {
    return ResMgr::GetInstance()->Load<engine::Sprite>("Sprite/UI/" + name);
  };
  for (const Case& c : cases) {
    // The slot's index is cast to the weapon type, so the types' values have to run in the order
    // of the slots, starting at 0.
    WeaponAi* weapon = MakeWeapon(c.name, static_cast<WeaponType>(c.slot), c.quality, c.level);
    ui->battleDownUI->ShowWeaponSlot(c.slot, *weapon);
    const WeaponNodeAi& slot = Slot(c.slot);
    ASSERT_TRUE(slot.m_WeaponSprite.GetSprite()) << c.name;
    EXPECT_EQ(slot.m_WeaponSprite.GetSprite(),
              ResMgr::GetInstance()->Load<engine::Sprite>("Sprite/Weapon/Sword"))
        << c.name;
    EXPECT_EQ(slot.m_WeaponSprite.GetColor().a, 1) << c.name << ": the picture shows";
    EXPECT_EQ(slot.m_WeaponQualitySprite.GetSprite(), art(c.star)) << c.name;
    EXPECT_EQ(slot.m_WeaponQualitySprite.GetColor(),
              WeaponQualityEx::GetQualityColor(static_cast<int>(c.quality)))
        << c.name;
    EXPECT_EQ(slot.m_WeaponImage.GetSprite(), art(c.frame)) << c.name;
    EXPECT_EQ(slot.m_WeaponImage.GetColor().a, 1) << c.name << ": the rim shows";
    // The level's plate and figure show for a weapon with a level; one of level 0 shows neither.
    EXPECT_EQ(slot.m_WeaponLevelSprite.IsShown(), c.level != 0) << c.name << ": the level's plate";
    EXPECT_EQ(slot.m_WeaponNameText.IsShown(), c.level != 0) << c.name << ": the level's figure";
    if (c.level != 0) {
      EXPECT_GT(slot.m_WeaponLevelSprite.GetColor().a, 0.5f) << c.name << ": the level's plate shows";
    }
    // The figure's text is set even for level 0, where it is "0" but hidden; visibility and text
    // are therefore checked apart.
    EXPECT_EQ(slot.m_WeaponNameText.GetText(), std::to_string(c.level)) << c.name;
  }
  // A slot the bar does not have leaves the others as they were.
  WeaponAi* stray = MakeWeapon("stray", WeaponType::武器, WeaponQuality::普通, 99);
  // Index 3 is one past the last slot. Slot 0 must still read "7", the level of the epic weapon
  // that was shown there last, and not 99.
  ui->battleDownUI->ShowWeaponSlot(3, *stray);
  EXPECT_EQ(Slot(0).m_WeaponNameText.GetText(), "7");
}

TEST_F(HudTest, TheEmptySlotsShowOnlyTheirSocketsEachOfItsOwnShape) {
  ASSERT_TRUE(ui);
  std::vector<engine::SpritePtr> sockets;
  for (std::size_t i = 0; i < 3; ++i) {
    const WeaponNodeAi& slot = Slot(i);
    // The socket is the image on the slot's own object, apart from the weapon picture, frame, star
    // and level plate, which must all be at alpha 0 while nothing is worn.
    const auto* socket = slot.GetComponent<engine::UiImage>();
    ASSERT_NE(socket, nullptr) << "slot " << i;
    ASSERT_TRUE(socket->sprite) << "slot " << i;
    // Comparing with the sockets seen so far covers every pair, since each later slot meets all
    // earlier ones.
    for (const engine::SpritePtr& other : sockets) {
      EXPECT_NE(socket->sprite, other) << "slot " << i << " looks like another";
    }
    sockets.push_back(socket->sprite);
    EXPECT_EQ(slot.m_WeaponSprite.GetColor().a, 0) << "slot " << i;
    EXPECT_EQ(slot.m_WeaponImage.GetColor().a, 0) << "slot " << i;
    EXPECT_EQ(slot.m_WeaponQualitySprite.GetColor().a, 0) << "slot " << i;
    EXPECT_EQ(slot.m_WeaponLevelSprite.GetColor().a, 0) << "slot " << i;
  }
}

TEST_F(HudTest, HoldingAWornWeaponsSlotOpensItsInformationPanelAndLiftingTheFingerClosesIt) {
  ASSERT_TRUE(ui);
  struct Case {
    std::string name;
    std::size_t slot;
    std::vector<std::string> worn;  // shown in the slot in turn; the last is the one held
    std::string title;              // the panel's first line, "" for none
  };
  const std::vector<Case> cases = {
      {"the weapon slot", 0, {"短剑"}, "短剑"},
      {"the armour slot", 1, {"皮甲"}, "皮甲"},
      {"the ring slot after a second ring: only the second opens", 2, {"铜戒", "银戒"}, "银戒"},
  };
  for (const Case& c : cases) {
    // For the ring slot two weapons are shown in turn. If the first one's hold handler stayed in
    // place beside the second's, the panel could open for the wrong ring or hold two sets of
    // lines.
    for (const std::string& name : c.worn) {
      ui->battleDownUI->ShowWeaponSlot(
          c.slot, *MakeWeapon(name, static_cast<WeaponType>(c.slot), WeaponQuality::精良, 1));
    }
    const engine::Vector2 at = SlotOnScreen(c.slot);
    // The finger stays down across both advances: at 0.2 s the panel must still be closed, at 0.7
    // s open. The length needed for a hold thus lies between these two times.
    platform.InjectDown(at);
    loop.Advance(0.2f);
    EXPECT_EQ(InfoPanelTitle(), "") << c.name << ": not before the hold";
    loop.Advance(0.5f);
    EXPECT_EQ(InfoPanelTitle(), c.title) << c.name;
    ASSERT_NE(InfoPanel(), nullptr) << c.name;
    // Compares the lines the panel knows of with the objects actually hanging under EntryParent;
    // lines left over from an earlier opening would make the second number larger.
    EXPECT_EQ(InfoPanel()->m_Childs.size(), InfoPanel()->EntryParent->gameObject()->Children().size())
        << c.name << ": one set of lines";
    platform.InjectUp(at);
    // Gives the panel half a second to go. InfoPanelTitle accepts either way of closing, the panel
    // removed or its alpha at 0.
    loop.Advance(0.5f);
    EXPECT_EQ(InfoPanelTitle(), "") << c.name << ": lifting the finger hides it";
  }
}

TEST_F(HudTest, HoldingASlotWhoseWeaponIsGoneOpensNothing) {
  ASSERT_TRUE(ui);
  WeaponAi* weapon = MakeWeapon("熔掉的剑", WeaponType::武器, WeaponQuality::普通, 1);
  ui->battleDownUI->ShowWeaponSlot(0, *weapon);
  // The weapon's object goes at once while the slot has already been given it, so the hold has to
  // cope with a weapon that no longer exists.
  engine::DestroyImmediate(weapon->gameObject());
  const engine::Vector2 at = SlotOnScreen(0);
  platform.InjectDown(at);
  // As long as the 0.2 s plus 0.5 s after which the panel is open in the test above, so an empty
  // title is not merely a hold cut short.
  loop.Advance(0.7f);
  EXPECT_EQ(InfoPanelTitle(), "");
  platform.InjectUp(at);
  loop.Advance(0.1f);
}

TEST_F(HudTest, TheFirePowerShowsAsFiguresAndAsTheGaugesFill) {
  ASSERT_TRUE(ui);
  struct Case {
    int power;
    std::string text;
    float fill;
  };
  // The maximum is 100, so the fill is power / 100: 37 fills 0.37 of the gauge. Five spaces stand
  // between the two figures in the text. The values fall from row to row, so the gauge must also
  // go down, to 0 at the end.
  const std::vector<Case> cases = {{100, "100     100", 1}, {37, "37     100", 0.37f}, {0, "0     100", 0}};
  const BattleDownUI& down = *ui->battleDownUI;
  ASSERT_TRUE(down.m_FireGaugeFill);
  for (const Case& c : cases) {
    ui->battleDownUI->ShowFirePower(c.power);
    EXPECT_EQ(down.m_FirePower->GetText(), c.text) << c.power;
    EXPECT_FLOAT_EQ(down.m_FireGaugeFill->GetFillAmount(), c.fill) << c.power;
  }
}

}  // namespace
