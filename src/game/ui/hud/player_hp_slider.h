#pragma once
// The player's HP bar: a background ("HpBG"), a front bar ("Hp") filled at once to the new
// share, a trailing bar ("HpBehind") that slides to it over a second, and the text
// "current / Max" ("HPMaxNumber"). Each refresh brightens the front bar for a moment. Shown,
// it fades in while sliding down 100 units into its place; hidden, the reverse.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/animator.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "game/ui/hud/hp_slider_base.h"

namespace torchfall {

// The numbers of the player's bar.
inline constexpr float kHpTrailSeconds = 1.0f;
inline constexpr float kHpFlickerSeconds = 0.05f;
inline constexpr engine::Color kHpFlickerOffset{0.2f, 0.2f, 0.2f, 1.0f};
inline constexpr float kHpSlideDistance = 100.0f;
inline constexpr float kHpSlideSeconds = 1.0f;
inline constexpr float kHpSlideSetUpSeconds = 0.01f;

class PlayerHpSlider : public HpSliderBase {
  ENGINE_COMPONENT(PlayerHpSlider)

 public:
  PlayerHpSlider() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
    v(engine::Field("localHpImageTwo", &PlayerHpSlider::localHpImageTwo));
    v(engine::Field("localAnim", &PlayerHpSlider::localAnim));
  }

  engine::Ref<engine::UiImage> localHpImage;
  engine::Ref<engine::UiImage> localHpImageTwo;
  engine::Ref<engine::UiImage> HpBehandImage;
  engine::Ref<engine::Animator> localAnim;
  engine::Ref<engine::RichTextLabel> hpTextMax;
  std::vector<engine::Ref<engine::UiImage>> InslocalHpImages;
  float MainData = 0;
  engine::TweenPtr l_Tween;
  engine::TweenPtr Flicker;
  engine::Color StartColor = engine::Color::White();
  engine::Vector3 MainPos{};

  // A zero Max logs kHpMaxZeroError and answers 0, changing nothing.
  float SliderRefresh(float Max, float current) override;
  // Flickers only when isUIRefresh is set.
  float SliderRefresh(std::int32_t Max, std::int32_t current, bool isUIRefresh) override;
  void SetMoveParent(engine::Transform* ParentTran, std::optional<engine::Vector3> MovePos) override;

  void OnShowTweenAct() override;
  void OnHideTweenAct() override;

 protected:
  void OnCreate() override;

 private:
  float Refresh(float Max, float current, bool flicker);
  void SetAlphas(float alpha);
  void RebuildParentLayout();
};

}  // namespace torchfall
