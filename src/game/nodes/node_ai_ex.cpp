/*
 * Fills and places the information panel for one board node. InterEntry asks the providers on the
 * node's object for their lines, merges and sorts them, puts them into a cleared panel and moves
 * it to the half of the screen away from the node. InterEntryExit hides that panel by name.
 */
#include "game/nodes/node_ai_ex.h"

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/battle_host.h"
#include "game/ui/entry/entry_ex.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/ui_manager.h"

namespace torchfall {

namespace {

// Panels are laid out on the 1080-wide reference canvas.
constexpr float kReferenceScreenWidth = 1080;
constexpr int kDefaultMapSizeX = 7;

// Asks the UI manager by name first and loads an instance only when that gives nothing. Null when
// both ways fail, so the caller must check.
RetEntryParent* OpenInfoPanel() {
  UIManager* ui = UIManager::GetInstance();
  if (auto* panel = ui->ShowPanel<RetEntryParent>("RetEntryParent", E_UI_Layer::Top)) {
    return panel;
  }
  auto* made = ResMgr::GetInstance()->LoadIns<RetEntryParent>("RetEntryParent");
  return made != nullptr ? ui->ShowPanel<RetEntryParent>(made, E_UI_Layer::Top) : nullptr;
}

}  // namespace

void NodeAiEx::InterEntry(NodeAi* m_NodeAi) {
  if (m_NodeAi == nullptr) {
    return;
  }
  RetEntryParent* panel = OpenInfoPanel();
  if (panel == nullptr) {
    return;
  }
  panel->transform()->SetLocalScale({2, 2, 2});
  panel->OnClearChilds();

  // The lines are rebuilt with current values every time.
  std::vector<OnInsClassEntry> lines;
  // The node is itself a component and a provider, so its own lines are gathered in this loop too.
  for (engine::Component* component : m_NodeAi->gameObject()->GetComponents<engine::Component>()) {
    auto* provider = dynamic_cast<OnInsRetEntry*>(component);
    if (provider == nullptr) {
      continue;
    }
    provider->OnInsEntry();
    const auto& own = provider->GetRetEntryList();
    lines.insert(lines.end(), own.begin(), own.end());
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const OnInsClassEntry& a, const OnInsClassEntry& b) { return a.OrderID < b.OrderID; });
  for (const OnInsClassEntry& line : lines) {
    if (line.RetEntry) {
      panel->AddEntry(line.RetEntry.Get());
    }
  }
  // The node now holds the lines of the other providers as well; its OnInsEntry empties the list
  // on the next opening, so they do not pile up.
  m_NodeAi->SetRetEntryList(std::move(lines));
  panel->OnRefresh();

  const BattleHost* battle = CurrentBattleHost();
  const int map_size_x = battle != nullptr ? battle->GetMapSizeX() : kDefaultMapSizeX;
  const engine::RectTransform* background = panel->BgImage ? panel->BgImage->rectTransform() : nullptr;
  const float background_height = background != nullptr ? background->GetSize().y : 0;
  panel->transform()->SetLocalPosition({PanelX(kReferenceScreenWidth, m_NodeAi->CurrentNodePos.X, map_size_x),
                                        -background_height / 2 - 300, 0});

  const engine::Ref<RetEntryParent> held(panel);
  // The step function does nothing: the tween is a 0.1 s delay before a second refresh. The Ref is
  // tested because the panel may be gone by then.
  auto again = engine::tween::Virtual(0, 1, 0.1f, [](float /*unused*/) {});
  again->SetLink(panel);
  again->OnComplete([held] {
    if (held) {
      held->OnRefresh();
    }
  });
  Quor_bel::EntryEx::SetScreenPos(dynamic_cast<engine::RectTransform*>(panel->transform()), 2);
  AudioManager::PlaySound("Audio/按钮点击音");
}

void NodeAiEx::InterEntryExit(NodeAi* /*m_NodeAi*/) {
  UIManager::GetInstance()->HidePanel("RetEntryParent", 5);
}

// Integer division sets the middle: at width 1080 with 7 columns, columns 0 to 2 give 540 - 350 =
// 190, and column 3 onwards gives -190.
float NodeAiEx::PanelX(float screenWidth, int nodeColumn, int MapSizeX) {
  return nodeColumn < MapSizeX / 2 ? screenWidth / 2 - 350 : -(screenWidth / 2) + 350;
}

}  // namespace torchfall
