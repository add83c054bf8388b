/*
 * Plays timed entries and queues in rounds: the members of a round start together, and the next
 * round follows once they have all ended. DropDataAdd collects the rounds and OnStart hooks a
 * listener to each member's StopAction. From there TimeListInvake waits out the gap, StartRound
 * launches the members, and MemberOver and RoundOver count the ends until the index moves on.
 * isPlayerDrop marks a running sequence, and end reports that arrive without it are ignored. After
 * the last round the manager empties itself and schedules OnCallBack.
 */
#include "game/timing/time_drop_round_mgr.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace torchfall {

using Quorbel::TimeDropData;
using Quorbel::TimeDropManager;

namespace {

template <class T>
std::vector<std::shared_ptr<TimeDrop>> AsMembers(const std::vector<std::shared_ptr<T>>& list) {
  return {list.begin(), list.end()};
}

// Only reports, one line per null; the nulls stay in the round until OnStart erases them.
void LogNullMembers(const std::vector<std::shared_ptr<TimeDrop>>& members) {
  for (const auto& member : members) {
    if (!member) {
      engine::Log::Error("存在空值");
    }
  }
}

}  // namespace

std::vector<std::shared_ptr<TimeDrop>> TimeDropExpand::ToListDrop(
    const std::vector<std::shared_ptr<TimeDropData>>& list) {
  return AsMembers(list);
}

std::vector<std::shared_ptr<TimeDrop>> TimeDropExpand::ToListDrop(
    const std::vector<std::shared_ptr<TimeDropQueue>>& list) {
  return AsMembers(list);
}

void TimeDropRoundMgr::DropDataAdd(const std::vector<std::shared_ptr<TimeDropData>>& DataTimes, bool isAdd) {
  std::vector<std::shared_ptr<TimeDrop>> members = AsMembers(DataTimes);
  // Nulls are dropped without a log line here. A list of nothing but nulls becomes empty, and
  // AddRound ignores it.
  std::erase(members, nullptr);
  AddRound(std::move(members), isAdd);
}

void TimeDropRoundMgr::DropDataAdd(const std::vector<std::shared_ptr<TimeDropQueue>>& DataTimes, bool isAdd) {
  std::vector<std::shared_ptr<TimeDrop>> members = AsMembers(DataTimes);
  LogNullMembers(members);
  AddRound(std::move(members), isAdd);
}

void TimeDropRoundMgr::DropDataAdd(const std::vector<std::shared_ptr<TimeDrop>>& Datas, bool isAdd) {
  LogNullMembers(Datas);
  AddRound(Datas, isAdd);
}

// With rounds {a} and {b}, adding {c} gives {a}, {b, c} when isAdd is set and {a}, {b}, {c} when
// it is not. With no round yet, isAdd makes no difference.
void TimeDropRoundMgr::AddRound(std::vector<std::shared_ptr<TimeDrop>> members, bool isAdd) {
  if (members.empty()) {
    return;
  }
  if (isAdd && !DropDatas.empty()) {
    std::vector<std::shared_ptr<TimeDrop>> joined = DropDatas.back();
    joined.insert(joined.end(), members.begin(), members.end());
    DropDatas.back() = std::move(joined);
  } else {
    DropDatas.push_back(std::move(members));
  }
}

void TimeDropRoundMgr::OnStart() {
  if (!isPlayerDrop) {
    // A null member would count towards the size of its round but could never report an end.
    for (auto& round : DropDatas) {
      std::erase(round, nullptr);
    }
    // A round with no members would never finish and hold the sequence for ever.
    std::erase_if(DropDatas, [](const auto& round) { return round.empty(); });
  }
  // A call during a run, or with nothing to play, starts no round and only schedules OnCallBack.
  if (isPlayerDrop || DropDatas.empty()) {
    OnNextCallBack();
    return;
  }
  const engine::Ref<TimeDropRoundMgr> self(this);
  for (const auto& round : DropDatas) {
    for (const auto& member : round) {
      // The listener stays on the member after the sequence, so both handles are checked when it
      // fires. A shared handle here would make the member own itself through its own StopAction.
      member->StopAction.Add([self, weak = std::weak_ptr<TimeDrop>(member)](TimeDropData* Data) {
        const auto ended = weak.lock();
        if (self && ended) {
          self->MemberOver(ended.get(), Data);
        }
      });
    }
  }
  Maxindex = static_cast<int>(DropDatas.size());
  isPlayerDrop = true;
  Roundint.assign(DropDatas.size(), 0);
  Dropindex = 0;
  ended_in_round_.clear();
  TimeListInvake(0);
  if (!OnStartAction.Empty()) {
    OnStartAction.Invoke();
  }
}

// Counts a member's end once, and only for the current round. A looping queue fires its StopAction
// on every lap, for example, but only the first lap counts.
void TimeDropRoundMgr::MemberOver(const TimeDrop* member, TimeDropData* Data) {
  if (!isPlayerDrop || Dropindex < 0 || static_cast<std::size_t>(Dropindex) >= DropDatas.size()) {
    return;
  }
  const auto& round = DropDatas[static_cast<std::size_t>(Dropindex)];
  const bool in_round =
      std::any_of(round.begin(), round.end(), [member](const auto& held) { return held.get() == member; });
  if (!in_round ||
      std::find(ended_in_round_.begin(), ended_in_round_.end(), member) != ended_in_round_.end()) {
    return;
  }
  // Recorded before RoundOver, which empties this list when it moves on; the other order would
  // carry the member into the next round as already ended.
  ended_in_round_.push_back(member);
  RoundOver(Data);
}

void TimeDropRoundMgr::RoundOver(TimeDropData* /*Data*/) {
  if (!isPlayerDrop || Dropindex < 0 || static_cast<std::size_t>(Dropindex) >= DropDatas.size() ||
      static_cast<std::size_t>(Dropindex) >= Roundint.size()) {
    return;
  }
  const auto current = static_cast<std::size_t>(Dropindex);
  // In a round of three, the first two ends bring the count to 1 and 2 and return; the third makes
  // it 3, and the sequence moves on.
  Roundint[current] += 1;
  if (static_cast<std::size_t>(Roundint[current]) < DropDatas[current].size()) {
    return;
  }
  Dropindex += 1;
  ended_in_round_.clear();
  if (Dropindex < Maxindex) {
    TimeListInvake(Dropindex);
    return;
  }
  Dropindex = 0;
  // Runs while isPlayerDrop is still true and the rounds are still held, so an OnStart call from a
  // listener starts no new sequence.
  if (!OnRemoveAction.Empty()) {
    OnRemoveAction.Invoke();
  }
  isPlayerDrop = false;
  Clear();
  OnNextCallBack();
}

void TimeDropRoundMgr::TimeListInvake(int index) {
  if (DropDatas.empty()) {
    return;
  }
  // The gap is itself a timed entry, used before the first round too, so members never start
  // inside the call that asks for them. CurrentOver keeps the handle for Clear to cancel.
  CurrentOver = TimeDropManager::AddTime(
      DropNextTime, [self = engine::Ref<TimeDropRoundMgr>(this), index](TimeDropData* /*delay*/) {
        if (self) {
          self->StartRound(index);
        }
      });
}

void TimeDropRoundMgr::StartRound(int index) {
  // A gap entry cancelled in the middle of a step can still fire in that step, when Clear has
  // already taken the rounds away.
  if (index < 0 || static_cast<std::size_t>(index) >= DropDatas.size()) {
    return;
  }
  // A copy: starting a member may end the sequence and clear the rounds.
  const std::vector<std::shared_ptr<TimeDrop>> round = DropDatas[static_cast<std::size_t>(index)];
  for (const auto& member : round) {
    // TimeDrop has no start method of its own, so the concrete type decides: a queue starts its
    // chain, an entry goes straight to the scheduler.
    if (auto queue = std::dynamic_pointer_cast<TimeDropQueue>(member)) {
      queue->QueueOnStart();
    } else if (auto entry = std::dynamic_pointer_cast<TimeDropData>(member)) {
      TimeDropManager::AddTime(entry);
    }
  }
}

void TimeDropRoundMgr::OnNextCallBack() {
  // Taken out and cleared so that these listeners run once. The zero-length entry owns them and
  // fires on a later step, after the caller has finished its own clean-up.
  engine::Delegate<> taken = std::move(OnCallBack);
  OnCallBack.Clear();
  TimeDropManager::AddTime(0, [taken = std::move(taken)](TimeDropData* /*step*/) {
    if (!taken.Empty()) {
      taken.Invoke();
    }
  });
}

void TimeDropRoundMgr::Clear() {
  // Lowered first: QueueOnStop below still fires each queue's StopAction, and MemberOver must not
  // take that for a member ending its round.
  isPlayerDrop = false;
  TimeDropManager::TimeSuspend(CurrentOver);
  // Moved out first: a member stopped on the way may call back into this manager.
  std::vector<std::vector<std::shared_ptr<TimeDrop>>> rounds = std::move(DropDatas);
  DropDatas.clear();
  for (auto& round : rounds) {
    for (const auto& member : round) {
      if (auto queue = std::dynamic_pointer_cast<TimeDropQueue>(member)) {
        queue->QueueOnStop(false);
      } else if (auto entry = std::dynamic_pointer_cast<TimeDropData>(member)) {
        TimeDropManager::TimeSuspend(entry, false);
      }
    }
    round.clear();
  }
  Roundint.clear();
  Maxindex = 0;
  ended_in_round_.clear();
}

}  // namespace torchfall
