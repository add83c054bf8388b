/*
 * Sizes the current-value bar as a share of the full-length image and animates the width it loses.
 * The whole-number SliderRefresh measures the bar, lets the float overload resize it and write the
 * text, then passes the new and old sizes to InsImage if asked. InsImage flashes the bar and hands
 * a pooled copy to the scheduler, whose callbacks may outlive the bar and so test their Refs
 * first. CurrentTimes lists the scheduled entries until completion erases them, and HpDeastory
 * cancels those listed.
 */
#include "game/ui/hud/hp_slider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/debug_mgr.h"
#include "game/core/ins_manager.h"
#include "game/ui/hud/hud_text.h"

namespace torchfall {

namespace {

using Quorbel::TimeDropData;
using Quorbel::TimeDropManager;

// Gives a zero size for a null image or one without a RectTransform, so callers need no test of
// their own.
engine::Vector2 SizeOf(const engine::UiImage* image) {
  const auto* rect =
      image != nullptr ? dynamic_cast<const engine::RectTransform*>(image->transform()) : nullptr;
  return rect != nullptr ? rect->GetSize() : engine::Vector2{};
}

void Resize(engine::UiImage* image, engine::Vector2 size) {
  if (auto* rect = image != nullptr ? dynamic_cast<engine::RectTransform*>(image->transform()) : nullptr) {
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
  }
}

// Compares addresses, because the scheduler's callbacks receive a raw pointer while the lists hold
// shared ones.
bool Listed(const std::vector<std::shared_ptr<TimeDropData>>& list, const TimeDropData* entry) {
  return std::ranges::any_of(list, [entry](const auto& listed) { return listed.get() == entry; });
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void HpSlider::OnCreate() {
  // No control registration: the bar has no controls of its own.
  localHpImage = GetComponent<engine::UiImage>();
  // A bar image that is already set keeps its own size; one taken from the first child is matched
  // to the full-length image.
  if (!localHpImageTwo && gameObject()->ChildCount() > 0) {
    localHpImageTwo = gameObject()->GetChild(0)->GetComponent<engine::UiImage>();
    if (localHpImageTwo) {
      // Its own material: the flash must not light every bar that shares the template's.
      static_cast<void>(localHpImageTwo->GetMaterial());
      Resize(localHpImageTwo.Get(), SizeOf(localHpImage.Get()));
    }
  }
  if (engine::GameObject* text = gameObject()->FindChild("HPNumber")) {
    hpText = text->GetComponent<engine::RichTextLabel>();
  }
}

engine::Vector2 HpSlider::BarSize() const { return SizeOf(localHpImageTwo.Get()); }

// NOLINTNEXTLINE(readability-make-member-function-const): resizes the bar's own image
void HpSlider::SetBarSize(engine::Vector2 size) { Resize(localHpImageTwo.Get(), size); }

float HpSlider::SliderRefresh(float Max, float current) {
  // A refresh can come before OnCreate has run, so the lookup is made here on demand.
  if (!localHpImage) {
    OnCreate();
  }
  if (Max == 0) {
    engine::Log::Error(kHpMaxZeroError);
    return 0;
  }
  // With a full width of 200, 20 of 50 gives a share of 0.4 and a bar 80 wide. The share is not
  // clamped, so a current value above Max makes the bar longer than the full image.
  const float share = current / Max;
  const engine::Vector2 full = SizeOf(localHpImage.Get());
  SetBarSize({share * full.x, full.y});
  if (hpText) {
    hpText->SetText(FormatWhole(current) + "/" + FormatWhole(Max));
  }
  return share;
}

float HpSlider::SliderRefresh(std::int32_t Max, std::int32_t current, bool isUIRefresh) {
  if (!localHpImage) {
    OnCreate();
  }
  // Measured after the lookup, which may size the bar, and before the refresh below overwrites
  // that size.
  const engine::Vector2 before = BarSize();
  if (Max == 0) {
    engine::Log::Error(kHpMaxZeroError);
    return 0;
  }
  const float share = SliderRefresh(static_cast<float>(Max), static_cast<float>(current));
  if (isUIRefresh) {
    InsImage(BarSize(), before);
  }
  return share;
}

void HpSlider::InsImage(engine::Vector2 CurrentData, engine::Vector2 FormerData) {
  if (!localHpImageTwo) {
    return;
  }
  // Held as a Ref so that the delayed callback can tell whether the bar was destroyed during the
  // flash.
  const engine::Ref<engine::UiImage> bar = localHpImageTwo;
  bar->SetMaterialColor("_EmissionColor", kChunkFlashColor);
  TimeDropManager::AddTime(kChunkFlashSeconds, [bar](TimeDropData* /*entry*/) {
    if (bar) {
      bar->SetMaterialColor("_EmissionColor", engine::Color::Clear());
    }
  });

  // The bar's object is the pool key: the completion below must return the copy under the same key
  // it was taken with.
  const engine::Ref<engine::GameObject> key(bar->gameObject());
  engine::GameObject* copy = InsManager::GetInstance()->InsGameObject(key.Get(), transform());
  auto* chunk = copy != nullptr ? copy->GetComponent<engine::UiImage>() : nullptr;
  if (chunk == nullptr) {
    return;
  }
  // A bar going from 200 to 150 loses 50. A loss of 3, or a gain, which comes out negative, gets
  // the minimum width of 5.
  const float lost = FormerData.x - CurrentData.x;
  Resize(chunk, {lost <= kChunkMinimumWidth ? kChunkMinimumWidth : lost, FormerData.y});
  // Shifted by the width the bar has left, 150 in that example.
  copy->transform()->SetLocalPosition(bar->transform()->GetLocalPosition() +
                                      engine::Vector3{CurrentData.x, 0, 0});
  // A reused copy can still carry the faded alpha of its last run, so the colour is taken from the
  // bar again.
  chunk->SetColor(bar->GetColor());
  chunk->GetMaterial().SetColor("_EmissionColor", kChunkEmissionColor);

  const engine::Ref<engine::UiImage> held(chunk);
  const engine::Ref<HpSlider> self(this);
  // Eighty steps at 0.02 seconds take about 1.6 seconds and raise the chunk by 400 in all.
  std::shared_ptr<TimeDropData> entry = TimeDropManager::AddTime(
      kChunkStepSeconds,
      [held, self](TimeDropData* running) {
        if (!held) {
          // The chunk went (its object was destroyed): say where the entry stands, keep running.
          const bool in_current = self && Listed(self->CurrentTimes, running);
          DebugMgr::GetInstance()->Debug(
              std::string(TrueFalse(Listed(TimeDropManager::RemoveList(), running))) +
              "|||自身是否在移除队列中" + TrueFalse(in_current) + "|自身是否处于队列中" +
              TrueFalse(Listed(TimeDropManager::Drop(), running)) + "| 自身处于执行队列中？");
          return;
        }
        held->transform()->SetLocalPosition(held->transform()->GetLocalPosition() +
                                            engine::Vector3{0, kChunkStepRise, 0});
        engine::Color color = held->GetColor();
        color.a -= kChunkStepFade;
        held->SetColor(color);
      },
      kChunkSteps);
  // Weak, because the callback is stored in the entry itself: a shared pointer there would make
  // the entry own itself and keep it from being freed.
  const std::weak_ptr<TimeDropData> weak_entry = entry;
  entry->CallBackAction.Add([key, held, self, weak_entry](TimeDropData* /*entry*/) {
    if (key && held) {
      InsManager::GetInstance()->DisGameObject(key.Get(), held->gameObject());
    }
    if (self) {
      const std::shared_ptr<TimeDropData> finished = weak_entry.lock();
      std::erase(self->CurrentTimes, finished);
    }
  });
  // Moved last, since `entry` is empty afterwards and the lines above still need it.
  CurrentTimes.push_back(std::move(entry));
}

void HpSlider::HpDeastory() {
  for (const std::shared_ptr<TimeDropData>& entry : CurrentTimes) {
    // False keeps the completion from running; it erases from CurrentTimes, which would invalidate
    // this loop's iterators.
    TimeDropManager::TimeSuspend(entry, false);
  }
  DebugMgr::GetInstance()->Debug("移除全部");
}

void HpSlider::SetMoveParent(engine::Transform* ParentTran, std::optional<engine::Vector3> MovePos) {
  // The parent is set first because the local position is relative to it; without MovePos the bar
  // sits at the parent's origin.
  transform()->SetParent(ParentTran);
  transform()->SetLocalPosition(MovePos.value_or(engine::Vector3{}));
}

}  // namespace torchfall
