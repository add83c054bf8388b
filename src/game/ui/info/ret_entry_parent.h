#pragma once
// The info panel ("RetEntryParent"): a vertical list of lines in the container "Parent" on a
// background "BgImage" that is fitted to the lines, padded by AdditionAl_Size and moved by
// AdditionAl_MovePos. It fades in when shown and out when hidden, never catches the pointer (the
// finger that opened it is still on the board), and replays itself when space is pressed.

#include <vector>

#include "engine/core/math.h"
#include "engine/picture/sprite.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/base_panel.h"

namespace torchfall {

class RetEntryParent : public BasePanel {
  ENGINE_COMPONENT(RetEntryParent)

 public:
  RetEntryParent() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
    v(engine::Field("AdditionAl_Size", &RetEntryParent::AdditionAl_Size));
    v(engine::Field("AdditionAl_MovePos", &RetEntryParent::AdditionAl_MovePos));
  }

  engine::Ref<engine::UiImage> BgImage;
  engine::Vector2 AdditionAl_Size{};
  engine::Vector3 AdditionAl_MovePos{};
  engine::Ref<engine::RectTransform> EntryParent;
  // The lines added since the last clear, in order.
  std::vector<engine::Ref<engine::Transform>> m_Childs;

  void OnStart() override;
  // The line becomes the panel's: a child of "Parent" at scale one, after the others.
  void AddEntry(engine::Transform* m_ChildTrans);
  // Destroys every line added since the last clear.
  void OnClearChilds();
  void SetBgImage(engine::SpritePtr m_Sprite);
  // Lays the lines out and fits the background to them now, and again once the engine has
  // finished laying out text that sizes itself a frame later.
  void OnRefresh() override;

  void OnShowTweenAct() override;
  void OnHideTweenAct() override;

 protected:
  void Update() override;

 private:
  void FitBackground(bool padded);
};

}  // namespace torchfall
