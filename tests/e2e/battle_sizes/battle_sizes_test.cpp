// The battle as it is drawn at each UI size (小, 标准, 大) on a 9:16 screen at half and full
// reference size and on a 20:9 phone: the rectangles the renderer is given for the board's
// text and the HUD's parts. Every size keeps all of it on the screen and nothing covered, and
// the text a player reads on the board is at least 32 pixels of the 1080 x 1920 reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/game_mgr.h"
#include "game/battle/map_manager.h"
#include "game/battle/rules/weapon_rules.h"
#include "game/demo/battle_start.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/settings/player_settings.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

using namespace torchfall;

namespace {

constexpr float kLeastReferencePixels = 32;

struct Screen {
  const char* name;
  engine::Vector2 size;
};

const std::vector<Screen> kScreens = {
    {"540 x 960", {540, 960}},
    {"1080 x 1920", {1080, 1920}},
    {"1080 x 2400", {1080, 2400}},
};

const std::vector<UiScale> kUiScales = {UiScale::Small, UiScale::Normal, UiScale::Large};

bool Overlap(const engine::RectF& a, const engine::RectF& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::string Show(const engine::RectF& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
         std::to_string(static_cast<int>(r.w)) + " x " + std::to_string(static_cast<int>(r.h));
}

// The box of what a drawer put in `list`.
std::optional<engine::RectF> Bounds(const engine::DrawList& list) {
  if (list.Quads().empty()) {
    return std::nullopt;
  }
  engine::Vector2 lo{1e9f, 1e9f};
  engine::Vector2 hi{-1e9f, -1e9f};
  for (const engine::DrawQuad& quad : list.Quads()) {
    lo = {std::min(lo.x, quad.center.x - quad.size.x * 0.5f),
          std::min(lo.y, quad.center.y - quad.size.y * 0.5f)};
    hi = {std::max(hi.x, quad.center.x + quad.size.x * 0.5f),
          std::max(hi.y, quad.center.y + quad.size.y * 0.5f)};
  }
  return engine::RectF::FromMinMax(lo, hi);
}

// One text drawn on a board node, as the renderer gets it.
struct BoardText {
  std::string node;  // the node's name and anchor cell
  std::string part;  // the text's object name
  std::string text;
  engine::RectF drawn;  // screen pixels
  engine::RectF cell;   // the screen rectangle of the node's shape
  float em = 0;         // letter height, in pixels of the reference screen
  float screen_em = 0;  // the same in this screen's pixels
};

class BattleSizes : public ::testing::Test {
 protected:
  BattleSizes() {
    engine::Paths::SetAssetRoot(TORCHFALL_BUILT_ASSETS);
    SetBuiltinAssetRoot(TORCHFALL_BUILT_ASSETS);
    data_dir_ =
        std::filesystem::temp_directory_path() / ("torchfall-battle-sizes-" + std::to_string(::getpid()));
  }
  ~BattleSizes() override { std::filesystem::remove_all(data_dir_); }

  // A new game on `screen` with the UI size `scale`, its first level fallen, a long-named
  // weapon (the staff with the entry 博学的) placed on the bottom row's free cell.
  struct Game {
    engine::World world;
    engine::FrameLoop loop{world};
    engine::HeadlessPlatform platform;
  };

  std::unique_ptr<Game> Start(engine::Vector2 screen, UiScale scale) {
    auto game = std::make_unique<Game>();
    game->world.Service<engine::PlatformService>().Attach(&game->platform);
    game->platform.SetScreenSize(screen);
    std::filesystem::remove_all(data_dir_);
    BinaryDataMgr::SetPersistentDataPath(data_dir_);
    engine::Input::Service();
    StartGameServices();
    PlayerSettings settings = CurrentPlayerSettings();
    settings.uiScale = scale;
    UsePlayerSettings(settings);
    ApplyCurrentPlayerSettings();
    EXPECT_TRUE(StartBattleScene());
    game->loop.Advance(3.0f);
    PlaceStaff();
    game->loop.Advance(1.0f);
    return game;
  }

  static BattleMgr* Battle() {
    return GameMgr::GetInstance() ? GameMgr::GetInstance()->GetBattleMgr() : nullptr;
  }

  // Weapon row `id` with the entries named `entries` (their words before its name, as a roll
  // gives them), `name` in place of the row's name when given, on the bottom row's first free
  // cell; null when there is none.
  static engine::GameObject* PlaceWeapon(std::int32_t id, const std::vector<std::string>& entries,
                                         const std::string& name = "", std::int32_t level = 0) {
    BattleMgr* battle = Battle();
    EXPECT_NE(battle, nullptr);
    if (battle == nullptr) {
      return nullptr;
    }
    EnemyManager& owner = *battle->EnemyMgr;
    engine::GameObject* node = owner.InsEnemyNode(id, 0, false, true, true, false);
    EXPECT_NE(node, nullptr) << id;
    if (node == nullptr) {
      return nullptr;
    }
    auto* weapon = node->GetComponent<WeaponAi>();
    WeaponState state = weapon->State();
    if (!name.empty()) {
      state.m_Data.WeaponName = name;
    }
    state.m_Data.LevelLv = level;
    for (const std::string& word : entries) {
      EntryData entry;
      entry.EntryName = word;
      AddEntryData(state, entry, 1);
    }
    weapon->SetState(state);
    weapon->RefreshUI();
    for (std::int32_t x = 0; x < battle->MapMgr->MapSizeX; ++x) {
      if (owner.GetBoard().NodeAt(x, 0) == nullptr && !owner.GetBoard().IsBlocked(x, 0)) {
        owner.AddMap(node, x, 0);
        return node;
      }
    }
    ADD_FAILURE() << "no free cell on the bottom row for weapon " << id;
    owner.ForgetNode(node);
    engine::DestroyImmediate(node);
    return nullptr;
  }

  static void PlaceStaff() { PlaceWeapon(2004, {"博学的"}); }

  // The node's name and the cell it rests on.
  static std::string NodeLabel(const engine::GameObject* object) {
    const EnemyManager& owner = *Battle()->EnemyMgr;
    const BoardNode* placed = owner.GetBoard().FindNode(owner.KeyOf(object));
    if (placed == nullptr) {
      return object->GetName() + " off the board";
    }
    return object->GetName() + " at " + std::to_string(placed->CurrentNodePos.X) + "," +
           std::to_string(placed->CurrentNodePos.Y);
  }

  // Every text drawn on the board's nodes.
  static std::vector<BoardText> BoardTexts() {
    std::vector<BoardText> texts;
    const engine::Camera* camera = engine::Camera::main();
    BattleMgr* battle = Battle();
    if (camera == nullptr || battle == nullptr) {
      ADD_FAILURE() << "no camera or no battle";
      return texts;
    }
    const engine::Vector2 view = camera->ViewSize();
    const float reference = std::min(view.x / 1080, view.y / 1920);
    const float cell = battle->MapMgr->NodeSize;
    for (engine::GameObject* object : battle->EnemyMgr->m_Nodes()) {
      const auto* node = object->GetComponent<NodeAi>();
      const BoardNode* placed = battle->EnemyMgr->GetBoard().FindNode(battle->EnemyMgr->KeyOf(object));
      if (node == nullptr || placed == nullptr) {
        continue;
      }
      // The shape's cells on the screen.
      engine::Vector2 lo{1e9f, 1e9f};
      engine::Vector2 hi{-1e9f, -1e9f};
      for (const IntTwo& offset : node->GetNodePos()) {
        const engine::Vector3 middle = battle->MapMgr->CellWorldPosition(
            {placed->CurrentNodePos.X + offset.X, placed->CurrentNodePos.Y + offset.Y});
        const engine::Vector3 a = camera->WorldToScreenPoint(middle - engine::Vector3{cell, cell, 0} * 0.5f);
        const engine::Vector3 b = camera->WorldToScreenPoint(middle + engine::Vector3{cell, cell, 0} * 0.5f);
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
      }
      const engine::RectF shape = engine::RectF::FromMinMax(lo, hi);
      const std::string name = NodeLabel(object);
      for (engine::TextMesh* mesh : object->GetComponentsInChildren<engine::TextMesh>(false)) {
        if (mesh->GetText().empty()) {
          continue;
        }
        engine::DrawList list;
        mesh->Submit(list, *camera);
        const std::optional<engine::RectF> drawn = Bounds(list);
        if (!drawn) {
          continue;
        }
        const float screen_em = mesh->GetFontSize() * mesh->GetCharacterSize() / 10 *
                                std::fabs(mesh->transform()->GetLossyScale().y) * camera->PixelsPerUnit();
        texts.push_back({name, mesh->gameObject()->GetName(), mesh->GetText(), *drawn, shape,
                         screen_em / reference, screen_em});
      }
    }
    return texts;
  }

  // The screen rectangle of the HUD part at `path` (under the battle's "BattleUI").
  static std::optional<engine::RectF> HudRect(const std::string& path) {
    BattleMgr* battle = Battle();
    engine::GameObject* hud = battle != nullptr ? battle->gameObject()->FindChild("BattleUI") : nullptr;
    engine::GameObject* part = hud != nullptr ? hud->FindChild(path) : nullptr;
    const auto* rect = part != nullptr ? dynamic_cast<engine::RectTransform*>(part->transform()) : nullptr;
    if (rect == nullptr) {
      return std::nullopt;
    }
    return engine::Canvas::Of(part)->ScreenRectOf(*rect);
  }

  // Every drawn part of the HUD (pictures and labels), by path.
  static std::map<std::string, engine::RectF> HudParts() {
    std::map<std::string, engine::RectF> parts;
    BattleMgr* battle = Battle();
    engine::GameObject* hud = battle != nullptr ? battle->gameObject()->FindChild("BattleUI") : nullptr;
    if (hud == nullptr) {
      return parts;
    }
    for (engine::Graphic* graphic : hud->GetComponentsInChildren<engine::Graphic>(false)) {
      const auto* rect = dynamic_cast<engine::RectTransform*>(graphic->transform());
      if (rect == nullptr || graphic->color.a <= 0) {
        continue;
      }
      std::string path = graphic->gameObject()->GetName();
      for (const engine::Transform* at = graphic->transform()->GetParent();
           at != nullptr && at != hud->transform(); at = at->GetParent()) {
        path.insert(0, at->gameObject()->GetName() + "/");
      }
      parts[path] = engine::Canvas::Of(graphic->gameObject())->ScreenRectOf(*rect);
    }
    return parts;
  }

  static std::shared_ptr<engine::FontProvider> ChineseFont() {
    std::string error;
    std::shared_ptr<engine::FontProvider> font = engine::OpenChineseFont(error);
    EXPECT_TRUE(font) << error;
    return font;
  }

  std::filesystem::path data_dir_;
  // The game's own font, so the text is measured and drawn as a player sees it.
  engine::Installation<engine::FontProvider> font_{ChineseFont()};
  engine::Installation<engine::ImageDecoder> decoder_{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation installation_;
};

// Each text at least the readable height, inside its node's cells and clear of every other.
void ExpectReadableAndApart(const std::vector<BoardText>& texts, const std::string& name) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const BoardText& text = texts[i];
    const std::string what = name + ": " + text.node + "'s " + text.part + " \"" + text.text + "\"";
    EXPECT_GE(text.em, kLeastReferencePixels - 0.5f) << what << " is " << text.em << " reference pixels high";
    const engine::RectF& c = text.cell;
    EXPECT_TRUE(text.drawn.x >= c.x - 1 && text.drawn.xMax() <= c.xMax() + 1 && text.drawn.y >= c.y - 1 &&
                text.drawn.yMax() <= c.yMax() + 1)
        << what << " at " << Show(text.drawn) << " leaves its node's cells " << Show(c);
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(Overlap(text.drawn, texts[j].drawn))
          << what << " at " << Show(text.drawn) << " covers " << texts[j].node << "'s " << texts[j].part
          << " \"" << texts[j].text << "\" at " << Show(texts[j].drawn);
    }
  }
}

std::string Case(const Screen& screen, UiScale scale) {
  return std::string(screen.name) + " at UI size " + std::string(UiScaleLabel(scale));
}

TEST_F(BattleSizes, EveryPartOfTheHudIsOnTheScreenAndClearOfTheBoard) {
  for (const Screen& screen : kScreens) {
    for (UiScale scale : kUiScales) {
      const std::string name = Case(screen, scale);
      auto game = Start(screen.size, scale);
      const std::optional<engine::RectF> bar = HudRect("BattleUI/DownBg");
      const std::optional<engine::RectF> pause = HudRect("BattleUI/ExitButton");
      ASSERT_TRUE(bar && pause) << name;
      const engine::RectF whole{0, 0, screen.size.x, screen.size.y};
      for (const auto& [path, rect] : HudParts()) {
        EXPECT_TRUE(rect.x >= -0.5f && rect.xMax() <= whole.w + 0.5f && rect.y >= -0.5f &&
                    rect.yMax() <= whole.h + 0.5f)
            << name << ": " << path << " at " << Show(rect) << " leaves the screen";
      }
      // The bar's parts side by side, none over another.
      const std::vector<std::string> apart = {
          "BattleUI/AttributeBg/HpIcon",       "BattleUI/AttributeBg/HpAttribute",
          "BattleUI/AttributeBg/FireIcon",     "BattleUI/AttributeBg/FireGauge",
          "BattleUI/WeaponParent/Slot0",       "BattleUI/WeaponParent/Slot1",
          "BattleUI/WeaponParent/Slot2",       "BattleUI/AttributeBg/AtkAttribute",
          "BattleUI/AttributeBg/DefAttribute", "BattleUI/AttributeBg/MagicAttribute"};
      for (std::size_t i = 0; i < apart.size(); ++i) {
        for (std::size_t j = i + 1; j < apart.size(); ++j) {
          const std::optional<engine::RectF> a = HudRect(apart[i]);
          const std::optional<engine::RectF> b = HudRect(apart[j]);
          ASSERT_TRUE(a && b) << name << ": " << apart[i] << ", " << apart[j];
          EXPECT_FALSE(Overlap(*a, *b)) << name << ": " << apart[i] << " at " << Show(*a) << " covers "
                                        << apart[j] << " at " << Show(*b);
        }
      }
      const std::vector<BoardText> texts = BoardTexts();
      ASSERT_FALSE(texts.empty()) << name;
      for (const BoardText& text : texts) {
        EXPECT_GE(text.drawn.y, bar->yMax())
            << name << ": " << text.node << "'s " << text.part << " \"" << text.text << "\" at "
            << Show(text.drawn) << " is under the lower bar, whose top is at " << bar->yMax();
        EXPECT_FALSE(Overlap(text.drawn, *pause))
            << name << ": " << text.node << "'s " << text.part << " is under the pause button";
        EXPECT_GE(text.cell.y, bar->yMax()) << name << ": " << text.node << " is under the lower bar";
        EXPECT_FALSE(Overlap(text.cell, *pause)) << name << ": " << text.node << " is under the pause button";
      }
    }
  }
}

TEST_F(BattleSizes, TheBoardsTextIsReadableAndKeepsToItsNode) {
  for (const Screen& screen : kScreens) {
    for (UiScale scale : kUiScales) {
      const std::string name = Case(screen, scale);
      auto game = Start(screen.size, scale);
      const std::vector<BoardText> texts = BoardTexts();
      ASSERT_FALSE(texts.empty()) << name;
      ExpectReadableAndApart(texts, name);
    }
  }
}

// A plate shows the longest form of the name that reads: the whole name, else the name without
// its entries' words (the information panel lists the entries), else that on two lines, else
// that cut short; never a name squeezed below the readable height.
TEST_F(BattleSizes, ALongNameIsShortenedOrWrappedNeverSqueezed) {
  struct Case {
    const char* name;
    std::int32_t id;
    std::vector<std::string> entries;
    std::string renamed;  // the row's name replaced, when not empty
    std::string plate;    // what the plate reads; a trailing "…" stands for any cut
  };
  const std::vector<Case> cases = {
      {"a short name", 2001, {}, "", "木剑"},
      {"four characters on one line", 2004, {}, "", "学徒法杖"},
      {"an entry's words dropped", 2004, {"博学的"}, "", "学徒法杖"},
      {"two entries dropped, five characters on two lines", 2011, {"坚固的", "锋利的"}, "", "守护者\n之盾"},
      {"a name no plate holds, cut short", 2001, {}, "深渊最底层的远古炎魔之刃", "…"},
  };
  for (const Screen& screen : kScreens) {
    auto game = Start(screen.size, UiScale::Normal);
    for (const Case& c : cases) {
      const std::string name = std::string(screen.name) + ", " + c.name;
      // A level of two figures, so its badge is drawn beside the name as well.
      engine::GameObject* node = PlaceWeapon(c.id, c.entries, c.renamed, 12);
      ASSERT_NE(node, nullptr) << name;
      game->loop.Advance(1.0f);
      std::optional<BoardText> plate;
      for (const BoardText& text : BoardTexts()) {
        if (text.part == "NameText" && text.node == NodeLabel(node)) {
          plate = text;
        }
      }
      ASSERT_TRUE(plate) << name << ": no name on the plate";
      ExpectReadableAndApart(BoardTexts(), name);
      if (c.plate == "…") {
        EXPECT_TRUE(plate->text.ends_with("…") && plate->text.find('\n') != std::string::npos)
            << name << ": \"" << plate->text << "\"";
      } else {
        EXPECT_EQ(plate->text, c.plate) << name;
      }
      EXPECT_GE(plate->em, kLeastReferencePixels - 0.5f) << name;
      EXPECT_LE(plate->drawn.w, plate->cell.w) << name << ": " << Show(plate->drawn);
      Battle()->EnemyMgr->ForgetNode(node);
      engine::DestroyImmediate(node);
    }
  }
}

// The board's text follows the UI size as the HUD's does.
TEST_F(BattleSizes, TheBoardsTextGrowsWithTheUiSize) {
  for (const Screen& screen : kScreens) {
    std::map<UiScale, float> hp;
    std::map<UiScale, float> bar;
    for (UiScale scale : kUiScales) {
      auto game = Start(screen.size, scale);
      for (const BoardText& text : BoardTexts()) {
        if (text.part == "Hp" && text.node.starts_with("EnemyNode") && text.text == "12") {
          hp[scale] = text.screen_em;
        }
      }
      bar[scale] = HudRect("BattleUI/DownBg")->h;
    }
    const std::string name = screen.name;
    ASSERT_EQ(hp.size(), 3u) << name << ": a slime's HP (12) is on the board at every size";
    EXPECT_GT(bar[UiScale::Large], bar[UiScale::Normal] * 1.05f) << name;
    EXPECT_GT(hp[UiScale::Large], hp[UiScale::Normal] * 1.04f) << name << ": 大 grows the figures";
    EXPECT_LT(hp[UiScale::Small], hp[UiScale::Normal]) << name << ": 小 shrinks them";
  }
}

}  // namespace
