/*
 * Demonstrates the timing and event services with two independent components that report through
 * text labels. The first runs a looping queue that lights lamps in turn, beside a sequence of
 * rounds that restarts itself when it ends. The second subscribes to a tap event and a group of
 * battle events, then lets one timer raise them and another switch the battle area on and off,
 * counting what gets through. Callbacks held by the services reach the components through
 * references that test false after destruction, and each OnDestroy takes back what must not go on
 * running.
 */
#include "game/demo/services_demo.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/text/text_mesh.h"
#include "game/events/event_center.h"
#include "game/timing/time_drop_round_mgr.h"

namespace torchfall {

using Quorbel::TimeDropData;
using Quorbel::TimeDropManager;

namespace {

// The scene's lamp children must be named Lamp0 to Lamp2 to match this count; a missing one is
// skipped.
constexpr int kLamps = 3;
constexpr engine::Color kLampLit{1.0f, 0.82f, 0.4f, 1};
constexpr engine::Color kLampDark{0.25f, 0.22f, 0.3f, 1};

// A missing child or text mesh is ignored without a log line, so a scene may leave out labels it
// does not need.
void SetLabel(const engine::Component& owner, const char* child, const std::string& text) {
  if (engine::GameObject* label = owner.gameObject()->FindChild(child)) {
    if (auto* mesh = label->GetComponent<engine::TextMesh>()) {
      mesh->SetText(text);
    }
  }
}

// The battle area's attack group: a hit carries its damage, a dodge nothing worth showing.
constexpr const char* kAttacks = "攻击";
constexpr const char* kHit = "命中";
constexpr const char* kDodge = "闪避";
// Raised in the UI area and outside the attack group, so switching the battle area does not affect
// it.
constexpr const char* kTap = "点击";

}  // namespace

void TimeQueueDemo::Start() {
  const engine::Ref<TimeQueueDemo> self(this);
  lamps_ = std::make_shared<TimeDropQueue>();
  for (int lamp = 0; lamp < kLamps; ++lamp) {
    // `lamp` is captured by value, so each entry keeps its own index after the loop has moved on.
    auto entry = std::make_shared<TimeDropData>(lampPeriod, [self, lamp](TimeDropData* /*entry*/) {
      if (self) {
        self->Light(lamp);
      }
    });
    lamps_->OnAddQueue(entry);
  }
  // Set before the queue starts, so it is already a looping queue from its first entry.
  lamps_->isLoop = true;
  lamps_->QueueOnStart();
  StartSequence();
}

// Called by Start and again after each finished sequence, so everything here must bear repeating.
// It needs a TimeDropRoundMgr on the same object; without one only the lamps run.
void TimeQueueDemo::StartSequence() {
  auto* rounds = GetComponent<TimeDropRoundMgr>();
  if (rounds == nullptr) {
    return;
  }
  // Three rounds: one short wait, two entries side by side, then a queue of two.
  steps_ = {std::make_shared<TimeDropData>(1.5f, Quorbel::TimeDropDelegate{}),
            std::make_shared<TimeDropData>(1.0f, Quorbel::TimeDropDelegate{}),
            std::make_shared<TimeDropData>(2.0f, Quorbel::TimeDropDelegate{}),
            std::make_shared<TimeDropData>(1.0f, Quorbel::TimeDropDelegate{}),
            std::make_shared<TimeDropData>(1.0f, Quorbel::TimeDropDelegate{})};
  rounds->DropDataAdd(std::vector{steps_[0]}, false);
  rounds->DropDataAdd(std::vector{steps_[1], steps_[2]}, false);
  auto pair = std::make_shared<TimeDropQueue>();
  pair->OnAddQueue(steps_[3]);
  pair->OnAddQueue(steps_[4]);
  rounds->DropDataAdd(std::vector{pair}, false);

  const engine::Ref<TimeQueueDemo> self(this);
  // Cleared because this method runs once per cycle: otherwise the second cycle would have two
  // listeners and count one finished sequence twice.
  rounds->OnRemoveAction.Clear();
  rounds->OnRemoveAction += [self] {
    if (self) {
      ++self->finished_;
      SetLabel(*self, "DoneLabel", fmt::format("全部回合已完成 {} 次", self->finished_));
    }
  };
  // The one-shot callback after the end starts the whole sequence again.
  rounds->OnCallBack += [self] {
    if (self) {
      self->StartSequence();
    }
  };
  rounds->OnStart();
}

void TimeQueueDemo::Light(int lamp) {
  lit_ = lamp;
  // Each call sets all the lamps, not just the new one, so the lamp lit before goes dark without
  // being remembered.
  for (int i = 0; i < kLamps; ++i) {
    if (engine::GameObject* object = gameObject()->FindChild(fmt::format("Lamp{}", i))) {
      if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) {
        sprite->SetColor(i == lamp ? kLampLit : kLampDark);
      }
    }
  }
  SetLabel(*this, "QueueLabel", fmt::format("循环队列：第 {} 盏灯", lamp + 1));
}

void TimeQueueDemo::Update() {
  auto* rounds = GetComponent<TimeDropRoundMgr>();
  // While no sequence is playing, the labels keep their last text.
  if (rounds == nullptr || !rounds->isPlayerDrop) {
    return;
  }
  SetLabel(*this, "RoundLabel", fmt::format("第 {} 轮 / 共 {} 轮", rounds->Dropindex + 1, rounds->Maxindex));
  // The longest time left among the running steps: when the current round will be over.
  float left = 0;
  // Steps are matched as pointers, so the three entries of 1.0 s are not confused with each other.
  // If two steps run with 0.4 s and 1.4 s left, the label shows 1.4; if none is found, `left`
  // stays 0 and the waiting text appears.
  for (const auto& step : steps_) {
    for (const auto& running : TimeDropManager::Drop()) {
      if (running == step) {
        left = std::max(left, TimeDropManager::SurplusSuspend(step));
      }
    }
  }
  // A tenth of a second is as fine as the eye follows; the scheduler's own texts keep every digit.
  SetLabel(*this, "TimeLabel", left > 0 ? fmt::format("本轮剩余 {:.1f} 秒", left) : "等待下一轮");
}

void TimeQueueDemo::OnDestroy() {
  // Null when the object is destroyed before Start has run.
  if (lamps_) {
    lamps_->QueueOnStop(false);
  }
}

void EventTreeDemo::Start() {
  // Tells OnDestroy that there is something to undo; an object destroyed before Start must not
  // remove events it never added.
  subscribed_ = true;
  EventCenter* center = EventCenter::GetInstance();
  const engine::Ref<EventTreeDemo> self(this);
  center->OnAddEvent<int>(EventEnums::UI, kTap, [self](int /*count*/) {
    if (self) {
      ++self->taps_;
    }
  });
  // The group is named and given its children before it is handed over, because the move at the
  // end leaves this pointer empty.
  auto attacks = std::make_unique<EventGroup>();
  attacks->OnAwake(kAttacks, true);
  attacks->AddChildEvent<int>(kHit, [self](int damage) {
    if (self) {
      // Only a positive damage counts as a hit. Raise sends 1 to 5, so each hit that is delivered
      // is counted.
      self->hits_ += damage > 0 ? 1 : 0;
    }
  });
  attacks->AddChildEvent<int>(kDodge, [self](int /*damage*/) {
    if (self) {
      ++self->dodges_;
    }
  });
  center->OnAddGroupEvent(EventEnums::Battle, kAttacks, std::move(attacks));

  // Both timers are kept in `timers_` so that OnDestroy can stop them.
  timers_.push_back(TimeDropManager::AddTime(
      raisePeriod,
      [self](TimeDropData* /*entry*/) {
        if (self) {
          self->Raise();
        }
      },
      -1));
  timers_.push_back(TimeDropManager::AddTime(
      switchPeriod,
      [self](TimeDropData* /*entry*/) {
        if (self) {
          self->Switch();
        }
      },
      -1));
  Show();
}

void EventTreeDemo::Raise() {
  EventCenter* center = EventCenter::GetInstance();
  ++raises_;
  center->OnEvent<int>(EventEnums::UI, kTap, raises_);
  // The sum is compared before and after the raise, which works because the handlers run inside
  // OnEvent. Every third raise is a dodge: raise 2 is a hit with damage 3, raise 3 a dodge
  // carrying 4, raise 4 a hit with damage 5, and raise 5 a hit with damage 1.
  const int before = hits_ + dodges_;
  // The raise is tried while the area is off too: the tree refuses it (and logs so).
  center->OnEvent<int>(EventEnums::Battle, raises_ % 3 == 0 ? kDodge : kHit, 1 + raises_ % 5);
  // Neither counter moved, so no handler was reached and the raise counts as held back.
  if (hits_ + dodges_ == before) {
    ++silenced_;
  }
  Show();
}

void EventTreeDemo::Switch() {
  // Flipped first, since both the choice below and the state label read the new value.
  battle_enabled_ = !battle_enabled_;
  if (battle_enabled_) {
    EventCenter::GetInstance()->OnEventEnable(EventEnums::Battle, std::nullopt);
  } else {
    EventCenter::GetInstance()->OnEventDisable(EventEnums::Battle, std::nullopt);
  }
  Show();
}

void EventTreeDemo::Show() {
  SetLabel(*this, "TapLabel", fmt::format("界面事件「点击」：<color=#ffd166><b>{}</b></color> 次", taps_));
  SetLabel(
      *this, "AttackLabel",
      fmt::format(
          "战斗事件「命中」{} 次，「闪避」{} 次\n<size=32><color=#9a8fb0>被拦下的触发：{} 次</color></size>",
          hits_, dodges_, silenced_));
  SetLabel(*this, "StateLabel",
           battle_enabled_ ? "战斗区域：<color=#7bd88f>已启用</color>"
                           : "战斗区域：<color=#ff6b5a>已禁用</color>");
}

void EventTreeDemo::OnDestroy() {
  if (!subscribed_) {
    return;
  }
  // The timers stop first, so no raise or switch can come between the steps of the removal.
  for (const auto& timer : timers_) {
    TimeDropManager::TimeSuspend(timer, false);
  }
  // The tree outlives the scene: take back what this demo put in it.
  EventCenter* center = EventCenter::GetInstance();
  // The demo may end while the area is switched off; without this the area would stay disabled for
  // whatever uses the tree next.
  center->OnEventEnable(EventEnums::Battle, std::nullopt);
  center->OnRemoveEventAll(EventEnums::UI, kTap);
  center->OnRemoveEventAll(EventEnums::Battle, kAttacks);
}

void RegisterServicesDemoComponents(engine::ComponentRegistry& registry) {
  registry.Add<TimeQueueDemo>();
  registry.Add<EventTreeDemo>();
}

}  // namespace torchfall
