/*
 * Sets up a small scene in which trigger scripts can reach a battle through the current host.
 * SetUp makes a root object with the fake host, hangs the interface manager under it, stores that
 * manager in the host and then publishes the host with SetCurrentBattleHost. Battles, rounds and
 * removals that scripts ask for end up as counters, read through Battle(). Log lines are gathered
 * over the fixture's life, so a test can count them afterwards.
 */
#pragma once
// A battle with nothing but its dispatcher: a host component that owns an InterfaceMgr and
// counts what the scripts ask of the battle, in a world of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/interface_mgr.h"

using namespace torchfall;

class FakeBattle : public engine::Component, public BattleHost {
  ENGINE_COMPONENT(FakeBattle)

 public:
  FakeBattle() = default;
  InterfaceMgr* GetInterfaceMgr() override { return mgr.Get(); }
  BattleData& GetBattleData() override { return battleData; }
  [[nodiscard]] const TweenQueueData& GetTweenQueueData() const override { return queueData; }
  [[nodiscard]] std::int32_t GetMapSizeX() const override { return 7; }
  void OnBattleWith(OnBattle* /*enemy*/) override { ++battles; }
  void NextRound() override { ++rounds; }
  void RemoveMap(NodeAi* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) override { ++removals; }
  // Answers that nothing was dropped and, unlike the three requests above, keeps no count.
  bool DropObj(NodeAi* /*source*/, float /*range*/, const std::vector<float>& /*quality*/,
               std::int32_t /*power*/) override {
    return false;
  }

  engine::Ref<InterfaceMgr> mgr;
  BattleData battleData;
  TweenQueueData queueData;
  int battles = 0;
  int rounds = 0;
  int removals = 0;
};

class TriggerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine::GameObject::Create("BattleMgr");
    battle_ = root->AddComponent<FakeBattle>();
    battle_->mgr = engine::GameObject::Create("InterfaceMgr", root)->AddComponent<InterfaceMgr>();
    SetCurrentBattleHost(battle_, battle_);
  }

  [[nodiscard]] InterfaceMgr& Mgr() const { return *battle_->mgr; }
  [[nodiscard]] FakeBattle& Battle() const { return *battle_; }

  NodeAi* MakeNode(const std::string& name = "Node") const {
    return engine::GameObject::Create(name)->AddComponent<NodeAi>();
  }

  [[nodiscard]] int CountLines(const std::string& text) const {
    int count = 0;
    for (const auto& line : log_.Lines()) {
      // The whole text must match; a line that merely contains it is not counted.
      if (line.text == text) {
        ++count;
      }
    }
    return count;
  }
  [[nodiscard]] bool Logged(const std::string& text) const { return CountLines(text) > 0; }

  // Declared before log_, so it is built first and destroyed last.
  engine::World world_;
  engine::LogCapture log_;
  // Null until SetUp has run; Mgr() and Battle() dereference it without a check.
  FakeBattle* battle_ = nullptr;
};
