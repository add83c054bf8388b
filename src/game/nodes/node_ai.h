#pragma once
// The base component of every node (the player, enemies and bosses, weapons, props): its shape
// and anchor cell, the script arrays of its table row, one handler list per gesture and for its
// death, the record of the handlers its scripts attached, and its information-panel lines.
// Behaviour scripts attach to these lists; the node kinds raise them from touch events.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/finger_filter.h"
#include "engine/scene/component.h"
#include "game/tables/containers.h"
#include "game/tables/int_two.h"
#include "game/tables/records.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/my_interface_state.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

class InterScrBase;

}  // namespace torchfall

namespace engine {
class LineRenderer;
class SpriteRenderer;
class TextMesh;
class TouchSelectable;
class Transform;
struct Finger;
}  // namespace engine

namespace torchfall {

// The row a node wakes from: its private copy of an enemy, weapon or prop row.
using NodeRowData = std::variant<std::monostate, EnemyData, WeaponData, PropData>;

// One row of scripts attached to the node, as it was attached: what a saved run replays.
struct AttachedScriptRow {
  std::vector<std::string> InterfaceType;
  std::vector<std::string> InterfaceAction;
  std::vector<std::string> InterfaceValue;
  bool IsBase = false;
  bool IsAddInter = false;
  bool Removed = false;
  // The script made for each position of the row (empty where none was made or it has gone),
  // whose own state a saved run writes. Not part of what the row is.
  std::vector<std::weak_ptr<InterScrBase>> Scripts;
  // The scripts no handler keeps (those under OnKill and OnEquip), kept by the row until it is
  // detached, so their state lives, and is saved, as long as the row stands.
  std::vector<std::shared_ptr<InterScrBase>> Kept;

  friend bool operator==(const AttachedScriptRow& a, const AttachedScriptRow& b) {
    return a.InterfaceType == b.InterfaceType && a.InterfaceAction == b.InterfaceAction &&
           a.InterfaceValue == b.InterfaceValue && a.IsBase == b.IsBase && a.IsAddInter == b.IsAddInter &&
           a.Removed == b.Removed;
  }
};

class NodeAi : public engine::Component,
               public OnClick,
               public OnLongClick,
               public OnDrag,
               public OnKill,
               public OnInsRetEntry {
  ENGINE_COMPONENT(NodeAi)

 public:
  NodeAi() = default;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("LongClickTime", &NodeAi::longClickTimer));
    v(engine::Field("sensitivity", &NodeAi::sensitivity));
  }

  // A drag has moved the finger since it began: one drag at a time, across all nodes.
  [[nodiscard]] static bool GetIsDragStart();
  static void SetIsDragStart(bool value);

  // Wakes the node from its row copy (`NodeCon` is the shape table). Base: shape (0, 0), no scripts.
  virtual void OnAwake(const NodeDataContainer* NodeCon, const NodeRowData& Data);
  // Takes the node off the board (the battle's RemoveMap at CurrentNodePos).
  virtual void DestoryMap();
  // Destroys the node's scene object 0.5 s from now, and detaches its battle-wide handlers now.
  virtual void DestorySelf();
  // Empties the line list and runs every contributor on it; subclasses then add their own.
  void OnInsEntry() override;

  // The shape: offsets (X columns, Y rows) from the anchor.
  [[nodiscard]] const std::vector<IntTwo>& GetNodePos() const { return nodepos; }
  void SetNodePos(std::vector<IntTwo> value) { nodepos = std::move(value); }

  // ---- OnClick, OnLongClick, OnDrag ----
  [[nodiscard]] const InterActions& GetClickActions() const override { return clickActions; }
  void SetClickActions(InterActions value) override { clickActions = std::move(value); }
  void AddClickAction(InterAction action) override { clickActions.Add(std::move(action)); }
  void RemoveClickAction(const InterAction& action) override { clickActions.Remove(action); }
  void ClickAction() override;

  [[nodiscard]] const InterActions& GetLongClickActions() const override { return longClickActions; }
  void SetLongClickActions(InterActions value) override { longClickActions = std::move(value); }
  [[nodiscard]] const InterActions& GetLongClickUpActions() const override { return longClickUpActions; }
  void SetLongClickUpActions(InterActions value) override { longClickUpActions = std::move(value); }
  [[nodiscard]] float GetLongClickTime() const override { return longClickTimer; }
  void SetLongClickTime(float value) override { longClickTimer = value; }
  [[nodiscard]] bool GetIsLongClick() const override { return isLongClick; }
  void SetIsLongClick(bool value) override { isLongClick = value; }
  void AddLongClickAction(InterAction action) override { longClickActions.Add(std::move(action)); }
  void RemoveLongClickAction(const InterAction& action) override { longClickActions.Remove(action); }
  void AddlongClickUpAction(InterAction action) override { longClickUpActions.Add(std::move(action)); }
  void RemovelongClickUpAction(const InterAction& action) override { longClickUpActions.Remove(action); }
  void LongClickAction() override;
  void LongClickUpAction() override;

  [[nodiscard]] const InterActions& GetDragStartActions() const override { return dragStartActions; }
  void SetDragStartActions(InterActions value) override { dragStartActions = std::move(value); }
  [[nodiscard]] const InterActions& GetDragActions() const override { return dragActions; }
  void SetDragActions(InterActions value) override { dragActions = std::move(value); }
  [[nodiscard]] const InterActions& GetDragEndActions() const override { return dragEndActions; }
  void SetDragEndActions(InterActions value) override { dragEndActions = std::move(value); }
  void AddDragStartAction(InterAction action) override { dragStartActions.Add(std::move(action)); }
  void RemoveDragStartAction(const InterAction& action) override { dragStartActions.Remove(action); }
  void AddDragAction(InterAction action) override { dragActions.Add(std::move(action)); }
  void RemoveDragAction(const InterAction& action) override { dragActions.Remove(action); }
  void AddDragEndAction(InterAction action) override { dragEndActions.Add(std::move(action)); }
  void RemoveDragEndAction(const InterAction& action) override { dragEndActions.Remove(action); }
  void DragStartAction() override;
  void DragAction() override;
  void DragEndAction() override;

  // ---- OnKill, MyInterface ----
  [[nodiscard]] const InterActions& GetOnKillActions() const override { return onKillActions; }
  void SetOnKillActions(InterActions value) override { onKillActions = std::move(value); }
  void OnKillAction() override;
  // Nodes publish no InterDic: both throw std::logic_error (not implemented).
  [[nodiscard]] std::map<std::string, InterAction> GetInterDic() const override;
  void SetInterDic(std::map<std::string, InterAction> value) override;
  // The node is not a script: nothing to start.
  void InterStart() override {}

  // ---- OnInsRetEntry ----
  [[nodiscard]] const std::vector<OnInsClassEntry>& GetRetEntryList() const override {
    return m_RetEntryList;
  }
  void SetRetEntryList(std::vector<OnInsClassEntry> value) override { m_RetEntryList = std::move(value); }
  [[nodiscard]] EntryActions& GetInsEntryAct() override { return m_InsEntryAct; }
  void SetInsEntryAct(EntryActions value) override { m_InsEntryAct = std::move(value); }

  // Per trigger kind, the handlers script attachment added to this node; only read on detach
  // and when the node is destroyed, never emptied.
  std::map<MyInterfaceState, std::vector<InterAction>> AddActionDics;
  std::vector<IntTwo> nodepos;
  std::vector<std::string> InterfaceType;
  std::vector<std::string> InterfaceAction;
  std::vector<std::string> InterfaceValue;
  // World position of the anchor cell; effects and damage numbers start here.
  engine::Vector3 CenterPosition{};
  // The anchor cell; keeps its last value after the node leaves the board.
  IntTwo CurrentNodePos{};
  // Every row attached to the node, in order (for a saved run).
  std::vector<AttachedScriptRow> AttachedRows;

  // ---- The board gestures and the minimal view ----
  // Finds the view's parts by their names ("EnemyTap" on tap, "EnemyHoldTap" on hold,
  // "EnemyDragTap" on finger down, "CenterPoint", the body sprite `body_child`, "StatsText"),
  // fits the body, the colliders and the centre point to the shape's cells, shows `sprite_path`
  // on the body, and hooks the touch areas to the gesture lists once. The node kinds call it
  // as they wake; a part the resource lacks is left out.
  void WireView(std::string_view body_child, const std::string& sprite_path);
  // Writes the small stats label under the body; nothing when the resource has none.
  void SetStatsText(const std::string& text);
  // The node whose own collider lies under the screen point, other than `except`; null when
  // none. What a drag that ends over another node is dropped on.
  [[nodiscard]] static NodeAi* NodeAtScreen(engine::Vector2 screen, const NodeAi* except = nullptr);

  float sensitivity = 1;
  bool isDrag = false;
  bool ISLongClick = false;
  // The drag line's far end, in the world; follows the finger.
  engine::Vector3 DragPosition{};
  // Follows only the fingers that selected this node's touch areas, and none that began on the UI.
  engine::FingerFilter Use;
  engine::Ref<engine::TouchSelectable> l_TapFinger;
  engine::Ref<engine::TouchSelectable> l_HoldFinger;
  engine::Ref<engine::TouchSelectable> l_DragFinger;
  engine::Ref<engine::Transform> CenterPoint;
  engine::Ref<engine::SpriteRenderer> BodySprite;
  engine::Ref<engine::TextMesh> StatsText;
  // The live line while a drag is under way.
  engine::Ref<engine::LineRenderer> NowDragLine;

 protected:
  void OnDestroy() override;
  void Update() override;

  // What every node kind does with its row copy as it wakes: the shape from row NodeID of the
  // shape table (one cell when the table or the row has none), the row's three script arrays,
  // and the view wired with the row's picture (LoadPath + ImageName) on `body_child`.
  template <class Row>
  void WakeFromRow(const NodeDataContainer* NodeCon, const Row& row, std::string_view body_child) {
    nodepos = ShapeOf(NodeCon, row.NodeID);
    InterfaceType = row.InterfaceType;
    InterfaceAction = row.InterfaceAction;
    InterfaceValue = row.InterfaceValue;
    WireView(body_child, row.LoadPath + row.ImageName);
  }
  [[nodiscard]] static std::vector<IntTwo> ShapeOf(const NodeDataContainer* NodeCon, std::int32_t NodeID);

  InterActions clickActions;
  InterActions longClickActions;
  InterActions longClickUpActions;
  InterActions dragStartActions;
  InterActions dragActions;
  InterActions dragEndActions;
  InterActions onKillActions;
  float longClickTimer = 0;
  bool isLongClick = false;
  std::vector<OnInsClassEntry> m_RetEntryList;
  EntryActions m_InsEntryAct;

 private:
  void OnTapFinger(const engine::Finger& finger);
  void OnHoldFinger(const engine::Finger& finger);
  void OnHoldDeselected();
  void OnDragFinger(const engine::Finger& finger);
  void OnDragFingerUp(const engine::Finger& finger);
  void DropGestureListeners();
  void DropDragLine();

  bool handlers_detached_ = false;
  bool gestures_wired_ = false;
};

}  // namespace torchfall
