#include "game/nodes/node_ai_ex.h"

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/nodes/node_ai.h"
#include "game/ui/ui_manager.h"

namespace torchfall {

void NodeAiEx::InterEntry(NodeAi* m_NodeAi) {
  if (m_NodeAi == nullptr) {
    return;
  }
  // The lines are rebuilt with current values every time. The panel that shows them comes with
  // the information panel; until then the sorted lines are all there is.
  std::vector<OnInsClassEntry> lines;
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
  m_NodeAi->SetRetEntryList(std::move(lines));
}

void NodeAiEx::InterEntryExit(NodeAi* /*m_NodeAi*/) {
  UIManager::GetInstance()->HidePanel("RetEntryParent", 5);
}

float NodeAiEx::PanelX(float screenWidth, int nodeColumn, int MapSizeX) {
  return nodeColumn < MapSizeX / 2 ? screenWidth / 2 - 350 : -(screenWidth / 2) + 350;
}

}  // namespace torchfall
