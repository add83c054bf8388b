/*
 * Turns an enemy, weapon or prop into the lines of its info panel. Each of the three entry
 * functions reads the node's data and calls the piece builders, which load a copy of a line
 * template, fill it and append its RectTransform with an order key to the caller's list. A
 * template that fails to load costs only its own line; the rest are still added. The panel lines
 * find their child parts in OnStart, so the builders call it before they fill anything in. The
 * stat icons come from one sheet, built on first use and kept in a world service.
 */
#include "game/ui/info/node_info_lines.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_type_ext.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/tables/game_enums.h"
#include "game/ui/entry/entry_ex.h"
#include "game/ui/entry/rich_text_extension.h"
#include "game/ui/info/line_panels.h"
#include "game/ui/info/quality_marks.h"

namespace torchfall {

namespace {

// The name is what a text's sprite tag asks for, the path is where the picture is loaded from; the
// two may differ, as with 防御 and Shield.
struct IconSource {
  std::string_view name;
  std::string_view path;
};
constexpr std::array<IconSource, 5> kIcons = {{{"攻击", "Sprite/攻击"},
                                               {"防御", "Sprite/UI/Shield"},
                                               {"生命", "Sprite/UI/Heart"},
                                               {"法术攻击", "Sprite/法术攻击"},
                                               {"星级", "Sprite/UI/Star"}}};

// The icon sheet is made once per run from the sprites that exist; a missing one shows nothing.
struct InfoIconSheet final : engine::WorldService {
  // Null until Icons() is first called.
  std::shared_ptr<const engine::TextSpriteAsset> sheet;
};

// Null both for a null component and for a transform that is not a RectTransform, so callers need
// only one test.
engine::RectTransform* RectOf(engine::Component* component) {
  return component != nullptr ? dynamic_cast<engine::RectTransform*>(component->transform()) : nullptr;
}

void Append(std::vector<OnInsClassEntry>& lines, std::int32_t order, engine::Component* line) {
  if (engine::RectTransform* rect = RectOf(line)) {
    lines.emplace_back(order, rect);
  }
}

engine::SpritePtr PictureOf(const NodeAi& node) {
  engine::SpritePtr picture = node.BodySprite ? node.BodySprite->GetSprite() : nullptr;
  if (!picture) {
    // A missing picture is only logged: the null goes on to AddImageText, and the line still shows
    // the name.
    engine::Log::Info("精灵图片为空？！");
  }
  return picture;
}

// Attack, defence, HP and magic attack, each only when above 0.
void AddStats(std::vector<OnInsClassEntry>& lines, std::int32_t atk, std::int32_t def, std::int32_t hp,
              std::int32_t mag) {
  const std::array<std::pair<std::int32_t, std::string>, 4> stats = {{
      {atk, NodeInfoLines::Icon("攻击") + fmt::format("攻击力 {}", atk)},
      {def, NodeInfoLines::Icon("防御") + fmt::format("防御力 {}", def)},
      {hp, NodeInfoLines::Icon("生命") + fmt::format("生命值 {}", hp)},
      {mag, NodeInfoLines::Icon("法术攻击") + fmt::format("魔法攻击力 {}", mag)},
  }};
  std::int32_t order = 4;
  for (const auto& [value, text] : stats) {
    if (value > 0) {
      NodeInfoLines::AddText(lines, order, text);
    }
    // The key advances for a skipped stat too, so each stat keeps its own place: attack 3, defence
    // 0, HP 10 and magic 0 give lines at 4 and 6.
    ++order;
  }
}

void AddDescription(std::vector<OnInsClassEntry>& lines, const std::string& introduce) {
  // These keys stay above those of the weapon entries, EntryId + 100, as long as the ids are below
  // 9900.
  NodeInfoLines::AddSplit(lines, 10000);
  NodeInfoLines::AddEntryText(lines, 10001, introduce);
}

// A wrapped text narrowed as far as it goes without taking another line, so its lines come
// out of even length: the greedy wrap at the template's width leaves a lone last character
// ("...很脆" above "弱。") whenever a text just overflows one line.
void BalanceLines(engine::RichTextLabel& label) {
  engine::RectTransform* rect = label.rectTransform();
  if (rect == nullptr || !label.GetEnableWordWrapping() || label.GetText().empty()) {
    return;
  }
  const float widest = rect->GetSize().x;
  const float height = label.GetRenderedHeight();
  // Written as a negation so that a NaN width is turned away as well as zero or a negative one.
  if (!(widest > 0) || label.GetPreferredWidth() <= widest) {
    return;  // one line already
  }
  // Measuring has a side effect: the label keeps the width it was last tried at.
  const auto height_at = [&](float width) {
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    return label.GetRenderedHeight();
  };
  // The narrowest width within a twentieth of a character that keeps the line count.
  float fits = widest;
  float too_narrow = 0;
  const float step = std::max(label.GetFontSize(), 1.0f) / 20;
  // Each round keeps fits as a width that holds the height and too_narrow as one that does not.
  // With a width of 400 and font size 20 the step is 1, and nine halvings bring the gap to about
  // 0.8; the limit of 32 ends the loop whatever the sizes.
  for (int round = 0; round < 32 && fits - too_narrow > step; ++round) {
    const float middle = (fits + too_narrow) / 2;
    // The small allowance keeps rounding in the measured height from passing for an extra line.
    if (height_at(middle) <= height + 0.01f) {
      fits = middle;
    } else {
      too_narrow = middle;
    }
  }
  // The last width tried may have been too narrow, so the best one is set again.
  height_at(fits);
}

}  // namespace

std::shared_ptr<const engine::TextSpriteAsset> NodeInfoLines::Icons() {
  InfoIconSheet& held = engine::World::Get().Service<InfoIconSheet>();
  if (!held.sheet) {
    auto sheet = std::make_shared<engine::TextSpriteAsset>();
    for (const IconSource& icon : kIcons) {
      if (engine::SpritePtr sprite = ResMgr::GetInstance()->Load<engine::Sprite>(icon.path)) {
        // The sprite is renamed on a copy, so the loaded resource keeps its own name.
        engine::Sprite named = *sprite;
        named.name = std::string(icon.name);
        sheet->sprites.push_back(std::move(named));
      }
    }
    // Kept even when some sprites were missing, so those are not looked for again while the
    // service lives.
    held.sheet = std::move(sheet);
  }
  return held.sheet;
}

std::string NodeInfoLines::Icon(const std::string& name) {
  // If no tag comes back, only the space is left and the text after it still reads.
  return RichTextExtension::RichText("", RichEnum::精灵, name).value_or("") + " ";
}

void NodeInfoLines::AddImageText(std::vector<OnInsClassEntry>& lines, std::int32_t order,
                                 const std::string& name, engine::SpritePtr picture) {
  auto* line = ResMgr::GetInstance()->LoadIns<NodeImageText>("NodeImageText");
  if (line == nullptr) {
    return;
  }
  // Without this the two Refs tested below would not be set, and the line would come out with
  // neither name nor picture.
  line->OnStart();
  if (line->m_NodeNameText) {
    line->m_NodeNameText->SetText(name);
  }
  if (line->m_NodeImage) {
    line->m_NodeImage->sprite = std::move(picture);
  }
  Append(lines, order, line);
}

void NodeInfoLines::AddSplit(std::vector<OnInsClassEntry>& lines, std::int32_t order) {
  // The separator is a plain object, not a panel, so there is no OnStart to call and its rect is
  // taken directly.
  if (auto* split = ResMgr::GetInstance()->LoadIns<engine::GameObject>("ImageSplit")) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(split->transform())) {
      lines.emplace_back(order, rect);
    }
  }
}

void NodeInfoLines::AddTextTwo(std::vector<OnInsClassEntry>& lines, std::int32_t order,
                               const std::string& one, const std::string& two) {
  auto* line = ResMgr::GetInstance()->LoadIns<NodeTextTwo>("NodeTextTwo");
  if (line == nullptr) {
    return;
  }
  line->OnStart();
  if (line->m_TextOne) {
    line->m_TextOne->SetText(one);
  }
  if (line->m_TextTwo) {
    // Only the second text gets the icon sheet, so text with stat icons belongs in `two`.
    line->m_TextTwo->SetSpriteAsset(Icons());
    line->m_TextTwo->SetText(two);
  }
  Append(lines, order, line);
}

NodeText* NodeInfoLines::AddText(std::vector<OnInsClassEntry>& lines, std::int32_t order,
                                 const std::string& text) {
  auto* line = ResMgr::GetInstance()->LoadIns<NodeText>("NodeText");
  if (line == nullptr) {
    return nullptr;
  }
  line->OnStart();
  if (line->m_text) {
    line->m_text->SetSpriteAsset(Icons());
    line->m_text->SetText(text);
    // The text is sized before OnRefresh, so the line's rebuild works from a label that already
    // has its text and height.
    Quor_bel::EntryEx::AutoSizeY(line->m_text.Get());
  }
  line->OnRefresh();
  Append(lines, order, line);
  return line;
}

void NodeInfoLines::AddEntryText(std::vector<OnInsClassEntry>& lines, std::int32_t order,
                                 const std::string& text) {
  // The line is a holder as wide as the panel's other lines with the text inside it, so the
  // text can be narrower than the panel when that wraps it more evenly.
  engine::GameObject* line = ResMgr::GetInstance()->LoadIns<engine::GameObject>("EntryText");
  if (line == nullptr) {
    return;
  }
  engine::GameObject* holder_text = line->FindChild("Text");
  auto* label = holder_text != nullptr ? holder_text->GetComponent<engine::RichTextLabel>() : nullptr;
  if (label == nullptr) {
    engine::Log::Error(R"(the line template "EntryText" has no child "Text" with a rich-text label)");
    // No panel will ever take this copy, so it is removed here instead of staying in the scene.
    engine::Destroy(line);
    return;
  }
  label->SetText(text);
  // Balancing may change the label's width, so it comes after the text is set and before the final
  // sizing.
  BalanceLines(*label);
  Quor_bel::EntryEx::AutoSize(label);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(line->transform())) {
    lines.emplace_back(order, rect);
  }
}

void NodeInfoLines::AddEnemyLines(const SoldierAi& enemy, std::vector<OnInsClassEntry>& lines) {
  // The enemy must have its l_Soldierbase set: it is read here without a test.
  const EnemyData& data = enemy.l_Soldierbase->m_Data;
  AddImageText(lines, 0, data.EnemyName, PictureOf(enemy));
  AddSplit(lines, 1);
  AddTextTwo(lines, 2, std::string(NodeTypeExt::GetName(data.Node_Type)),
             Icon("星级") + fmt::format("星级 {}", data.SynthesisStarLevel));
  AddSplit(lines, 3);
  AddStats(lines, data.Atk, data.Def, data.Hp, data.Mag);
  AddDescription(lines, data.Introduce);
}

void NodeInfoLines::AddWeaponLines(const WeaponAi& weapon, std::vector<OnInsClassEntry>& lines) {
  const WeaponData& data = weapon.Data();
  AddImageText(lines, 0, data.WeaponName, PictureOf(weapon));
  AddSplit(lines, 1);
  // The pips say the quality to a player who cannot tell its colour.
  const int rank = static_cast<int>(data.Quality);
  const auto quality = std::string(EnumName(data.Quality)) + " " + QualityPips(rank);
  // If the colour tag cannot be made, the plain quality text is shown.
  AddTextTwo(lines, 2,
             RichTextExtension::RichText(quality, RichEnum::颜色, QualityTextColor(rank)).value_or(quality),
             std::string(EnumName(data.Type)));
  AddSplit(lines, 3);
  AddText(lines, 4, Icon("星级") + fmt::format("星级 {}", data.LevelLv));
  AddSplit(lines, 3);
  AddStats(lines, data.Atk, data.Def, data.Hp, data.Mag);
  // Key 8 falls just after the last stat key, 7; a weapon without entries gets no separator here.
  if (!weapon.l_EntryDatas.empty()) {
    AddSplit(lines, 8);
  }
  // One line per rolled entry: what it adds, one stat to a line.
  for (const EntryData& entry : weapon.l_EntryDatas) {
    std::string text;
    // An entry with attack 3 and HP 5 gives "攻击力 3" and "生命值 5" on two lines; stats of 0 or less
    // are left out.
    for (const auto& [value, label] : {std::pair{entry.Atk, "攻击力 "}, std::pair{entry.Def, "防御力 "},
                                       std::pair{entry.Hp, "生命值 "}, std::pair{entry.Mag, "魔法攻击力 "}}) {
      if (value > 0) {
        text += fmt::format("{}{}\n", label, value);
      }
    }
    if (!text.empty()) {
      text.pop_back();  // the last line break would add an empty line under the box
    }
    NodeText* line = AddText(lines, entry.EntryId + 100, text);
    // An entry that adds nothing still gets its line, but the line's text object is switched off.
    if (line != nullptr && text.empty() && line->m_text) {
      line->m_text->gameObject()->SetActive(false);
    }
  }
  AddDescription(lines, data.Introduce);
}

// A prop gets no stat lines: after the name come its kind and star level, then the description.
void NodeInfoLines::AddPropLines(const PropAi& prop, std::vector<OnInsClassEntry>& lines) {
  const PropData& data = prop.Data();
  AddImageText(lines, 0, data.Name, PictureOf(prop));
  AddSplit(lines, 1);
  AddTextTwo(lines, 2, std::string(NodeTypeExt::GetName(data.Node_Type)),
             Icon("星级") + fmt::format("星级 {}", data.SynthesisStarLevel));
  AddSplit(lines, 3);
  AddDescription(lines, data.Introduce);
}

}  // namespace torchfall
