/*
 * Compares the node's row with the fire level on each trigger and moves its attributes between a
 * plain and a boosted state. The Cur_ fields are both the amounts to take back and the mark of the
 * state, so they must change together with the attributes. The description line goes by the node's
 * own dark flag instead, which InterStart sets after a change.
 */
#include "game/triggers/scripts/inter_dark_add_value.h"

#include "game/battle/battle_mgr.h"
#include "game/battle/rules/stat_math.h"
#include "game/core/debug_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"
#include "game/ui/entry/rich_text_extension.h"

namespace torchfall {

void InterDarkAddValue::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterDarkAddValue::InterStart);
  ReadCatalogueParams<InterDarkAddValue>(LoadData, DataUpValue);
  m_Attribute = dynamic_cast<OnAttributeChange*>(Obj);
}

namespace {

// The fraction is cut off, so a share of 0.25 of 10 is 2, and a small attribute may gain nothing:
// 0.1 of 5 is 0.
std::int32_t Share(float share, std::int32_t of) {
  return TruncateToStat(static_cast<double>(share * static_cast<float>(of)));
}

}  // namespace

void InterDarkAddValue::InterStart(InterData* /*data*/) {
  NodeAi* node = m_NodeAi.Get();
  BattleMgr* battle = CombatBattle();
  if (node == nullptr || m_Attribute == nullptr || battle == nullptr || !battle->FireMgr) {
    return;
  }
  // The light reaches the rows below the fire level.
  const bool lit = node->CurrentNodePos.Y < battle->FireMgr->GetFireData().FireLevel;
  if (lit) {
    if (Cur_Atk == 0 && Cur_Def == 0 && Cur_Mag == 0 && Cur_HP == 0) {
      return;
    }
    LeaveTheDark(*m_Attribute);
  } else {
    // A boost already held must not be added again, or it would compound: 10 at a share of 0.5
    // would go to 15 and then to 22.
    if (Cur_Atk != 0 || Cur_Def != 0 || Cur_Mag != 0 || Cur_HP != 0) {
      return;
    }
    EnterTheDark(*m_Attribute);
  }
  m_Attribute->SetIsDarkState(!lit);
}

void InterDarkAddValue::LeaveTheDark(OnAttributeChange& node) {
  DebugMgr::GetInstance()->Debug("退出黑暗状态");
  // The stored amounts come off, not a new share of the raised value: 10 raised to 15 must lose 5,
  // while half of 15 would take 7. Changes made to the attribute in between are kept.
  node.SetAtk(WrapSub(node.GetAtk(), Cur_Atk));
  node.SetDef(WrapSub(node.GetDef(), Cur_Def));
  node.SetMagicAtk(WrapSub(node.GetMagicAtk(), Cur_Mag));
  node.SetHpMax(WrapSub(node.GetHpMax(), Cur_HP));
  if (node.GetCurHP() > node.GetHpMax()) {
    node.SetCurHP(node.GetHpMax());
  }
  Cur_Atk = 0;
  Cur_Def = 0;
  Cur_Mag = 0;
  Cur_HP = 0;
}

void InterDarkAddValue::EnterTheDark(OnAttributeChange& node) {
  Cur_Atk = Share(DataUpValue, node.GetAtk());
  node.SetAtk(WrapAdd(node.GetAtk(), Cur_Atk));
  Cur_Def = Share(DataUpValue, node.GetDef());
  node.SetDef(WrapAdd(node.GetDef(), Cur_Def));
  Cur_Mag = Share(DataUpValue, node.GetMagicAtk());
  node.SetMagicAtk(WrapAdd(node.GetMagicAtk(), Cur_Mag));
  // Read before the maximum rises, since a full node would no longer compare equal afterwards. At
  // a share of 0.5, 20 of 20 becomes 30 of 30, but 15 of 20 becomes 15 of 30.
  const bool full = node.GetCurHP() == node.GetHpMax();
  Cur_HP = Share(DataUpValue, node.GetHpMax());
  node.SetHpMax(WrapAdd(node.GetHpMax(), Cur_HP));
  if (full) {
    node.SetCurHP(node.GetHpMax());
  }
}

std::vector<std::string> InterDarkAddValue::LineTexts() const {
  if (m_Attribute == nullptr || !m_Attribute->GetIsDarkState()) {
    return {};
  }
  const std::string share = DecimalText(DataUpValue * 100.0f) + "%";
  return {"<黑暗状态> <br> 敌人全属性提升" +
          RichTextExtension::RichText(share, RichEnum::颜色, engine::Color{1, 0, 0, 1}).value_or(share)};
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler, held and compared by identity
void InterDarkAddValue::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  for (const std::string& text : LineTexts()) {
    AddScriptLine(lines, 101, text);
  }
}

EntryAction InterDarkAddValue::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterDarkAddValue>(shared_from_this()), &InterDarkAddValue::OnInsEntry};
}

}  // namespace torchfall
