/*
 * Opens a panel for a weapon node, showing it beside the weapon the player wears of the same type,
 * and lets the player equip or smelt it. InterStart leads to OnRetEntryData, which builds the
 * entry views with NewRectSeeView and wires the buttons to OnEquip and OnSmelt. Both begin with
 * ClosePanel and then act on the weapon remembered when the panel opened. A tap on the background
 * closes the panel without touching either weapon.
 */
#include "game/triggers/scripts/inter_weapon_click.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/player.h"
#include "game/nodes/weapon_ai.h"
#include "game/nodes/weapon_ai_ex.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"
#include "game/ui/entry/entry_ex.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/ui_manager.h"

namespace torchfall {

namespace {

constexpr const char* kClickSound = "Audio/按钮点击音";
// Views are laid out on the 1080-wide reference canvas.
constexpr int kReferenceScreenWidth = 1080;
constexpr int kDefaultMapSizeX = 7;
// A tap on the background this soon after opening is the tap that opened the panel.
constexpr float kBackgroundGuardSeconds = 0.2f;
// Shared by both ways of closing, the buttons and the background tap.
constexpr float kHideSeconds = 0.5f;

// A null panel, an absent child or a child without the component all give null, so callers skip
// that part and the rest of the panel still works.
template <class T>
T* PartOf(const BasePanel* panel, std::string_view path) {
  engine::GameObject* part = panel != nullptr ? panel->gameObject()->FindChild(path) : nullptr;
  return part != nullptr ? part->GetComponent<T>() : nullptr;
}

engine::Transform* AnchorOf(const BasePanel* panel, std::string_view path) {
  engine::GameObject* part = panel != nullptr ? panel->gameObject()->FindChild(path) : nullptr;
  return part != nullptr ? part->transform() : nullptr;
}

// Replaces the board-side position that NewRectSeeView gave the view with the anchor's own origin.
// When the anchor is missing the view keeps that earlier position.
void PutUnder(RetEntryParent* view, engine::Transform* anchor) {
  if (view == nullptr || anchor == nullptr) {
    return;
  }
  view->transform()->SetParent(anchor, false);
  view->transform()->SetLocalPosition({0, 0, 0});
  view->transform()->SetLocalScale({2, 2, 2});
}

}  // namespace

void InterWeaponClick::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterWeaponClick::InterStart);
  UILoadPath = ParamText(SplitParameters(LoadData), 0);
  l_weaponChange = nullptr;
  l_weaponAi = nullptr;
  isPlayerWeapon = false;
  l_CurWeapon = nullptr;
}

void InterWeaponClick::InterStart(InterData* /*data*/) { OnRetEntryData(); }

RetEntryParent* InterWeaponClick::NewRectSeeView(NodeAi* node) {
  if (node == nullptr) {
    return nullptr;
  }
  auto* view = ResMgr::GetInstance()->LoadIns<RetEntryParent>("RetEntryParent");
  if (view == nullptr) {
    return nullptr;
  }
  view->OnStart();
  view->transform()->SetLocalScale({2, 2, 2});
  view->OnClearChilds();
  std::vector<OnInsClassEntry> lines;
  // Each provider refreshes its own list before it is read, and the lists are joined so that lines
  // from different components can be ordered together.
  for (engine::Component* component : node->gameObject()->GetComponents<engine::Component>()) {
    if (auto* provider = dynamic_cast<OnInsRetEntry*>(component)) {
      provider->OnInsEntry();
      const std::vector<OnInsClassEntry>& own = provider->GetRetEntryList();
      lines.insert(lines.end(), own.begin(), own.end());
    }
  }
  // Stable, so lines with equal OrderID stay in the order their components gave them.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const OnInsClassEntry& a, const OnInsClassEntry& b) { return a.OrderID < b.OrderID; });
  for (const OnInsClassEntry& line : lines) {
    if (line.RetEntry) {
      view->AddEntry(line.RetEntry.Get());
    }
  }
  view->OnRefresh();

  const BattleHost* battle = CurrentBattleHost();
  const int mapSizeX = battle != nullptr ? battle->GetMapSizeX() : kDefaultMapSizeX;
  // The view goes to the side away from the node. On a board 7 wide, 7 / 2 is 3, so columns 0 to 2
  // give x = 540 - 300 = 240 and columns from 3 up give -240.
  const int x = node->CurrentNodePos.X < mapSizeX / 2 ? kReferenceScreenWidth / 2 - 300
                                                      : 300 - kReferenceScreenWidth / 2;
  const engine::RectTransform* background = view->BgImage ? view->BgImage->rectTransform() : nullptr;
  const float backgroundHeight = background != nullptr ? background->GetSize().y : 0;
  view->transform()->SetLocalPosition({static_cast<float>(x), -backgroundHeight / 2 - 300, 0});

  // Refreshes the view a second time 0.1 s later. The Ref is tested first because the view may
  // have gone by then.
  const engine::Ref<RetEntryParent> held(view);
  auto again = engine::tween::Virtual(0, 1, 0.1f, [](float /*unused*/) {});
  again->SetLink(view);
  again->OnComplete([held] {
    if (held) {
      held->OnRefresh();
    }
  });
  Quor_bel::EntryEx::SetScreenPos(dynamic_cast<engine::RectTransform*>(view->transform()), 2);
  return view;
}

void InterWeaponClick::OnRetEntryData() {
  auto* weapon = dynamic_cast<WeaponAi*>(m_NodeAi.Get());
  Player* player = interaction_support::ThePlayer();
  if (weapon == nullptr || player == nullptr) {
    return;
  }
  BasePanel* panel = UIManager::GetInstance()->ShowPanel<BasePanel>(UILoadPath, E_UI_Layer::Top);
  if (panel == nullptr) {
    return;
  }
  // Set only once the panel exists, and the worn weapon is cleared each time, so OnEquip never
  // sees one left from an earlier opening.
  l_weaponChange = panel;
  l_weaponAi = weapon;
  isPlayerWeapon = false;
  l_CurWeapon = nullptr;

  const auto slot = static_cast<std::int32_t>(weapon->Data().Type);
  // Only types 0 to 2 are looked up among the worn weapons; any other type is shown alone.
  if (slot >= 0 && slot <= 2) {
    const auto worn = player->weapons.find(weapon->Data().Type);
    if (worn != player->weapons.end() && worn->second) {
      PutUnder(NewRectSeeView(worn->second.Get()), AnchorOf(panel, "SelfWeapon"));
      l_CurWeapon = worn->second;
      isPlayerWeapon = true;
    }
  }
  // Alone, the weapon takes the middle anchor; with a worn one beside it, the anchor for the new
  // weapon.
  PutUnder(NewRectSeeView(weapon), AnchorOf(panel, isPlayerWeapon ? "NewWeapon" : "MidWeapon"));
  panel->OnShowHideActAdd();

  // The buttons' listeners hold the script: it lives while the panel can still act.
  const auto self = std::static_pointer_cast<InterWeaponClick>(shared_from_this());
  if (auto* equip = PartOf<engine::Button>(panel, "EquipButton")) {
    equip->onClick.AddListener([self] { self->OnEquip(); });
  }
  if (auto* smelt = PartOf<engine::Button>(panel, "UseButton")) {
    smelt->onClick.AddListener([self] { self->OnSmelt(); });
  }
  if (auto* text = PartOf<engine::RichTextLabel>(panel, "UseButton/AttributChangeText")) {
    text->SetText(WeaponAiEx::EatWeaponIntroduce(weapon, player));
  }

  // The background listener needs just the path, so it takes a copy and does not hold the script.
  const std::string path = UILoadPath;
  const engine::Ref<BasePanel> held(panel);
  auto guard = engine::tween::Virtual(0, 1, kBackgroundGuardSeconds, [](float /*unused*/) {});
  guard->SetLink(panel);
  guard->OnComplete([held, path] {
    auto* background = held ? held->gameObject()->FindChild("WeaponChangeUIBG") : nullptr;
    if (background == nullptr) {
      return;
    }
    UIManager::AddCustomEventListener(background->transform(), engine::EventTriggerType::PointerClick,
                                      [path](const engine::PointerEventData& /*unused*/) {
                                        UIManager::GetInstance()->HidePanel(path, kHideSeconds);
                                      });
  });
  interaction_support::PlaySound(kClickSound);
}

// Takes the listeners off as the hide begins, so a second tap during the fade cannot equip or
// smelt again.
void InterWeaponClick::ClosePanel() const {
  BasePanel* panel = l_weaponChange.Get();
  UIManager::GetInstance()->HidePanel(UILoadPath, kHideSeconds);
  for (const char* name : {"EquipButton", "UseButton"}) {
    if (auto* button = PartOf<engine::Button>(panel, name)) {
      button->onClick.RemoveAllListeners();
    }
  }
}

void InterWeaponClick::OnEquip() {
  ClosePanel();
  WeaponAi* weapon = l_weaponAi.Get();
  Player* player = interaction_support::ThePlayer();
  if (weapon == nullptr || player == nullptr) {
    return;
  }
  player->equipWeapon(weapon);
  // The previous weapon comes from l_CurWeapon, saved at opening, because equipWeapon has already
  // run and the player's slot can no longer be relied on for it. It is passed on with the cell of
  // the weapon just equipped.
  if (isPlayerWeapon && l_CurWeapon) {
    WeaponAiEx::WeaponUnEquip(l_CurWeapon.Get(), player, weapon->CurrentNodePos.X, weapon->CurrentNodePos.Y);
    player->RefreshUI();
  }
  interaction_support::LetMapFall();
  // The button has clicked already; the weapon's own sound says it was put on.
  AudioManager::PlaySound(game_sounds::kEquip);
}

void InterWeaponClick::OnSmelt() {
  ClosePanel();
  WeaponAi* weapon = l_weaponAi.Get();
  Player* player = interaction_support::ThePlayer();
  BattleHost* battle = CurrentBattleHost();
  // Tested before anything changes: with no battle to score it, the weapon is not eaten and stays
  // on the board.
  if (weapon == nullptr || player == nullptr || battle == nullptr) {
    return;
  }
  // The player gains from the weapon before it is taken off the map and destroyed.
  WeaponAiEx::EatWeapon(weapon, player);
  weapon->DestoryMap();
  weapon->DestorySelf();
  BattleData& stats = battle->GetBattleData();
  interaction_support::AddToCount(stats.EatWeaponCount, 1);
  interaction_support::AddToCount(stats.Score, weapon->GetScore());
  // Smelting advances the round here, after the counts are added and before the board falls;
  // OnEquip makes no such call itself.
  battle->NextRound();
  interaction_support::LetMapFall();
  AudioManager::PlaySound(game_sounds::kSmelt);
}

}  // namespace torchfall
