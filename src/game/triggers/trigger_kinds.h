#pragma once
// The trigger-kind interfaces. They key InterfaceMgr's lists: a kind is the interface's name,
// and keys are exact (a handler under UseHpRestore does not run when MyDropTime is raised,
// though UseHpRestore derives from it). Only NodeAi implements any (MyInterface and OnKill);
// the rest exist as keys.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "game/triggers/inter_data.h"

namespace torchfall {

// A trigger handler: the same method of the same object compares equal (engine::Handler).
using InterAction = engine::Handler<InterData*>;
// A combined handler list, invoked in registration order.
using InterActions = engine::Delegate<InterData*>;

// A trigger kind as the dispatcher keys it: the interface's name.
using TriggerKind = std::string_view;

class MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "MyInterface";
  virtual ~MyInterface() = default;
  [[nodiscard]] virtual std::map<std::string, InterAction> GetInterDic() const = 0;
  virtual void SetInterDic(std::map<std::string, InterAction> value) = 0;
  virtual void InterStart() = 0;
};

class OnKill : public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "OnKill";
  [[nodiscard]] virtual const InterActions& GetOnKillActions() const = 0;
  virtual void SetOnKillActions(InterActions value) = 0;
  virtual void OnKillAction() = 0;
};

class OnEnemyKill : public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "OnEnemyKill";
  virtual void OnEnemyKillAct() = 0;
};

class OnAtkEnemy : public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "OnAtkEnemy";
};

class OnRoundNext : public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "OnRoundNext";
  virtual void OnRoundAct() = 0;
};

class OnEquip : public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "OnEquip";
};

class MyRoundStart : public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "MyRoundStart";
};

class MyDropTime : public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "MyDropTime";
  [[nodiscard]] virtual float GetmaxTime() const = 0;
  virtual void SetmaxTime(float value) = 0;
  [[nodiscard]] virtual float GetcurrentTime() const = 0;
  virtual void SetcurrentTime(float value) = 0;
  virtual void DropTime() = 0;
};

class UseHpRestore : public virtual MyDropTime, public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "UseHpRestore";
};

class UseGemStone : public virtual MyDropTime, public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "UseGemStone";
};

class OnFireChange : public virtual MyDropTime, public virtual MyInterface {
 public:
  static constexpr TriggerKind kInterfaceName = "OnFireChange";
};

// The kind of a MyInterfaceState member from OnKill to OnFireChange (its interface's name);
// empty for the input kinds and values outside 0 to 10.
[[nodiscard]] TriggerKind TriggerKindOf(int state);

// Dispatch by name: whether the name is a trigger kind, another class or interface of the
// game (known, but never owning a list), or nothing the game knows.
enum class GameNameKind { TriggerInterface, OtherGameType, Unknown };
[[nodiscard]] GameNameKind ResolveGameName(std::string_view name);

}  // namespace torchfall
