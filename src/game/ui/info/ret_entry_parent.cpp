/*
 * Keeps a list of lines under one container and fits a single background around them. OnStart
 * finds both; AddEntry and OnClearChilds then change the lines without refitting anything, so a
 * caller changes the lines first and calls SetBgImage or OnRefresh last. A refresh fits twice,
 * bare at once and padded after a short wait. The fades are added to the show and hide sequences
 * before the base methods run.
 */
#include "game/ui/info/ret_entry_parent.h"

#include <utility>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace torchfall {

namespace {

engine::TweenPtr Fade(engine::CanvasGroup* group, float from, float to, float seconds) {
  auto fade = engine::tween::FromTo([group] { return group->alpha; },
                                    [group](float value) { group->alpha = value; }, from, to, seconds);
  // Both lambdas hold the raw group pointer, so the tween is tied to the group and must not
  // outlive it.
  fade->SetLink(group);
  return fade;
}

}  // namespace

void RetEntryParent::OnStart() {
  BasePanel::OnStart();
  BgImage = GetControl<engine::UiImage>("BgImage");
  engine::GameObject* container = gameObject()->FindChild("Parent");
  EntryParent = container != nullptr ? dynamic_cast<engine::RectTransform*>(container->transform()) : nullptr;
}

void RetEntryParent::AddEntry(engine::Transform* m_ChildTrans) {
  // Before OnStart has found the container a line is not taken: it is neither moved nor
  // remembered, and stays with the caller.
  if (m_ChildTrans == nullptr || !EntryParent) {
    return;
  }
  m_ChildTrans->SetParent(EntryParent.Get(), false);
  m_ChildTrans->SetLocalScale({1, 1, 1});
  m_Childs.emplace_back(m_ChildTrans);
}

void RetEntryParent::OnClearChilds() {
  for (const engine::Ref<engine::Transform>& child : m_Childs) {
    if (child) {
      // Out of the layout at once: the new lines are measured this frame, before the old
      // ones are gone at its end.
      child->gameObject()->SetActive(false);
      engine::Destroy(child->gameObject());
    }
  }
  m_Childs.clear();
}

void RetEntryParent::SetBgImage(engine::SpritePtr m_Sprite) {
  if (BgImage) {
    BgImage->sprite = std::move(m_Sprite);
  }
  OnRefresh();
}

// NOLINTNEXTLINE(readability-make-member-function-const): resizes and moves the panel's own background
void RetEntryParent::FitBackground(bool padded) {
  if (!BgImage || !EntryParent) {
    return;
  }
  engine::RectTransform* background = BgImage->rectTransform();
  if (background == nullptr) {
    return;
  }
  engine::Vector2 size = EntryParent->GetSize();
  // Lines measuring 300 by 120 with an AdditionAl_Size of (40, 20) give a background of 340 by
  // 140.
  if (padded) {
    size = size + AdditionAl_Size;
  }
  background->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
  background->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
  // Starting again from the container's position keeps AdditionAl_MovePos from adding up over
  // repeated refreshes.
  background->SetPosition(EntryParent->GetPosition());
  if (padded) {
    background->SetLocalPosition(background->GetLocalPosition() + AdditionAl_MovePos);
  }
}

void RetEntryParent::OnRefresh() {
  BasePanel::OnRefresh();
  FitBackground(false);
  const engine::Ref<RetEntryParent> self(this);
  auto settle = engine::tween::Wait(0.01f);
  settle->SetLink(this);
  // The callback holds a Ref and tests it, because the panel can be destroyed during the wait.
  settle->OnComplete([self] {
    if (self) {
      self->FitBackground(true);
    }
  });
}

void RetEntryParent::OnShowTweenAct() {
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    TweenShowAct->Append(Fade(group, 0, 1, 0.12f));
  }
  BasePanel::OnShowTweenAct();
}

void RetEntryParent::OnHideTweenAct() {
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    // A moment's linger after the finger lifts, so a quick glance still reads the panel.
    TweenHideAct->AppendInterval(0.1f);
    TweenHideAct->Append(Fade(group, 1, 0, 0.15f));
  }
  BasePanel::OnHideTweenAct();
}

void RetEntryParent::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Space)) {
    ShowMe();
    OnRefresh();
  }
}

}  // namespace torchfall
