#pragma once
// The world-space view of an enemy or a boss, beside its node class on the node's object: it
// finds its parts by name when started and the enemy writes into them (picture, attack figure
// and icon, defence, HP, name, star, the dark-state outline); its animator plays "Hit" and
// "Death" from the node resource.

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "game/nodes/views/view_fade.h"
#include "game/nodes/views/view_parts.h"
#include "game/ui/base_panel.h"

namespace engine {
class Animator;
class TouchSelectable;
class Transform;
}  // namespace engine

namespace torchfall {

class EnemyBaseUi : public BasePanel, public ViewFade {
  ENGINE_COMPONENT(EnemyBaseUi)

 public:
  EnemyBaseUi() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
  }

  // Looks everything up, then starts the panel.
  void OnStart() override;
  void AssignComponents();
  // Whether OnStart has run on this copy.
  [[nodiscard]] bool IsStarted() const { return started_; }

  engine::Ref<engine::TouchSelectable> l_TapFinger;
  engine::Ref<engine::TouchSelectable> l_HoldFinger;
  engine::Ref<engine::TouchSelectable> l_DragFinger;
  engine::Ref<engine::Transform> CenterPoint;
  // The body; its material carries "_OutlineColor".
  ViewPicture enemybasesprite_spriterenderer;
  ViewPicture atk_sprite;
  ViewPicture def_sprite;
  ViewPicture hp_sprite;
  ViewPicture Star_sprite;
  ViewText StarText;
  ViewText AtkText;
  ViewText DefText;
  ViewText HpText;
  ViewText NameText;
  engine::Ref<engine::Animator> l_Animator;
  // Layout only: the game never writes them.
  engine::Ref<engine::Transform> WorldCanvas;
  engine::Ref<engine::Transform> AttributeParent;
  ViewPicture AttributePlate;
  ViewPicture NamePlate;
  // The frame a boss wears; hidden on an ordinary enemy.
  ViewPicture BossFrame;
  // The outline's change under way; a new refresh replaces it.
  engine::TweenPtr OutlineTween;

 protected:
  // The animator scales the node about its anchor cell, where a boss's shape is not centred:
  // its death would shrink toward that corner. The dying node is shifted so the middle of its
  // shape stays where it is, whatever the scale.
  void LateUpdate() override;

 private:
  bool started_ = false;
  // The shift applied for the scale so far, taken back before the next one.
  engine::Vector3 centring_{};
};

}  // namespace torchfall
