/*
 * Draws the player's HP and animates its changes. Both public refreshes end in Refresh, which
 * fills the front image, writes the text, replaces the trailing tween and replays the flash that
 * OnCreate built. MainData carries the trailing bar's fill from one refresh to the next, and
 * MainPos carries the resting place from the show animation to the hide animation. Tween callbacks
 * hold a Ref to the bar and test it before use, since a callback may come after the bar is gone.
 */
#include "game/ui/hud/player_hp_slider.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/hud/hud_text.h"

namespace torchfall {

namespace {

engine::UiImage* ImageOn(const engine::GameObject& root, std::string_view child) {
  engine::GameObject* found = root.FindChild(child);
  return found != nullptr ? found->GetComponent<engine::UiImage>() : nullptr;
}

}  // namespace

void PlayerHpSlider::OnCreate() {
  // Flicker is set only near the end of this method, so a non-null one means the lookups below
  // have been done.
  if (Flicker) {
    return;  // ran already (a refresh can ask for it before the panel's own creation)
  }
  localHpImage = ImageOn(*gameObject(), "HpBG");
  if (!localHpImageTwo) {
    localHpImageTwo = ImageOn(*gameObject(), "Hp");
    if (localHpImageTwo) {
      // Its own material: the flash must not light every bar that shares the template's.
      StartColor = localHpImageTwo->GetMaterial().GetColor("_Color");
    }
    HpBehandImage = ImageOn(*gameObject(), "HpBehind");
  }
  if (engine::GameObject* text = gameObject()->FindChild("HPMaxNumber")) {
    hpTextMax = text->GetComponent<engine::RichTextLabel>();
  }
  const engine::Ref<PlayerHpSlider> self(this);
  // The tween runs from 0 to 0 and its value is ignored: only its steps and its length count. Each
  // step holds the front bar at the bright colour for 0.05 s, then OnComplete puts StartColor
  // back.
  auto flicker = engine::tween::To([] { return 0; },
                                   [self](int /*unused*/) {
                                     if (self && self->localHpImageTwo) {
                                       // Worked out from StartColor, not from the colour on
                                       // screen, so flashes in quick succession do not add up: a
                                       // red of 0.5 shows as 0.7 however often the flash restarts.
                                       self->localHpImageTwo->SetMaterialColor(
                                           "_Color", self->StartColor + kHpFlickerOffset);
                                     }
                                   },
                                   0, kHpFlickerSeconds);
  flicker->SetLink(this);
  // Keeps the finished tween alive; Refresh restarts this same one each time.
  flicker->SetAutoKill(false);
  flicker->OnComplete([self] {
    if (self && self->localHpImageTwo) {
      self->localHpImageTwo->SetMaterialColor("_Color", self->StartColor);
    }
  });
  // Built once and replayed by every refresh; nothing flashes before the first one.
  flicker->Pause();
  Flicker = flicker;
  BasePanel::OnCreate();
}

float PlayerHpSlider::SliderRefresh(float Max, float current) { return Refresh(Max, current, true); }

float PlayerHpSlider::SliderRefresh(std::int32_t Max, std::int32_t current, bool isUIRefresh) {
  return Refresh(static_cast<float>(Max), static_cast<float>(current), isUIRefresh);
}

// Shared body of both refreshes. For 30 of 120 the front bar jumps to 0.25, the text reads "30 /
// 120", and the trailing bar starts its slide towards 0.25.
float PlayerHpSlider::Refresh(float Max, float current, bool flicker) {
  // When there is no "HpBG" image this asks for OnCreate on each refresh, and the Flicker test
  // there makes the repeats return at once.
  if (!localHpImage) {
    OnCreate();
  }
  // Tested before any fill, text or tween is touched, so a trail already sliding goes on to its
  // old target.
  if (Max == 0) {
    engine::Log::Error(kHpMaxZeroError);
    return 0;
  }
  const float share = current / Max;
  if (localHpImageTwo) {
    localHpImageTwo->SetFillAmount(share);
  }
  if (hpTextMax) {
    hpTextMax->SetText(FormatWhole(current) + " / " + FormatWhole(Max));
  }
  if (l_Tween) {
    l_Tween->Kill();  // where it stands: the next slide starts from there
  }
  // The trail aims at the fill the front image reports, so the two bars end level; without a front
  // image it aims at the computed share.
  const float target = localHpImageTwo ? localHpImageTwo->GetFillAmount() : share;
  const engine::Ref<PlayerHpSlider> self(this);
  // MainData is both the start and the running value. With the trail at 1 and a new share of 0.25
  // it slides from 1 to 0.25; a hit halfway kills that tween, and the next one sets out from the
  // value reached. It is 0 at first, so the first trail grows from empty.
  auto trail = engine::tween::To([self] { return self ? self->MainData : 0.0f; },
                                 [self](float value) {
                                   if (!self) {
                                     return;
                                   }
                                   self->MainData = value;
                                   if (self->HpBehandImage) {
                                     self->HpBehandImage->SetFillAmount(value);
                                   }
                                 },
                                 target, kHpTrailSeconds);
  trail->SetLink(this);
  l_Tween = trail;
  // The float refresh always asks for the flash, the integer one passes on isUIRefresh.
  if (flicker && Flicker) {
    Flicker->Restart();
  }
  return share;
}

void PlayerHpSlider::SetMoveParent(engine::Transform* ParentTran, std::optional<engine::Vector3> MovePos) {
  transform()->SetParent(ParentTran);
  // Set after the parent, because the position is local and counts from the new parent.
  transform()->SetLocalPosition(MovePos.value_or(engine::Vector3{}));
}

// NOLINTNEXTLINE(readability-make-member-function-const): fades the bar's own images
void PlayerHpSlider::SetAlphas(float alpha) {
  // Writes only the alpha of the graphics' own colour. The flash writes the material's colour
  // instead, so a fade and a flash do not overwrite each other. The HP text is not faded.
  for (const engine::Ref<engine::UiImage>& image : {localHpImage, localHpImageTwo, HpBehandImage}) {
    if (image) {
      image->color.a = alpha;
    }
  }
}

void PlayerHpSlider::RebuildParentLayout() {
  // A missing parent, or one without a RectTransform, makes the cast null and there is no layout
  // to redo.
  if (auto* parent = dynamic_cast<engine::RectTransform*>(transform()->GetParent())) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
  }
}

void PlayerHpSlider::OnShowTweenAct() {
  // Taken before anything moves: the tweens below and OnHideTweenAct measure from this resting
  // place, read through the bar while they run.
  MainPos = transform()->GetLocalPosition();
  const engine::Ref<PlayerHpSlider> self(this);
  // A 0.01 s step that puts the bar in its starting pose, invisible and 100 above its place,
  // before the slide takes over.
  auto setUp = engine::tween::Virtual(0, 1, kHpSlideSetUpSeconds, [self](float /*unused*/) {
    if (self) {
      self->SetAlphas(0);
      self->transform()->SetLocalPosition(self->MainPos + engine::Vector3{0, kHpSlideDistance, 0});
    }
  });
  auto slide = engine::tween::Virtual(0, 1, kHpSlideSeconds, [self](float x) {
    if (!self) {
      return;
    }
    self->SetAlphas(x);
    const engine::Vector3 rest = self->MainPos;
    // At x = 0.25 the bar is 75 above its place with alpha 0.25; at x = 1 it is in place and
    // opaque.
    self->transform()->SetLocalPosition({rest.x, rest.y + (1 - x) * kHpSlideDistance, rest.z});
    self->RebuildParentLayout();
  });
  TweenShowAct->Append(setUp);
  TweenShowAct->Append(slide);
  BasePanel::OnShowTweenAct();
}

// Relies on the MainPos stored by the last OnShowTweenAct, so a show has to come first; before
// one, MainPos is zero.
void PlayerHpSlider::OnHideTweenAct() {
  const engine::Ref<PlayerHpSlider> self(this);
  auto setUp = engine::tween::Virtual(0, 1, kHpSlideSetUpSeconds, [self](float /*unused*/) {
    if (self) {
      self->SetAlphas(1);
      self->transform()->SetLocalPosition(self->MainPos);
    }
  });
  auto slide = engine::tween::Virtual(1, 0, kHpSlideSeconds, [self](float x) {
    if (!self) {
      return;
    }
    self->SetAlphas(x);
    const engine::Vector3 rest = self->MainPos;
    self->transform()->SetLocalPosition({rest.x, rest.y + x * kHpSlideDistance, rest.z});
    self->RebuildParentLayout();
  });
  TweenHideAct->Append(setUp);
  TweenHideAct->Append(slide);
  BasePanel::OnHideTweenAct();
}

}  // namespace torchfall
