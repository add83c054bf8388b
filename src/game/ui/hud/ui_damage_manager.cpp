/*
 * Shows each hit as a number that rises, falls and vanishes. AddUIObj takes a copy of the template
 * from the pool, writes and colours it, has PlaceInExchange shift it clear of the frame's other
 * numbers, and runs fade, rise and growth together in one sequence. The end of the rise starts the
 * fall, and the end of the growth starts the shrink, whose own end gives the copy back to the
 * pool. The callbacks hold Refs and test them, since the copy can be gone before they run.
 */
#include "game/ui/hud/ui_damage_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/core/debug_mgr.h"
#include "game/core/ins_manager.h"
#include "game/ui/hud/hud_text.h"

namespace torchfall {

namespace {

// Alpha counts too: opaque black sums to 1 and stays black, while only a colour with all four
// channels near 0 asks for the default.
bool IsZero(engine::Color c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f; }

}  // namespace

engine::Vector3 DamageNumberPosition(engine::Vector3 AtkPos, float side) {
  if (AtkPos == engine::Vector3{}) {
    AtkPos = engine::Input::ScreenToWorld(engine::Input::GetPointerPosition());
  }
  return AtkPos + engine::Vector3{side, 0, 5};
}

void UIDamageManager::Awake() {
  SingletonMono<UIDamageManager>::Awake();
  scatter_.seed(static_cast<std::mt19937::result_type>(engine::Random::Seed()));
}

// Example: the first number at x 0, half 0.1, dx -0.05 takes the lane -0.2 to 0.1. A second at x 0
// with the same half lies right of that lane's middle, -0.05, so it drifts right; its lane -0.1 to
// 0.2 overlaps, and x becomes 0.1 + 0.06 + 0.1 = 0.26.
float UIDamageManager::PlaceInExchange(float x, float half, float& dx) {
  const long frame = engine::Time::frameCount();
  if (frame != exchange_frame_) {
    exchange_frame_ = frame;
    exchange_.clear();
  }
  // A number falls to twice its drift from where it started.
  const auto lane = [&half](float at, float drift) {
    return Lane{std::min(at, at + 2 * drift) - half, std::max(at, at + 2 * drift) + half};
  };
  if (!exchange_.empty()) {
    // It keeps to the side of the first number it was asked for, and drifts further that way.
    const Lane& first = exchange_.front();
    const float side = x >= (first.left + first.right) / 2 ? 1.0f : -1.0f;
    dx = side * std::abs(dx);
    // Each move goes one way only and past one more lane, so as many passes as lanes settle it;
    // a move that would not take it further (a rounding of a lane it already clears) is none.
    bool moved = true;
    for (std::size_t pass = 0; moved && pass <= exchange_.size(); ++pass) {
      moved = false;
      for (const Lane& other : exchange_) {
        const Lane mine = lane(x, dx);
        if (mine.left < other.right + kDamageExchangeGap && mine.right > other.left - kDamageExchangeGap) {
          const float clear =
              side > 0 ? other.right + kDamageExchangeGap + half : other.left - kDamageExchangeGap - half;
          if (side > 0 ? clear > x : clear < x) {
            x = clear;
            moved = true;
          }
        }
      }
    }
  }
  // Stored after the move, so later numbers of the frame are tested against the path this one
  // really flies.
  exchange_.push_back(lane(x, dx));
  return x;
}

void UIDamageManager::AddUIObj(const AddUIDamgaeData& DamageValue, engine::Vector3 InsPos) {
  if (!UIObj) {
    engine::Log::Error("UIDamageManager: no template text (UIObj) to show a damage number with");
    return;
  }
  engine::SequencePtr sequence = engine::tween::NewSequence();
  sequence->Pause();
  const engine::Ref<engine::GameObject> key(UIObj->gameObject());
  engine::GameObject* copy = InsManager::GetInstance()->InsGameObject(key.Get(), localIns.Get());
  auto* text = copy != nullptr ? copy->GetComponent<engine::RichTextLabel>() : nullptr;
  if (text == nullptr) {
    // The sequence was made before the copy was known to exist, so this way out has to end it.
    sequence->Kill();
    return;
  }
  engine::Transform* placed = copy->transform();
  placed->SetPosition(InsPos - engine::Vector3{0, 0, 10});
  text->SetText("");
  text->SetText(FormatWhole(DamageValue.Damage));
  // A finished flight leaves its copy clear and at a quarter of its size, so colour and scale are
  // set anew on each use.
  text->SetColor(IsZero(DamageValue.m_Color) ? kDamageDefaultColor : DamageValue.m_Color);
  placed->SetLocalScale({0, 0, 0});
  const float s = kDamageBaseSize;

  const engine::Ref<engine::RichTextLabel> label(text);
  auto fade = engine::tween::To([label] { return label ? label->GetColor() : engine::Color::Clear(); },
                                [label](engine::Color c) {
                                  if (label) {
                                    label->SetColor(c);
                                  }
                                },
                                engine::Color::Clear(), kDamageFadeSeconds);
  fade->SetLink(text);
  // InCirc starts slowly: halfway through, only about 13% of the colour is gone, so the number
  // stays readable while it rises.
  fade->SetEase(engine::Ease::InCirc);
  sequence->Append(fade);

  float dx = std::uniform_real_distribution<float>(-kDamageDrift, kDamageDrift)(scatter_);
  const float dy = std::uniform_real_distribution<float>(kDamageRiseLeast, kDamageRiseMost)(scatter_);
  // Half the drawn width at the number's largest (1.2 times its size), its outline included.
  const float half = (text->GetPreferredWidth() + 2 * text->outlineWidth) * s * 1.2f / 2;
  // This must come before the moves below, which take both the shifted x and the sign chosen for
  // dx.
  InsPos.x = PlaceInExchange(InsPos.x, half, dx);
  placed->SetPosition(InsPos - engine::Vector3{0, 0, 10});
  const engine::Ref<engine::Transform> moved(placed);
  auto rise = engine::tween::Move(placed, {InsPos.x + dx, InsPos.y + dy, InsPos.z + 10}, kDamageRiseSeconds);
  rise->SetEase(engine::Ease::OutCubic);
  rise->OnComplete([moved, InsPos, dx] {
    if (moved) {
      engine::tween::Move(moved.Get(), {InsPos.x + 2 * dx, InsPos.y - kDamageDrop, 10}, kDamageFallSeconds)
          ->SetEase(engine::Ease::InCubic);
    }
  });
  sequence->Join(rise);

  auto grow = engine::tween::Scale(placed, s * 1.2f, kDamageRiseSeconds);
  grow->SetEase(engine::Ease::OutExpo);
  const engine::Ref<engine::GameObject> number(copy);
  grow->OnComplete([moved, number, key, s] {
    if (!moved) {
      return;
    }
    auto shrink = engine::tween::Scale(moved.Get(), s * 0.25f, kDamageFallSeconds);
    shrink->SetEase(engine::Ease::InCubic);
    // The key has to be the template object the copy was taken with, as the pool is asked by it
    // both times.
    shrink->OnComplete([number, key] {
      DebugMgr::GetInstance()->Debug("伤害数字回收");
      if (number && key) {
        InsManager::GetInstance()->DisGameObject(key.Get(), number.Get());
      }
    });
  });
  sequence->Join(grow);
  sequence->Play();
}

void UIDamageManager::OnDestroyText() {
  // AddUIObj puts nothing into Ins, so numbers in flight are not touched here.
  for (auto& [id, shown] : Ins) {
    if (shown.Sequence) {
      shown.Sequence->Kill();
    }
    if (shown.Text) {
      engine::Destroy(shown.Text->gameObject());
    }
  }
  Ins.clear();
}

}  // namespace torchfall
