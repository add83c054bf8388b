/*
 * Gives a board node its view, its gestures and its removal. WireView finds the child objects,
 * fits them to the cells in nodepos and subscribes the touch areas; the finger callbacks then turn
 * tap, hold and drag into the node's action lists. A drag runs from OnDragFinger through Update to
 * OnDragFingerUp, with isDrag marking this node and a shared flag telling other nodes that a drag
 * is moving. DestorySelf silences the node before its delayed destruction, and OnDestroy finishes
 * whatever is still open.
 */
#include "game/nodes/node_ai.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/run_state.h"
#include "engine/input/collider2d.h"
#include "engine/input/input.h"
#include "engine/input/touch_selectable.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_type_ext.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/m_interface_add_ex.h"

namespace torchfall {

namespace {
// One drag at a time across every node of the run.
struct DragState {
  bool IsDragStart = false;
};

// The data lives on this stack frame, so a handler may use the pointer during the call but must
// not keep it.
void Raise(const InterActions& actions) {
  if (actions.Empty()) {
    return;
  }
  InterData data;
  actions.Invoke(&data);
}
}  // namespace

bool NodeAi::GetIsDragStart() { return engine::RunState::Local<DragState>().IsDragStart; }
void NodeAi::SetIsDragStart(bool value) { engine::RunState::Local<DragState>().IsDragStart = value; }

// The base version ignores its arguments and resets the node to a single cell with no interface
// entries.
void NodeAi::OnAwake(const NodeDataContainer* /*NodeCon*/, const NodeRowData& /*Data*/) {
  nodepos = {IntTwo{0, 0}};
  InterfaceType.clear();
  InterfaceAction.clear();
  InterfaceValue.clear();
}

// The result has at least one cell: a null container, an unknown id and an empty shape each fall
// back to the anchor cell alone.
std::vector<IntTwo> NodeAi::ShapeOf(const NodeDataContainer* NodeCon, std::int32_t NodeID) {
  const NodeData* shape = NodeCon != nullptr ? NodeCon->dataDic.Find(NodeID) : nullptr;
  if (shape == nullptr || shape->NodePos.empty()) {
    return {IntTwo{0, 0}};
  }
  return shape->NodePos;
}

void NodeAi::DestoryMap() {
  if (BattleHost* battle = CurrentBattleHost()) {
    battle->RemoveMap(this, CurrentNodePos.X, CurrentNodePos.Y);
  }
}

void NodeAi::DestorySelf() {
  // A spent gem or potion must stop acting now, not when its object finally goes.
  if (!handlers_detached_) {
    // OnDestroy checks the same flag, so the recorded handlers are detached once, whichever of the
    // two runs first. Setting it before the call also stops a nested removal from detaching again.
    handlers_detached_ = true;
    DetachRecordedHandlers(*this);
  }
  DropGestureListeners();
  if (gameObject() != nullptr) {
    engine::Destroy(gameObject(), 0.5f);
  }
}

void NodeAi::DropGestureListeners() {
  // The object lingers half a second for its death animation; a tap on its old cell in that time
  // must not use a spent prop again or fight an enemy that is already dead.
  if (l_TapFinger) {
    // Each removal names the same object and method that WireView added, so a listener added there
    // needs its counterpart here.
    l_TapFinger->OnSelectedFinger.Remove({this, &NodeAi::OnTapFinger});
  }
  if (l_HoldFinger) {
    l_HoldFinger->OnSelectedFinger.Remove({this, &NodeAi::OnHoldFinger});
    l_HoldFinger->OnDeselected.Remove({this, &NodeAi::OnHoldDeselected});
  }
  if (l_DragFinger) {
    l_DragFinger->OnSelectedFinger.Remove({this, &NodeAi::OnDragFinger});
    l_DragFinger->OnFingerUp.Remove({this, &NodeAi::OnDragFingerUp});
  }
}

void NodeAi::OnDestroy() {
  // The drag line is an object of its own and would stay on screen if the node went away in the
  // middle of a drag.
  DropDragLine();
  if (isDrag) {
    // The finger that dragged us is still down: the next drag must start clean.
    SetIsDragStart(false);
    isDrag = false;
  }
  if (!handlers_detached_) {
    handlers_detached_ = true;
    DetachRecordedHandlers(*this);
  }
}

void NodeAi::OnInsEntry() {
  // Handlers append to this list, so it is cleared first; with no handlers it ends up empty.
  m_RetEntryList.clear();
  if (!m_InsEntryAct.Empty()) {
    m_InsEntryAct.Invoke(m_RetEntryList);
  }
}

// nodepos must already hold the shape, because the boxes, the sprite scale and the label position
// are derived from it here.
void NodeAi::WireView(std::string_view body_child, const std::string& sprite_path) {
  engine::GameObject* self = gameObject();
  if (self == nullptr) {
    return;
  }
  // Yields null when either the child or its component is absent, which is why each later use is
  // guarded.
  const auto find = [self]<class T>(std::string_view path) -> T* {
    engine::GameObject* child = self->FindChild(path);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
  };
  l_TapFinger = find.operator()<engine::TouchSelectable>("EnemyTap");
  l_HoldFinger = find.operator()<engine::TouchSelectable>("EnemyHoldTap");
  l_DragFinger = find.operator()<engine::TouchSelectable>("EnemyDragTap");
  BodySprite = find.operator()<engine::SpriteRenderer>(body_child);
  StatsText = find.operator()<engine::TextMesh>("StatsText");
  engine::GameObject* centre = self->FindChild("CenterPoint");
  CenterPoint = centre != nullptr ? centre->transform() : nullptr;

  // The resource is drawn for one cell, its own collider that cell; a larger shape stretches it
  // over the cells it covers (offsets run right and up from the anchor, which sits at the origin).
  auto* own_box = self->GetComponent<engine::BoxCollider2D>();
  // The cell side has to be read before fit_box(self) overwrites this same box with the size of
  // the whole shape.
  const float cell = own_box != nullptr ? std::max(own_box->size.x, own_box->size.y) : 1.0f;
  // Both corners start at the anchor, so the bounds include it even if the shape does not list it.
  IntTwo low{0, 0};
  IntTwo high{0, 0};
  for (const IntTwo& offset : nodepos) {
    low = {std::min(low.X, offset.X), std::min(low.Y, offset.Y)};
    high = {std::max(high.X, offset.X), std::max(high.Y, offset.Y)};
  }
  // With a cell of 1 and offsets (0,0) and (1,0), low is (0,0) and high is (1,0), which gives a
  // size of 2 by 1 and a middle of (0.5, 0).
  const engine::Vector2 size{cell * static_cast<float>(high.X - low.X + 1),
                             cell * static_cast<float>(high.Y - low.Y + 1)};
  const engine::Vector2 middle{cell * static_cast<float>(low.X + high.X) * 0.5f,
                               cell * static_cast<float>(low.Y + high.Y) * 0.5f};
  const auto fit_box = [&](engine::GameObject* object) {
    if (auto* box = object != nullptr ? object->GetComponent<engine::BoxCollider2D>() : nullptr) {
      box->size = size;
      // The node's own object must stay on its anchor, so its box is shifted by an offset. The
      // touch areas are moved to the middle themselves, and an offset there would count the shift
      // twice.
      box->offset = object == self ? middle : engine::Vector2{};
    }
  };
  fit_box(self);
  for (const engine::Ref<engine::TouchSelectable>& area : {l_TapFinger, l_HoldFinger, l_DragFinger}) {
    if (area) {
      area->transform()->SetLocalPosition({middle.x, middle.y, 0});
      fit_box(area->gameObject());
    }
  }
  if (CenterPoint) {
    CenterPoint->SetLocalPosition({middle.x, middle.y, 0});
  }
  if (BodySprite) {
    BodySprite->transform()->SetLocalPosition({middle.x, middle.y, 0});
    engine::SpritePtr sprite;
    if (!sprite_path.empty()) {
      sprite = ResMgr::GetInstance()->Load<engine::Sprite>(sprite_path);
    }
    if (sprite) {
      BodySprite->SetSprite(sprite);
      const engine::Vector2 drawn = sprite->WorldSize();
      // The scale is the wanted size over the drawn size: a sprite 1 unit wide on a shape 2 units
      // wide gets 2. A sprite with no extent on an axis keeps 1, which avoids dividing by zero.
      BodySprite->transform()->SetLocalScale(
          {drawn.x > 0 ? size.x / drawn.x : 1.0f, drawn.y > 0 ? size.y / drawn.y : 1.0f, 1.0f});
    }
  }
  // With a cell of 1 and the lowest row at 0 the label sits at -0.38, just above the cell's lower
  // edge at -0.5.
  if (StatsText) {
    // Under the body, inside the bottom cell of the shape.
    StatsText->transform()->SetLocalPosition({middle.x, cell * (static_cast<float>(low.Y) - 0.38f), 0});
  }

  // The layout above runs on each call, but the listeners are added only on the first, so one tap
  // is not registered twice.
  if (gestures_wired_) {
    return;
  }
  gestures_wired_ = true;
  Use.UpdateRequiredSelectable(self);
  if (l_TapFinger) {
    l_TapFinger->OnSelectedFinger.Add({this, &NodeAi::OnTapFinger});
  }
  if (l_HoldFinger) {
    l_HoldFinger->OnSelectedFinger.Add({this, &NodeAi::OnHoldFinger});
    l_HoldFinger->OnDeselected.Add({this, &NodeAi::OnHoldDeselected});
  }
  if (l_DragFinger) {
    l_DragFinger->OnSelectedFinger.Add({this, &NodeAi::OnDragFinger});
    l_DragFinger->OnFingerUp.Add({this, &NodeAi::OnDragFingerUp});
  }
}

// NOLINTNEXTLINE(readability-make-member-function-const): rewrites the label this node owns
void NodeAi::SetStatsText(const std::string& text) {
  if (StatsText) {
    StatsText->SetText(text);
  }
}

// Returns the first living node under the point in the order the physics query reports, or null.
// Passing a node as except lets the search see past it.
NodeAi* NodeAi::NodeAtScreen(engine::Vector2 screen, const NodeAi* except) {
  const engine::Vector2 world = engine::Input::ScreenToWorld(screen).xy();
  for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(world)) {
    // Only the collider on the node's own object names the node; its touch areas sit below it.
    auto* node = collider->GetComponent<NodeAi>();
    if (node != nullptr && node != except && node->IsAlive()) {
      return node;
    }
  }
  return nullptr;
}

void NodeAi::OnTapFinger(const engine::Finger& /*finger*/) { ClickAction(); }

void NodeAi::OnHoldFinger(const engine::Finger& /*finger*/) {
  // A long press is ignored while any drag is moving.
  if (GetIsDragStart()) {
    return;
  }
  LongClickAction();
  // While this is set, OnDragFinger starts no drag and Update moves no line; lifting the hold
  // clears it. The long click handlers above still see it unset.
  ISLongClick = true;
}

void NodeAi::OnHoldDeselected() {
  LongClickUpAction();
  ISLongClick = false;
}

void NodeAi::OnDragFinger(const engine::Finger& /*finger*/) {
  // A node without drag start handlers cannot be dragged at all.
  if (ISLongClick || dragStartActions.Empty()) {
    return;
  }
  // A line left from an earlier drag goes first, since assigning the new one would lose the only
  // reference to it.
  DropDragLine();
  if (const engine::LineRenderer* line =
          ResMgr::GetInstance()->Load<engine::LineRenderer>("ParEffect/DragLine")) {
    NowDragLine = engine::Instantiate(*line);
    NowDragLine->transform()->SetPosition({0, 0, 0});
    // Both ends start at the same point, so the line has no length until Update sees the finger
    // move.
    NowDragLine->SetPosition(0, {0, 0, 0});
    NowDragLine->SetPosition(1, {0, 0, 0});
  }
  isDrag = true;
  DragStartAction();
  // The free end starts from the node's centre rather than the finger, and Update adds finger
  // movement to it.
  DragPosition = CenterPoint ? CenterPoint->GetPosition() : transform()->GetPosition();
}

void NodeAi::Update() {
  if (!isDrag || ISLongClick) {
    return;
  }
  const engine::Vector2 movement = engine::Gesture::GetScreenDelta(Use.UpdateAndGetFingers());
  // A finger that rests leaves the shared flag untouched, so a mere press does not count as a
  // drag.
  if ((movement.x == 0 && movement.y == 0) || !NowDragLine) {
    return;
  }
  SetIsDragStart(true);
  // Movement is measured in pixels, so the point goes to screen space, is shifted there and comes
  // back at the same depth. With a sensitivity of 2, a 10 pixel move shifts it by 20.
  const engine::Vector3 screen = engine::Input::WorldToScreen(DragPosition);
  const engine::Vector2 moved{screen.x + movement.x * sensitivity, screen.y + movement.y * sensitivity};
  DragPosition = engine::Input::ScreenToWorld(moved, screen.z);
  DragPosition.z = 0;
  // The near end is read again on each move, so the line stays attached if the node changes
  // position.
  NowDragLine->SetPosition(0, CenterPoint ? CenterPoint->GetPosition() : transform()->GetPosition());
  NowDragLine->SetPosition(1, DragPosition);
}

void NodeAi::OnDragFingerUp(const engine::Finger& /*finger*/) {
  DropDragLine();
  // Both flags are needed: a press that never moved has isDrag set but raises no drag end. They
  // are cleared only afterwards, so the end handlers still see the drag as running.
  if (isDrag && GetIsDragStart()) {
    DragEndAction();
  }
  isDrag = false;
  SetIsDragStart(false);
}

void NodeAi::DropDragLine() {
  if (NowDragLine) {
    engine::Destroy(NowDragLine->gameObject());
  }
  // Clearing the reference makes a repeated call harmless and lets Update tell that there is no
  // line.
  NowDragLine = nullptr;
}

void NodeAi::ClickAction() { Raise(clickActions); }
void NodeAi::LongClickAction() { Raise(longClickActions); }
void NodeAi::LongClickUpAction() { Raise(longClickUpActions); }
void NodeAi::DragStartAction() { Raise(dragStartActions); }
void NodeAi::DragAction() { Raise(dragActions); }
void NodeAi::DragEndAction() { Raise(dragEndActions); }
void NodeAi::OnKillAction() { Raise(onKillActions); }

std::map<std::string, InterAction> NodeAi::GetInterDic() const {
  throw std::logic_error("NodeAi.InterDic is not implemented: nodes publish no trigger handlers");
}

void NodeAi::SetInterDic(std::map<std::string, InterAction> /*value*/) {
  throw std::logic_error("NodeAi.InterDic is not implemented: nodes publish no trigger handlers");
}

// A value that matches no case leaves the switch and gets the fallback name, so the result is
// never empty. The views refer to string literals and stay valid for the whole run.
std::string_view NodeTypeExt::GetName(NodeType nodeType) {
  switch (nodeType) {
    case NodeType::Player:
      return "角色";
    case NodeType::Enemy:
      return "敌人";
    case NodeType::Boss:
      return "Boss";
    case NodeType::Weapon:
      return "装备";
    case NodeType::Prop:
      return "道具";
  }
  return "未知";
}

}  // namespace torchfall
