#pragma once
// The world-space views of weapons (WeaponBaseUi) and props (PropBaseUi): the same parts for
// both, found by name when started; the node class writes the picture, the name, the quality
// (or star) colour and, for a weapon, the level. Nothing here knows the board, so a HUD slot
// built from the same parts works too.

#include "engine/scene/object.h"
#include "game/nodes/views/view_fade.h"
#include "game/nodes/views/view_parts.h"
#include "game/ui/base_panel.h"

namespace engine {
class Animator;
class TouchSelectable;
class Transform;
}  // namespace engine

namespace torchfall {

class ItemBaseUi : public BasePanel, public ViewFade {
 public:
  void AssignComponents();
  [[nodiscard]] bool IsStarted() const { return started_; }

  engine::Ref<engine::TouchSelectable> l_TapFinger;
  engine::Ref<engine::TouchSelectable> l_HoldFinger;
  engine::Ref<engine::TouchSelectable> l_DragFinger;
  engine::Ref<engine::Transform> CenterPoint;
  engine::Ref<engine::Animator> l_Animator;
  // The body.
  ViewPicture enemybase_spriterenderer;
  // The quality (or star) colour.
  ViewPicture l_QuiltStar;
  ViewPicture l_StarLevel;
  ViewText l_StarLevelText;
  ViewText NameText;
  // Layout only: the game never writes them.
  engine::Ref<engine::Transform> WorldCanvas;
  ViewPicture NamePlate;
  // The rim round a weapon's cell, shaped by its quality (a prop has none).
  ViewPicture QualityFrame;

 protected:
  ItemBaseUi() = default;
  bool started_ = false;
};

class WeaponBaseUi : public ItemBaseUi {
  ENGINE_COMPONENT(WeaponBaseUi)

 public:
  WeaponBaseUi() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
  }

  // Looks everything up, creates the panel if that has not happened, and builds its show and
  // hide sequences.
  void OnStart() override;
};

class PropBaseUi : public ItemBaseUi {
  ENGINE_COMPONENT(PropBaseUi)

 public:
  PropBaseUi() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
  }

  // Looks everything up, then starts the panel.
  void OnStart() override;
};

}  // namespace torchfall
