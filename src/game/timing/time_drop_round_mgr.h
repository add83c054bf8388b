#pragma once
// Rounds of timed entries and queues, run one after another: a round starts DropNextTime
// seconds after the previous round has completely finished, and callbacks mark the start and
// the end of the whole sequence. A member counts once for the round it belongs to, however
// often it ends (a looping queue ends at every turn).

#include <memory>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/scene/component.h"
#include "game/timing/time_drop_manager.h"
#include "game/timing/time_drop_queue.h"

namespace torchfall {

class TimeDropRoundMgr : public engine::Component {
  ENGINE_COMPONENT(TimeDropRoundMgr)

 public:
  TimeDropRoundMgr() = default;

  // Adds members: with `isAdd` and a round present, to the last round; else as a new round at
  // the end. Null entries are dropped first (nothing is added if none remain).
  void DropDataAdd(const std::vector<std::shared_ptr<Quorbel::TimeDropData>>& DataTimes, bool isAdd);
  // The same; each null member is logged ("存在空值") and left for OnStart to remove.
  void DropDataAdd(const std::vector<std::shared_ptr<TimeDropQueue>>& DataTimes, bool isAdd);
  void DropDataAdd(const std::vector<std::shared_ptr<TimeDrop>>& Datas, bool isAdd);

  // Starts the sequence; while one runs, or with no rounds, only schedules OnCallBack.
  void OnStart();
  // Counts one finished member of the current round; the last one moves on to the next round,
  // or ends the sequence.
  void RoundOver(Quorbel::TimeDropData* Data);
  // Starts round `index` DropNextTime seconds from now.
  void TimeListInvake(int index);
  // Fires the one-shot OnCallBack at the next scheduler step, and forgets it.
  void OnNextCallBack();
  // Stops every member without end callbacks and forgets all rounds.
  void Clear();

  float DropNextTime = 0;
  bool isPlayerDrop = false;
  engine::Delegate<> OnStartAction;
  engine::Delegate<> OnRemoveAction;
  engine::Delegate<> OnCallBack;
  std::vector<std::vector<std::shared_ptr<TimeDrop>>> DropDatas;
  std::vector<int> Roundint;
  int Dropindex = 0;
  int Maxindex = 0;
  std::shared_ptr<Quorbel::TimeDropData> CurrentOver;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("DropNextTime", &TimeDropRoundMgr::DropNextTime));
  }

 private:
  void AddRound(std::vector<std::shared_ptr<TimeDrop>> members, bool isAdd);
  void StartRound(int index);
  // A member's end: counted when it belongs to the current round and has not ended in it yet.
  void MemberOver(const TimeDrop* member, Quorbel::TimeDropData* Data);

  std::vector<const TimeDrop*> ended_in_round_;
};

// Views lists of entries or queues as lists of schedulable members.
class TimeDropExpand {
 public:
  static std::vector<std::shared_ptr<TimeDrop>> ToListDrop(
      const std::vector<std::shared_ptr<Quorbel::TimeDropData>>& list);
  static std::vector<std::shared_ptr<TimeDrop>> ToListDrop(
      const std::vector<std::shared_ptr<TimeDropQueue>>& list);
};

}  // namespace torchfall
