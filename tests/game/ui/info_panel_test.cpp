/*
 * Checks the info panel that opens on a board node, together with the rich text, placement and
 * sizing helpers it is built from. The string helpers are tested without a world; the rest runs in
 * a fixture with a world, a frame loop and a headless platform, where time passes when a test
 * steps the loop. Panel tests build a weapon or an enemy, hand it to NodeAiEx::InterEntry and read
 * the lines back from the panel cached by the UI manager. The lines exist right after that call,
 * but sizes, fades and destruction need frames first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/text/font.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "game/nodes/node_ai_ex.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/ui/entry/entry_ex.h"
#include "game/ui/entry/rich_text_extension.h"
#include "game/ui/info/line_panels.h"
#include "game/ui/info/node_info_lines.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/ui_manager.h"

using namespace torchfall;
using torchfall::Quor_bel::EntryEx;

namespace {

namespace fs = std::filesystem;

// ---- RichTextExtension ----

struct RichCase {
  const char* name;
  // Filled while the table is built and held as its own string, so later calls that overwrite the
  // shared RichTextExtension::str cannot change it.
  std::optional<std::string> got;
  // An empty optional means the call must return none; an empty string would not compare equal to
  // it.
  std::optional<std::string> want;
};

// The third argument picks the form: string, number or colour. The colour form writes a colour tag
// whatever kind is passed, while the number form gives none for colour and bold. Spaces count:
// bold and italic pad the text on both sides, size only after it.
TEST(RichTextExtensionTest, EveryFormIsWrittenExactlyAndUnhandledKindsGiveNone) {
  const engine::Color blue{0, 0, 1, 1};
  // Channels become two hex digits each: 0.92156863 * 255 is 235, or EB, and 0.015686275 * 255 is
  // 4, or 04. The half alpha further down gives 127.5, which rounds up to 128, or 80.
  const engine::Color legend{1, 0.92156863f, 0.015686275f, 1};
  const auto unhandled = static_cast<RichEnum>(9);
  const std::vector<RichCase> cases = {
      {"bold ignores its data", RichTextExtension::RichText("攻击", RichEnum::粗体, "whatever"),
       "<b> 攻击 </b>"},
      {"italic", RichTextExtension::RichText("攻击", RichEnum::斜体, ""), "<i> 攻击 </i>"},
      {"size by string", RichTextExtension::RichText("攻击", RichEnum::大小, "40"), "<size=40>攻击 </size>"},
      {"colour by string", RichTextExtension::RichText("攻击", RichEnum::颜色, "#FF0000FF"),
       "<color=#FF0000FF>攻击</color>"},
      {"sprite by name", RichTextExtension::RichText("x", RichEnum::精灵, "攻击"), "x<sprite name=攻击>"},
      {"string form, unknown kind", RichTextExtension::RichText("x", unhandled, "1"), std::nullopt},
      {"size by number", RichTextExtension::RichText("攻击", RichEnum::大小, 40), "<size=40>攻击 </size>"},
      {"sprite by number", RichTextExtension::RichText("x", RichEnum::精灵, 3), "x<sprite=3>"},
      {"number form, colour", RichTextExtension::RichText("x", RichEnum::颜色, 3), std::nullopt},
      {"number form, bold", RichTextExtension::RichText("x", RichEnum::粗体, 3), std::nullopt},
      {"colour value ignores bold", RichTextExtension::RichText("攻击", RichEnum::粗体, blue),
       "<color=#0000FFFF>攻击</color>"},
      {"colour value, legend quality", RichTextExtension::RichText("传说", RichEnum::颜色, legend),
       "<color=#FFEB04FF>传说</color>"},
      {"colour value, half alpha rounds",
       RichTextExtension::RichText("a", RichEnum::颜色, engine::Color{1, 1, 1, 0.5f}),
       "<color=#FFFFFF80>a</color>"},
      {"colour value out of range is clamped",
       RichTextExtension::RichText("a", RichEnum::精灵, engine::Color{2, -1, 0, 1}),
       "<color=#FF0000FF>a</color>"},
  };
  for (const RichCase& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.name;
  }
}

// Every form writes into one static string, so a caller that needs a result for longer has to copy
// it before the next call.
TEST(RichTextExtensionTest, TheSharedResultHoldsOnlyTheLastCall) {
  (void)RichTextExtension::RichText("a", RichEnum::粗体, "");
  (void)RichTextExtension::RichText("b", RichEnum::斜体, "");
  EXPECT_EQ(RichTextExtension::str, "<i> b </i>") << "results never accumulate";
  (void)RichTextExtension::RichText("c", RichEnum::颜色, 1);
  // The number form returns none for a colour, yet it must still clear the string, or the italic
  // "b" of the call before would remain readable.
  EXPECT_EQ(RichTextExtension::str, "") << "a kind with no form leaves nothing behind";
}

// ---- The panel and the layout helpers, in a headless game world ----

class InfoPanelTest : public ::testing::Test {
 protected:
  // The members are complete before this body runs, so the world's service can take the platform
  // here. TORCHFALL_SOURCE_DIR must be set, since a path cannot be built from the null that getenv
  // gives otherwise.
  InfoPanelTest() {
    platform_service.Attach(&platform);
    engine::Paths::SetAssetRoot(fs::path(std::getenv("TORCHFALL_SOURCE_DIR")) / "assets");
  }

  // A label on the Top layer, 300 wide, holding `text`.
  engine::RichTextLabel* MakeLabel(const std::string& text) {
    engine::GameObject* object = engine::GameObject::Create("Label");
    // The transform is swapped first, because the parent and the size below are set on the new
    // RectTransform.
    auto* rect = object->ReplaceTransform<engine::RectTransform>();
    rect->SetParent(UIManager::GetInstance()->GetLayerFather(E_UI_Layer::Top), false);
    // 300 is wider than the texts used with this helper and 10 is lower than one line at font size
    // 40, so a resize shows on either axis.
    rect->SetSizeDelta({300, 10});
    auto* label = object->AddComponent<engine::RichTextLabel>();
    label->SetFontSize(40);
    label->SetText(text);
    return label;
  }

  // The figures all differ, so a base stat cannot be mistaken for an entry's stat in the expected
  // lines. The first entry has one stat and the second has two; stats an entry leaves unset must
  // produce no text.
  WeaponAi* MakeWeapon() {
    engine::GameObject* object = engine::GameObject::Create("Weapon");
    auto* weapon = object->AddComponent<WeaponAi>();
    WeaponState state;
    state.m_Data.WeaponName = "锋利的短剑";
    state.m_Data.Introduce = "一把普通的短剑。";
    state.m_Data.Quality = WeaponQuality::稀有;
    state.m_Data.Type = WeaponType::武器;
    state.m_Data.LevelLv = 3;
    state.m_Data.Atk = 5;
    state.m_Data.Hp = 10;
    EntryData sharp;
    sharp.EntryId = 1;
    sharp.Atk = 2;
    EntryData sturdy;
    sturdy.EntryId = 2;
    sturdy.Hp = 4;
    sturdy.Mag = 1;
    state.l_EntryDatas = {sharp, sturdy};
    weapon->SetState(state);
    return weapon;
  }

  SoldierAi* MakeEnemy() {
    engine::GameObject* object = engine::GameObject::Create("Enemy");
    auto* enemy = object->AddComponent<SoldierAi>();
    // The soldier's data already exists once the component is added, so it is edited in place
    // through a reference instead of being handed over whole as for the weapon.
    EnemyData& data = enemy->l_Soldierbase->m_Data;
    data.EnemyName = "史莱姆";
    data.Node_Type = NodeType::Enemy;
    data.Atk = 3;
    data.Hp = 12;
    data.Introduce = "软绵绵的小怪。";
    return enemy;
  }

  // Looks the panel up on each call instead of keeping a pointer, so a test that presses twice
  // reads whichever panel is cached at that moment.
  static RetEntryParent* Panel() {
    return UIManager::GetInstance()->GetPanel<RetEntryParent>("RetEntryParent");
  }

  // Each line as its object's name and its texts, sprite tags and all.
  static std::vector<std::string> Describe(const RetEntryParent& panel) {
    // Gives strings such as "NodeTextTwo|left|right", so that order, object names and texts are
    // compared in one step. A line without labels, such as ImageSplit, is just its name.
    std::vector<std::string> out;
    // Each Ref is followed without a check, so the lines must still be alive when this is called.
    for (const engine::Ref<engine::Transform>& line : panel.m_Childs) {
      std::string text = line->gameObject()->GetName();
      for (engine::RichTextLabel* label :
           line->gameObject()->GetComponentsInChildren<engine::RichTextLabel>(true)) {
        text += "|" + label->GetText();
      }
      out.push_back(text);
    }
    return out;
  }

  // Declaration order matters from here on: members are destroyed in reverse, so the decoder, the
  // font and the game outlive the world, and the loop goes before the world it was built on.
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  // A font with fixed metrics makes text sizes predictable, which the size checks below depend on.
  engine::Installation<engine::FontProvider> font{std::make_shared<engine::FixedFontProvider>()};
  app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform{{540, 960}};
  // A reference to the world's own service, so it has to be declared after the world.
  engine::PlatformService& platform_service = world.Service<engine::PlatformService>();
};

// ---- Quor_bel::EntryParent ----

TEST_F(InfoPanelTest, PlusAppendsTheRightEntriesToTheLeftAndLeavesTheRightAlone) {
  using Quor_bel::Entry;
  using Quor_bel::EntryLoadType;
  using Quor_bel::EntryType;
  Quor_bel::EntryParent a("A", Quor_bel::EntryParentCanvasType::Screen);
  Quor_bel::EntryParent b("B", Quor_bel::EntryParentCanvasType::Screen);
  a.Entry.emplace_back(EntryType::BaseString, EntryLoadType::ResourceLoad, "a1");
  b.Entry.emplace_back(EntryType::BaseString, EntryLoadType::ResourceLoad, "b1");
  b.Entry.emplace_back(EntryType::BaseImage, EntryLoadType::ResourceLoad, "b2");
  // The operator changes its left operand and returns a reference to it, so a + b acts like an
  // append to a, and sum is no third object.
  Quor_bel::EntryParent& sum = a + b;
  EXPECT_EQ(&sum, &a);
  std::vector<std::string> names;
  for (const Entry& entry : a.Entry) {
    names.push_back(entry.LoadName);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a1", "b1", "b2"}));
  // Fatal on failure, because the next line indexes the list.
  ASSERT_EQ(b.Entry.size(), 2U);
  EXPECT_EQ(b.Entry[0].LoadName, "b1");
}

// With the arguments used here, the expected y is the starting y plus the box height, held within
// 0.4 of the screen height either way. For height 200, y 350 and screen 1000 that is 550, cut to
// 400; for y -900 it is -700, cut to -400.
struct ScreenPosCase {
  const char* name;
  float height;
  float y;
  std::optional<float> screen;  // none: the reference canvas
  float want;
};

TEST_F(InfoPanelTest, SetScreenPosLiftsABoxByItsHeightThenClampsItToFourTenthsOfTheScreen) {
  const std::vector<ScreenPosCase> cases = {
      {"lifted by its height", 200, 0, 1000, 200},
      {"clamped at the top", 200, 350, 1000, 400},
      {"clamped at the bottom", 200, -900, 1000, -400},
      {"the reference canvas is 1920 high", 200, 350, std::nullopt, 550},
      {"the reference clamp is 768", 200, 600, std::nullopt, 768},
  };
  for (const ScreenPosCase& c : cases) {
    engine::GameObject* object = engine::GameObject::Create("Box");
    auto* box = object->ReplaceTransform<engine::RectTransform>();
    box->SetSizeDelta({120, c.height});
    // x and z start away from 0, so the checks can tell a kept coordinate from one that was reset.
    box->SetLocalPosition({33, c.y, 5});
    if (c.screen) {
      EntryEx::SetScreenPos(box, 2, *c.screen);
    } else {
      // Leaving the height out selects the reference canvas, whose limit is 1920 * 0.4 = 768: 600
      // + 200 is cut to that, while 350 + 200 passes unchanged.
      EntryEx::SetScreenPos(box, 2);
    }
    EXPECT_FLOAT_EQ(box->GetLocalPosition().y, c.want) << c.name;
    EXPECT_FLOAT_EQ(box->GetLocalPosition().x, 33) << c.name << ": x is kept";
    EXPECT_FLOAT_EQ(box->GetLocalPosition().z, 0) << c.name << ": z goes to 0";
  }
}

// The lift starts from the box's current position, so repeating the call is not harmless: 0 + 200
// + 200 = 400, still below the limit of 768. Code that places a box again has to reset its y
// first.
TEST_F(InfoPanelTest, SetScreenPosTwiceLiftsTwice) {
  auto* box = engine::GameObject::Create("Box")->ReplaceTransform<engine::RectTransform>();
  box->SetSizeDelta({100, 200});
  EntryEx::SetScreenPos(box, 2, 1920);
  EntryEx::SetScreenPos(box, 2, 1920);
  EXPECT_FLOAT_EQ(box->GetLocalPosition().y, 400);
}

struct AutoSizeCase {
  const char* name;
  void (*resize)(engine::RichTextLabel*);
  // False means the width must stay at the 300 that MakeLabel sets.
  bool width_follows;
};

TEST_F(InfoPanelTest, AutoSizeAndAutoSizeYResizeTheTextOneFrameLater) {
  const std::vector<AutoSizeCase> cases = {
      {"AutoSize", &EntryEx::AutoSize, true},
      {"AutoSizeY", &EntryEx::AutoSizeY, false},
  };
  for (const AutoSizeCase& c : cases) {
    // Two lines of four ideographs: 160 wide and 80 high at 40 per character and line.
    engine::RichTextLabel* label = MakeLabel("攻击力高\n防御力低");
    engine::RectTransform* rect = label->rectTransform();
    c.resize(label);
    EXPECT_FLOAT_EQ(rect->GetSize().y, 10) << c.name << ": nothing changes at once";
    // The helpers put the resize off until the next frame, so one step is both needed and enough.
    loop.RunFrame(1.0f / 60);
    // Brings the text up to date with its new rect before the rendered sizes are read for
    // comparison.
    label->ForceMeshUpdate();
    EXPECT_FLOAT_EQ(rect->GetSize().y, label->GetRenderedHeight()) << c.name;
    // A single line is 40 high, so this shows that both were measured; the equality above would
    // also hold if rect and text were wrong together.
    EXPECT_GT(rect->GetSize().y, 40) << c.name << ": both lines";
    EXPECT_FLOAT_EQ(rect->GetSize().x, c.width_follows ? label->GetRenderedWidth() : 300) << c.name;
    engine::Destroy(label->gameObject());
  }
}

// The pending resize outlives the call that asked for it, so it has to notice that its label is
// gone. Nothing is left to measure, so getting through both frames is the whole check.
TEST_F(InfoPanelTest, AutoSizeOfATextDestroyedBeforeTheNextFrameDoesNothing) {
  engine::RichTextLabel* label = MakeLabel("攻击");
  EntryEx::AutoSize(label);
  engine::Destroy(label->gameObject());
  loop.RunFrame(1.0f / 60);
  loop.RunFrame(1.0f / 60);
  SUCCEED() << "no use after the text went";
}

TEST_F(InfoPanelTest, AWeaponWithEntriesStacksItsLinesInOrderOnAFittedBackground) {
  WeaponAi* weapon = MakeWeapon();
  NodeAiEx::InterEntry(weapon);
  RetEntryParent* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // The sprite tags come from the same helper the panel uses, so the expected lines state which
  // lines carry an icon, not how a tag is spelled. The level and the base stats have one; the
  // entry stats do not.
  const std::string atk = NodeInfoLines::Icon("攻击");
  const std::string hp = NodeInfoLines::Icon("生命");
  const std::string star = NodeInfoLines::Icon("星级");
  // The order is name, quality and type, level and base stats, one line per entry, then the
  // description. Rare quality shows as three filled marks out of five, and the entry with two
  // stats stays a single line object holding two rows.
  const std::vector<std::string> want = {
      "NodeImageText|锋利的短剑",
      "ImageSplit",
      "NodeTextTwo|<color=#7C7CFFFF>稀有 ◆◆◆◇◇</color>|武器",
      "ImageSplit",
      "ImageSplit",
      "NodeText|" + star + "星级 3",
      "NodeText|" + atk + "攻击力 5",
      "NodeText|" + hp + "生命值 10",
      "ImageSplit",
      "NodeText|攻击力 2",
      "NodeText|生命值 4\n魔法攻击力 1",
      "ImageSplit",
      "EntryText|一把普通的短剑。",
  };
  EXPECT_EQ(Describe(*panel), want);

  // Positions and sizes are read only after some frames, so that layout and delayed text sizing
  // have run.
  loop.Advance(0.2f);
  ASSERT_TRUE(panel->EntryParent);
  std::vector<engine::Transform*> in_container;
  for (const auto& child : panel->EntryParent->gameObject()->Children()) {
    in_container.push_back(child->transform());
  }
  // Equal counts also rule out leftovers in the container and make it valid to pair both lists by
  // index below.
  ASSERT_EQ(in_container.size(), panel->m_Childs.size());
  float above = 0;
  float total = 0;
  for (std::size_t i = 0; i < in_container.size(); ++i) {
    EXPECT_EQ(in_container[i], panel->m_Childs[i].Get()) << "line " << i << " is a child of Parent, in order";
    auto* rect = dynamic_cast<engine::RectTransform*>(in_container[i]);
    ASSERT_NE(rect, nullptr);
    // As used here, corner 0 is bottom left, 1 top left and 2 top right, with y growing upwards.
    const auto corners = rect->GetWorldCorners();
    EXPECT_GT(corners[1].y - corners[0].y, 0) << "line " << i << " has a height";
    if (i > 0) {
      EXPECT_LT(corners[1].y, above) << "line " << i << " sits below line " << i - 1;
    }
    // Keeps this line's bottom edge, which the top edge of the next one must stay under.
    above = corners[0].y;
    total += rect->GetSize().y;
  }
  // There is one gap fewer than there are lines: the 13 lines above take 12 * 7 = 84 on top of
  // their own heights.
  const float spacing = 7;
  EXPECT_NEAR(panel->EntryParent->GetSize().y, total + spacing * static_cast<float>(in_container.size() - 1),
              0.01)
      << "the container sizes itself to its lines";

  // World corners put both rects in one common space, whatever their parents and pivots are.
  const auto lines = panel->EntryParent->GetWorldCorners();
  const auto background = panel->BgImage->rectTransform()->GetWorldCorners();
  EXPECT_LT(background[0].x, lines[0].x) << "the background pads the lines on the left";
  EXPECT_GT(background[2].x, lines[2].x) << "and on the right";
  EXPECT_LT(background[0].y, lines[0].y) << "below";
  EXPECT_GT(background[2].y, lines[2].y) << "above";
}

TEST_F(InfoPanelTest, PressingTwiceShowsOnlyTheSecondSetOfLines) {
  WeaponAi* weapon = MakeWeapon();
  SoldierAi* enemy = MakeEnemy();
  NodeAiEx::InterEntry(weapon);
  // Copied before the second press, which gives the panel new lines. A Ref turns false once its
  // object is destroyed, so the copies can still be tested afterwards.
  std::vector<engine::Ref<engine::Transform>> first = Panel()->m_Childs;
  NodeAiEx::InterEntry(enemy);
  loop.RunFrame(1.0f / 60);
  for (const engine::Ref<engine::Transform>& line : first) {
    EXPECT_FALSE(line) << "the first lines are destroyed";
  }
  const std::vector<std::string> lines = Describe(*Panel());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "NodeImageText|史莱姆");
  EXPECT_EQ(lines.back(), "EntryText|软绵绵的小怪。");
  // Counts the container's children as well, since an old line left on screen would not show up in
  // the panel's own list.
  EXPECT_EQ(Panel()->EntryParent->gameObject()->Children().size(), lines.size());
}

// The description wraps into lines of even length, never a lone last character, and its lines
// sit one under another at about their own height.
TEST_F(InfoPanelTest, ADescriptionWrapsEvenlyAndItsLinesStayClose) {
  struct Case {
    const char* name;
    const char* text;  // ideographs and full-width marks only: three bytes a character
    int lines;
  };
  const std::vector<Case> cases = {
      {"one line", "软绵绵的小怪。", 1},
      {"just over one line", "在黑暗中乱飞，攻击力不低但很脆弱。", 2},
      {"just over two lines", "沉重的双刃战斧，每一击都让敌人的护甲碎裂，连坚硬的岩石也会被劈开。", 3},
  };
  for (const Case& c : cases) {
    SoldierAi* enemy = MakeEnemy();
    // Has to be set before the press, because the lines are built from the data at that moment.
    enemy->l_Soldierbase->m_Data.Introduce = c.text;
    NodeAiEx::InterEntry(enemy);
    loop.Advance(0.2f);
    ASSERT_NE(Panel(), nullptr) << c.name;
    ASSERT_FALSE(Panel()->m_Childs.empty()) << c.name;
    const std::vector<engine::RichTextLabel*> texts =
        Panel()->m_Childs.back()->gameObject()->GetComponentsInChildren<engine::RichTextLabel>(true);
    ASSERT_EQ(texts.size(), 1U) << c.name;
    engine::RichTextLabel* label = texts.front();
    ASSERT_NE(label, nullptr) << c.name << ": the description is the last line";
    ASSERT_EQ(label->GetText(), c.text) << c.name;
    const float width = label->rectTransform()->GetSize().x;
    const float height = label->GetRenderedHeight();
    EXPECT_LE(width, 240.01f) << c.name << ": no wider than the template";
    // The line count is judged by height, between lines - 0.5 and 1.5 * lines font sizes. For two
    // lines that is more than 1.5 and less than 3 font sizes.
    EXPECT_GT(height, label->GetFontSize() * (static_cast<float>(c.lines) - 0.5f)) << c.name;
    EXPECT_LT(height, label->GetFontSize() * 1.5f * static_cast<float>(c.lines))
        << c.name << ": lines one under another, not spread apart";

    // The same text without its last two characters, at the same width: as many lines.
    engine::GameObject* object = engine::GameObject::Create("Shorter");
    auto* rect = object->ReplaceTransform<engine::RectTransform>();
    rect->SetParent(label->rectTransform()->GetParent(), false);
    // Uses the width the description settled on, not the template's maximum, or the shorter text
    // could wrap differently. Font size and line spacing are copied too, since heights compare
    // only under equal metrics.
    rect->SetSizeDelta({width, 10});
    auto* shorter = object->AddComponent<engine::RichTextLabel>();
    shorter->SetFontSize(label->GetFontSize());
    shorter->SetLineSpacing(label->GetLineSpacing());
    shorter->SetEnableWordWrapping(true);
    const std::string text = c.text;
    // substr counts bytes, and 6 bytes are two of these characters in UTF-8. If the last line held
    // only one or two characters, it would vanish with them and the height would drop.
    shorter->SetText(text.substr(0, text.size() - 6));
    EXPECT_FLOAT_EQ(shorter->GetRenderedHeight(), height)
        << c.name << ": the last line holds more than the last two characters";
    engine::Destroy(object);
  }
}

TEST_F(InfoPanelTest, TheReleaseFadesThePanelAndSpaceReplaysItsShow) {
  NodeAiEx::InterEntry(MakeEnemy());
  RetEntryParent* panel = Panel();
  ASSERT_NE(panel, nullptr);
  loop.Advance(0.3f);
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FALSE(group->blocksRaycasts) << "the finger that opened it stays on the board";
  // Held as a Ref because a plain pointer could not tell that the panel has been destroyed.
  const engine::Ref<RetEntryParent> held(panel);
  // The exit works without a node: the panel to fade is found without it.
  NodeAiEx::InterEntryExit(nullptr);
  loop.Advance(0.3f);
  ASSERT_TRUE(held) << "destroyed only 5 s later";
  EXPECT_FLOAT_EQ(group->alpha, 0) << "hidden well before";
  // The key can act only while the faded panel still exists, and 0.3 s of its 5 s have passed by
  // now.
  platform.InjectKey(engine::Key::Space);
  loop.Advance(0.3f);
  EXPECT_FLOAT_EQ(group->alpha, 1) << "space replays the show";
  // This makes 5.6 s since the release. The replay in between does not call off the destruction.
  loop.Advance(5);
  EXPECT_FALSE(held);
}

TEST_F(InfoPanelTest, ThePanelOpensOnTheSideAwayFromTheNode) {
  struct SideCase {
    const char* name;
    int column;
    bool right;
  };
  for (const SideCase& c : {SideCase{"column 0", 0, true}, SideCase{"column 6", 6, false}}) {
    SoldierAi* enemy = MakeEnemy();
    enemy->CurrentNodePos = IntTwo{c.column, 0};
    NodeAiEx::InterEntry(enemy);
    EXPECT_EQ(Panel()->transform()->GetLocalPosition().x > 0, c.right) << c.name;
    // The scale is 2 on both sides, so the panel is moved across and not mirrored.
    EXPECT_FLOAT_EQ(Panel()->transform()->GetLocalScale().x, 2) << c.name;
  }
}

TEST_F(InfoPanelTest, EntryParentOnAwakeFillsTheInfoPanelWithTextAndImageEntries) {
  using Quor_bel::EntryLoadType;
  using Quor_bel::EntryType;
  Quor_bel::EntryParent entries("Stats", Quor_bel::EntryParentCanvasType::Screen);
  entries.Entry.emplace_back(EntryType::BaseString, EntryLoadType::ResourceLoad, "攻击力 7");
  entries.Entry.emplace_back(EntryType::UseBasePanel, EntryLoadType::ResourceLoad, "skipped");
  entries.Entry.emplace_back(EntryType::BaseImage, EntryLoadType::ResourceLoad, "Sprite/攻击");
  entries.Entry.emplace_back(EntryType::BaseImage, EntryLoadType::ResourceLoad, "Sprite/NoSuchPicture");
  // With both arguments null, the entries go into a panel that is then found in m_BasePanel. The
  // UseBasePanel entry takes no slot in the result, so the two images are at 1 and 2, not at 2 and
  // 3.
  const auto& built = entries.OnAwake(nullptr, nullptr);
  ASSERT_EQ(built.size(), 3U) << "one object per text or image entry";
  ASSERT_TRUE(entries.m_BasePanel);
  for (const auto& object : built) {
    // This EntryParent is the panel's container for its lines, not the class of the same name that
    // holds the entries.
    EXPECT_EQ(object->transform()->GetParent(), entries.m_BasePanel->EntryParent.Get());
  }
  EXPECT_EQ(built[0]->GetComponent<engine::RichTextLabel>()->GetText(), "攻击力 7");
  EXPECT_TRUE(built[1]->GetComponent<engine::UiImage>()->sprite);
  EXPECT_FALSE(built[2]->GetComponent<engine::UiImage>()->sprite) << "a missing sprite leaves the image bare";
}

struct BesideCase {
  const char* name;
  float target_x;
  bool to_the_left;
};

TEST_F(InfoPanelTest, InsEntryDataPlacesTheBoxBesideTheTargetTowardsTheMiddle) {
  using Quor_bel::EntryLoadType;
  using Quor_bel::EntryType;
  engine::Transform* top = UIManager::GetInstance()->GetLayerFather(E_UI_Layer::Top);
  for (const BesideCase& c : {BesideCase{"right half", 200, true}, BesideCase{"left half", -200, false}}) {
    auto* target = engine::GameObject::Create("Target")->ReplaceTransform<engine::RectTransform>();
    target->SetParent(top, false);
    target->SetSizeDelta({80, 80});
    target->SetLocalPosition({c.target_x, 0, 0});
    Quor_bel::EntryParent entries("Tip", Quor_bel::EntryParentCanvasType::Screen);
    entries.Entry.emplace_back(EntryType::BaseString, EntryLoadType::ResourceLoad, "魔法攻击力");
    // The target's size and position must be set by now, since the box is placed from them.
    EntryEx::InsEntryData(entries, top, target);
    ASSERT_EQ(entries.InsChildObjs.size(), 1U) << c.name;
    auto* box = dynamic_cast<engine::RectTransform*>(entries.InsChildObjs[0]->transform());
    ASSERT_NE(box, nullptr) << c.name;
    const float width = box->GetSize().x;
    EXPECT_GT(width, 0) << c.name << ": the box fits its text";
    // Dividing by the layer's scale turns the world position into the layer's units, in which the
    // box's local position is given.
    const float px = target->GetPosition().x / top->GetLocalScale().x;
    // Half the box, half of the 80 wide target and a margin of 20. A box 200 wide would sit 100 +
    // 40 + 20 = 160 from the target's middle.
    const float gap = width * 0.5f + 40 + 20;
    EXPECT_NEAR(box->GetLocalPosition().x, c.to_the_left ? px - gap : px + gap, 0.01) << c.name;
    const float py = target->GetPosition().y / top->GetLocalScale().y + 50;
    EXPECT_NEAR(box->GetLocalPosition().y, py + box->GetSize().y, 0.01)
        << c.name << ": 50 higher, then lifted";
    // Destroys the objects without emptying the list. Dead slots remain as Refs that test false,
    // so whoever walks the list has to check each one.
    EntryEx::DesEntryDataChild(entries);
    loop.RunFrame(1.0f / 60);
    EXPECT_FALSE(entries.InsChildObjs[0]) << c.name;
    EXPECT_EQ(entries.InsChildObjs.size(), 1U) << c.name << ": the list keeps its entries";
  }
}

}  // namespace
