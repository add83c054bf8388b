#pragma once
// Two demo scenes for the game's general services, so a change to them shows at a glance:
// torchfall --scene TimeQueueDemo (a looping queue lights three lamps in turn while a round
// sequencer counts its rounds down) and torchfall --scene EventTreeDemo (events raised through
// the event tree every half second, with the battle area switched off and on).

#include <memory>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/scene/component.h"
#include "game/timing/time_drop_manager.h"
#include "game/timing/time_drop_queue.h"

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

class TimeDropRoundMgr;

// Lights its children "Lamp0".."Lamp2" through a looping queue and shows the round sequencer
// of its own object (a TimeDropRoundMgr) in "QueueLabel", "RoundLabel", "TimeLabel" and
// "DoneLabel"; the sequence starts again from its one-shot callback each time it ends.
class TimeQueueDemo : public engine::Component {
  ENGINE_COMPONENT(TimeQueueDemo)

 public:
  TimeQueueDemo() = default;
  // Seconds each lamp stays lit.
  float lampPeriod = 0.6f;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("lampPeriod", &TimeQueueDemo::lampPeriod));
  }

  [[nodiscard]] int GetLitLamp() const { return lit_; }
  [[nodiscard]] int GetFinishedSequences() const { return finished_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Light(int lamp);
  void StartSequence();

  std::shared_ptr<TimeDropQueue> lamps_;
  std::vector<std::shared_ptr<Quorbel::TimeDropData>> steps_;
  int lit_ = -1;
  int finished_ = 0;
};

// Raises UI and battle events through the event tree on a timer and shows what ran in its
// children "TapLabel", "AttackLabel" and "StateLabel"; every `switchPeriod` seconds the
// battle area is disabled or enabled again.
class EventTreeDemo : public engine::Component {
  ENGINE_COMPONENT(EventTreeDemo)

 public:
  EventTreeDemo() = default;
  float raisePeriod = 0.5f;
  float switchPeriod = 3.0f;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("raisePeriod", &EventTreeDemo::raisePeriod));
    v(engine::Field("switchPeriod", &EventTreeDemo::switchPeriod));
  }

  [[nodiscard]] int GetTaps() const { return taps_; }
  [[nodiscard]] int GetHits() const { return hits_; }
  [[nodiscard]] bool IsBattleEnabled() const { return battle_enabled_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Raise();
  void Switch();
  void Show();

  std::vector<std::shared_ptr<Quorbel::TimeDropData>> timers_;
  int raises_ = 0;
  int taps_ = 0;
  int hits_ = 0;
  int dodges_ = 0;
  int silenced_ = 0;
  bool battle_enabled_ = true;
  bool subscribed_ = false;
};

void RegisterServicesDemoComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
