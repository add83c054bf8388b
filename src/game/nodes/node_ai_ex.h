#pragma once

namespace torchfall {
// Shows and hides a node's information panel.

class NodeAi;

class NodeAiEx {
 public:
  // Collects the node's lines (OnInsEntry), sorted by OrderID (stable), into the panel
  // "RetEntryParent" on the Top layer, opened on the side of the screen away from the node.
  static void InterEntry(NodeAi* m_NodeAi);
  // UIManager.HidePanel("RetEntryParent", 5).
  static void InterEntryExit(NodeAi* m_NodeAi);
  // Local x of the panel: screen width / 2 - 350 for a node left of the middle column, else
  // -(screen width / 2) + 350.
  static float PanelX(float screenWidth, int nodeColumn, int MapSizeX);
};

}  // namespace torchfall
