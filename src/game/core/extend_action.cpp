#include "game/core/extend_action.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/collider2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/ui/event_trigger_ex.h"

namespace torchfall {
namespace {

constexpr engine::Vector3 kUp{0, 1, 0};

// A whole number from 0 to `most`, both included; 0 when `most` is below 1. One draw of the
// game's generator while `most` fits in an int draw, as the weights of every table do.
std::int64_t DrawUpTo(std::int64_t most) {
  if (most < INT_MAX) {
    return engine::Random::Range(0, static_cast<int>(std::max<std::int64_t>(most, 0) + 1));
  }
  // Larger sums come from weights near the int limit: two 30-bit draws, with the top of the
  // range that would favour small numbers drawn again. The sum of a list of ints in memory
  // stays far below 2^60.
  constexpr std::uint64_t kPiece = 1U << 30U;
  const auto count = static_cast<std::uint64_t>(most) + 1;
  const std::uint64_t fair = kPiece * kPiece - (kPiece * kPiece) % count;
  for (;;) {
    const auto high = static_cast<std::uint64_t>(engine::Random::Range(0, static_cast<int>(kPiece)));
    const auto low = static_cast<std::uint64_t>(engine::Random::Range(0, static_cast<int>(kPiece)));
    const std::uint64_t drawn = high * kPiece + low;
    if (drawn < fair) {
      return static_cast<std::int64_t>(drawn % count);
    }
  }
}

}  // namespace

std::vector<engine::GameObject*> ExtendAction::ForListObj(std::span<engine::Collider2D* const> A) {
  std::vector<engine::GameObject*> objects;
  objects.reserve(A.size());
  for (engine::Collider2D* collider : A) {
    objects.push_back(collider != nullptr ? collider->gameObject() : nullptr);
  }
  return objects;
}

engine::EventTrigger* ExtendAction::InsEventTrigger(engine::EventTrigger* localEvent,
                                                    engine::EventTriggerType localEventType,
                                                    engine::EventTrigger::TriggerEvent::HandlerType Call) {
  EventTriggerEx::OnAddEvent(localEvent, localEventType, std::move(Call));
  return localEvent;
}

int ExtendAction::RandRate(std::span<const int> rate) {
  std::int64_t sum = 0;
  for (int weight : rate) {
    sum += weight;
  }
  std::int64_t left = DrawUpTo(sum);
  for (std::size_t i = 0; i < rate.size(); ++i) {
    left -= rate[i];
    if (left <= 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

engine::Vector2 ExtendAction::GetBezierPoint(std::span<const engine::Vector2> points, float t) {
  if (points.empty()) {
    engine::Log::Error("GetBezierPoint: a Bézier curve needs at least one control point");
    return {};
  }
  t = engine::Clamp01(t);
  // De Casteljau's construction in place: each round replaces n points by the n - 1 points
  // part way along their segments.
  std::vector<engine::Vector2> work(points.begin(), points.end());
  for (std::size_t count = work.size(); count > 1; --count) {
    for (std::size_t i = 0; i + 1 < count; ++i) {
      work[i] = work[i] + t * (work[i + 1] - work[i]);
    }
  }
  return work.front();
}

Quaternion ExtendAction::MoveObj2D(const engine::Transform* ThisTran, engine::Vector3 TargetPos,
                                   float Value) {
  if (ThisTran == nullptr) {
    return Quaternion::Identity();
  }
  v = TargetPos - ThisTran->GetPosition();
  v.z = 0;
  rotation = Quaternion::FromToRotation(kUp, {v.x, v.y, 0});
  rotation.x = 0;
  rotation.y = 0;
  return Quaternion::Slerp(Quaternion::Euler(ThisTran->GetEulerAngles()), rotation, Value);
}

Quaternion ExtendAction::MoveObj2D(Quaternion ThisTran, engine::Vector3 xiangliang, float Value) {
  return Quaternion::Slerp(ThisTran, Quaternion::FromToRotation(kUp, {xiangliang.x, xiangliang.y, 0}), Value);
}

bool ExtendAction::IsDirection(engine::Vector2 pos, engine::Vector2 target) {
  return pos.x * target.x + pos.y * target.y <= 0;
}

}  // namespace torchfall
