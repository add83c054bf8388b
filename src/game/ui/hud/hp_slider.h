#pragma once
// An HP bar sized by width: a full-length bar (the panel's own image), the current-value bar on
// its first child and the text "current/Max" ("HPNumber"). A refresh for the UI also plays
// the lost-HP chunk: the bar flashes, and the piece it lost rises and fades away, a pooled copy
// of the bar stepped by the timed-callback scheduler.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "game/timing/time_drop_manager.h"
#include "game/ui/hud/hp_slider_base.h"

namespace torchfall {

// The numbers of the lost-HP chunk.
inline constexpr engine::Color kChunkFlashColor{0.25f, 0.25f, 0.25f, 1};
inline constexpr float kChunkFlashSeconds = 0.15f;
inline constexpr float kChunkMinimumWidth = 5;
inline constexpr float kChunkStepSeconds = 0.02f;
inline constexpr int kChunkSteps = 80;
inline constexpr float kChunkStepRise = 5;
inline constexpr float kChunkStepFade = 0.08f;
inline constexpr engine::Color kChunkEmissionColor{1, 1, 1, 1};

class HpSlider : public HpSliderBase {
  ENGINE_COMPONENT(HpSlider)

 public:
  HpSlider() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
    v(engine::Field("localHpImageTwo", &HpSlider::localHpImageTwo));
    v(engine::Field("localAnim", &HpSlider::localAnim));
  }

  engine::Ref<engine::UiImage> localHpImage;
  engine::Ref<engine::UiImage> localHpImageTwo;
  engine::Ref<engine::Animator> localAnim;
  engine::Ref<engine::RichTextLabel> hpText;
  std::vector<engine::Ref<engine::UiImage>> InslocalHpImages;
  engine::Vector2 MainData{};
  // The scheduler entries of the chunks still rising.
  std::vector<std::shared_ptr<Quorbel::TimeDropData>> CurrentTimes;

  // A zero Max logs kHpMaxZeroError and answers 0, changing nothing.
  float SliderRefresh(float Max, float current) override;
  // With isUIRefresh, the lost width rises as a chunk.
  float SliderRefresh(std::int32_t Max, std::int32_t current, bool isUIRefresh) override;
  // Cancels every running chunk without its completion (so it is not pooled again) and logs
  // "移除全部"; the entries stay listed.
  void HpDeastory() override;
  void SetMoveParent(engine::Transform* ParentTran, std::optional<engine::Vector3> MovePos) override;

  // Plays the chunk between the new size CurrentData and the old size FormerData (width, height).
  void InsImage(engine::Vector2 CurrentData, engine::Vector2 FormerData);

 protected:
  void OnCreate() override;

 private:
  [[nodiscard]] engine::Vector2 BarSize() const;
  void SetBarSize(engine::Vector2 size);
};

}  // namespace torchfall
