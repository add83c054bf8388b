// The event tree: subscription by area and name, raises through nested groups, removal, and
// enabling or disabling single events or whole subtrees, with the log line of every failure.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/events/event_center.h"

using namespace torchfall;

namespace {

using Calls = std::vector<std::string>;

// A handler that writes "label:payload" into `calls`.
engine::Handler<int> Note(Calls& calls, const std::string& label) {
  // The label is copied but calls is held by reference, so the list must outlive every raise that
  // can reach the handler. With label "hit" and payload 3 the entry is "hit:3".
  return [&calls, label](int payload) { calls.push_back(label + ":" + std::to_string(payload)); };
}

// A group of two events, "Hit" and "Miss", each with one handler.
std::unique_ptr<EventGroup> HitAndMiss(Calls& calls) {
  auto group = std::make_unique<EventGroup>();
  group->OnAwake("Attacks", true);
  group->AddChildEvent<int>("Hit", Note(calls, "hit"));
  group->AddChildEvent<int>("Miss", Note(calls, "miss"));
  // The caller owns the group until it moves it into a tree or into another group.
  return group;
}

// One scenario: act works on the event center of a fresh world, then both lists are compared whole
// and in order. An empty list is therefore a claim too: no handler ran, or nothing was logged.
struct TreeCase {
  std::string name;
  std::function<void(EventCenter&, Calls&)> act;
  Calls calls;
  // Every log line, "info " or "error " then the text.
  std::vector<std::string> log;
};

// Every level other than Info is written as "error ", so the prefix tells only information from
// the rest.
std::string Written(const engine::LogLine& line) {
  return std::string(line.level == engine::LogLevel::Info ? "info " : "error ") + line.text;
}

TEST(EventCenter, RunsAndRefusesAsWritten) {
  const std::vector<TreeCase> cases = {
      {"two handlers on one name run in subscription order",
       [](EventCenter& c, Calls& calls) {
         c.OnAddEvent<int>(EventEnums::UI, "Tap", Note(calls, "first"));
         c.OnAddEvent<int>(EventEnums::UI, "Tap", Note(calls, "second"));
         c.OnEvent<int>(EventEnums::UI, "Tap", 7);
       },
       {"first:7", "second:7"},
       {}},
      {"an event whose only handler was removed is silent",
       [](EventCenter& c, Calls& calls) {
         // The handler is kept in a variable because removal must be given the same one that was
         // added.
         const engine::Handler<int> handler = Note(calls, "tap");
         c.OnAddEvent<int>(EventEnums::UI, "Tap", handler);
         c.OnRemoveEvent<int>(EventEnums::UI, "Tap", handler);
         // The name stays in the tree after its last handler is gone, so this raise finds an event
         // with nothing to run and logs nothing. A name that is absent altogether gives an error
         // line.
         c.OnEvent<int>(EventEnums::UI, "Tap", 1);
       },
       {},
       {}},
      {"removing removes the last registration only",
       [](EventCenter& c, Calls& calls) {
         const engine::Handler<int> handler = Note(calls, "tap");
         c.OnAddEvent<int>(EventEnums::UI, "Tap", handler);
         c.OnAddEvent<int>(EventEnums::UI, "Tap", Note(calls, "other"));
         c.OnAddEvent<int>(EventEnums::UI, "Tap", handler);
         // The registrations are tap, other, tap. Dropping the last leaves tap, other; dropping
         // the first would have left other, tap, which is why the expected order matters.
         c.OnRemoveEvent<int>(EventEnums::UI, "Tap", handler);
         c.OnEvent<int>(EventEnums::UI, "Tap", 2);
       },
       {"tap:2", "other:2"},
       {}},
      {"a group's event is raised from the root; once the group is removed it is not found",
       [](EventCenter& c, Calls& calls) {
         c.OnAddGroupEvent(EventEnums::Battle, "Attacks", HitAndMiss(calls));
         // The raise names only the event, not the group that holds it, so the search has to go
         // down from the root of the area.
         c.OnEvent<int>(EventEnums::Battle, "Miss", 3);
         c.OnRemoveEventAll(EventEnums::Battle, "Attacks");
         c.OnEvent<int>(EventEnums::Battle, "Miss", 4);
       },
       {"miss:3"},
       {"error 没有查找到指定事件Miss"}},
      {"an event two groups deep is found from the root",
       [](EventCenter& c, Calls& calls) {
         auto outer = std::make_unique<EventGroup>();
         outer->AddChildEvent("Attacks", HitAndMiss(calls));
         // The path is now Battle, Outer, Attacks, Hit, while the raise below still gives just the
         // area and "Hit".
         c.OnAddGroupEvent(EventEnums::Battle, "Outer", std::move(outer));
         c.OnEvent<int>(EventEnums::Battle, "Hit", 5);
       },
       {"hit:5"},
       {}},
      {"an area disabled as a whole silences every raise until enabled again",
       [](EventCenter& c, Calls& calls) {
         c.OnAddEvent<int>(EventEnums::Battle, "Round", Note(calls, "round"));
         c.OnAddGroupEvent(EventEnums::Battle, "Attacks", HitAndMiss(calls));
         c.OnAddEvent<int>(EventEnums::UI, "Tap", Note(calls, "tap"));
         // Passing nullopt instead of a name addresses the area itself. UI has a root of its own,
         // so its tap still runs.
         c.OnEventDisable(EventEnums::Battle, std::nullopt);
         // Under a disabled area a raise is reported as not found, with the same text as for a
         // missing name, although the event is still there and runs once the area is enabled.
         c.OnEvent<int>(EventEnums::Battle, "Round", 1);
         c.OnEvent<int>(EventEnums::Battle, "Hit", 1);
         c.OnEvent<int>(EventEnums::UI, "Tap", 1);
         c.OnEventEnable(EventEnums::Battle, std::nullopt);
         c.OnEvent<int>(EventEnums::Battle, "Round", 2);
         c.OnEvent<int>(EventEnums::Battle, "Hit", 2);
       },
       {"tap:1", "round:2", "hit:2"},
       {"error 没有查找到指定事件Round", "error 没有查找到指定事件Hit"}},
      {"an event disabled by name is silent and the others run",
       [](EventCenter& c, Calls& calls) {
         c.OnAddEvent<int>(EventEnums::UI, "Tap", Note(calls, "tap"));
         c.OnAddEvent<int>(EventEnums::UI, "Drag", Note(calls, "drag"));
         c.OnEventDisable(EventEnums::UI, "Tap");
         // Unlike a raise in a disabled area, a raise of an event that is itself disabled logs
         // nothing.
         c.OnEvent<int>(EventEnums::UI, "Tap", 1);
         c.OnEvent<int>(EventEnums::UI, "Drag", 1);
         c.OnEventEnable(EventEnums::UI, "Tap");
         c.OnEvent<int>(EventEnums::UI, "Tap", 2);
       },
       {"drag:1", "tap:2"},
       {}},
      {"an event inside a group disabled by name; a group searched in vain says so",
       [](EventCenter& c, Calls& calls) {
         c.OnAddGroupEvent(EventEnums::Battle, "Attacks", HitAndMiss(calls));
         // This group holds nothing to find, and the one information line expected comes from
         // searching it. Hit in the other group is still reached and disabled.
         c.OnAddGroupEvent(EventEnums::Battle, "Empty", std::make_unique<EventGroup>());
         c.OnEventDisable(EventEnums::Battle, "Hit");
         c.OnEvent<int>(EventEnums::Battle, "Hit", 1);
         c.OnEvent<int>(EventEnums::Battle, "Miss", 1);
       },
       {"miss:1"},
       {"info 没有查找到指定事件"}},
      {"a group disabled by name silences its events; the group's flag is not consulted below it",
       [](EventCenter& c, Calls& calls) {
         c.OnAddGroupEvent(EventEnums::Battle, "Attacks", HitAndMiss(calls));
         c.OnEventDisable(EventEnums::Battle, "Attacks");
         c.OnEvent<int>(EventEnums::Battle, "Hit", 1);
         // Only the event is enabled here, not its group, and yet the next raise runs. The silence
         // of the raise before it therefore has to come from the event's own state, which
         // disabling the group changed.
         c.OnEventEnable(EventEnums::Battle, "Hit");
         c.OnEvent<int>(EventEnums::Battle, "Hit", 2);
       },
       {"hit:2"},
       {}},
      {"a raise never enables a disabled event of the same name",
       [](EventCenter& c, Calls& calls) {
         auto loose = std::make_unique<Event<int>>();
         loose->OnAwake("Hit", true);
         loose->AddEvent(Note(calls, "loose"));
         auto group = std::make_unique<EventGroup>();
         // The event calls itself "Hit" but is stored under "Kept", so its own name and its key in
         // the group differ.
         group->AddChildEvent("Kept", std::move(loose));
         c.OnAddGroupEvent(EventEnums::Battle, "Holder", std::move(group));
         c.OnEventDisable(EventEnums::Battle, "Hit");
         c.OnEvent<int>(EventEnums::Battle, "Hit", 1);
         // Raised a second time in case the first raise had switched the event on as a side
         // effect.
         c.OnEvent<int>(EventEnums::Battle, "Hit", 2);
       },
       {},
       {}},
      {"adding under a name already present changes nothing",
       [](EventCenter& c, Calls& calls) {
         c.OnAddGroupEvent(EventEnums::Battle, "Attacks", HitAndMiss(calls));
         // The second group is empty, so if it replaced the first, the raise below would find no
         // Hit. The expected "hit:1" shows that the group already there stays.
         c.OnAddGroupEvent(EventEnums::Battle, "Attacks", std::make_unique<EventGroup>());
         c.OnEvent<int>(EventEnums::Battle, "Hit", 1);
       },
       {"hit:1"},
       {"error 重复添加已存在的事件"}},
      {"removing under an absent name is an error",
       [](EventCenter& c, Calls& calls) {
         c.OnRemoveEvent<int>(EventEnums::UI, "Nothing", Note(calls, "x"));
         c.OnRemoveEventAll(EventEnums::UI, "Nothing");
       },
       {},
       {"error 不存在此事件名Nothing", "error 不存在此事件名Nothing"}},
      {"an area outside the enumeration has no root",
       [](EventCenter& c, Calls& calls) {
         // The value 9 names no area. Each of the four calls must then log one information line,
         // in call order, and change nothing.
         const auto stray = static_cast<EventEnums>(9);
         c.OnAddEvent<int>(stray, "Tap", Note(calls, "tap"));
         c.OnRemoveEventAll(stray, "Tap");
         c.OnEventDisable(stray, std::nullopt);
         c.OnEventEnable(stray, "Tap");
       },
       {},
       {"info 初始化问题，EventTree中没有此枚举", "info EventTree中没有此枚举",
        "info EventTree中没有此枚举 禁用失败", "info EventTree中没有此枚举 禁用失败"}},
  };
  for (const TreeCase& c : cases) {
    // A new world for each case gives it an empty tree, so names such as "Tap" can be used again
    // without clashing.
    engine::World world;
    EventCenter* center = EventCenter::GetInstance();
    Calls calls;
    // Capture starts once the center exists, so the log holds only what the case itself causes.
    engine::LogCapture log;
    c.act(*center, calls);
    EXPECT_EQ(calls, c.calls) << c.name;
    std::vector<std::string> written;
    for (const engine::LogLine& line : log.Lines()) {
      written.push_back(Written(line));
    }
    EXPECT_EQ(written, c.log) << c.name;
  }
}

TEST(EventCenter, APayloadOfAnotherTypeIsRefusedWithTheName) {
  engine::World world;
  EventCenter* center = EventCenter::GetInstance();
  Calls calls;
  center->OnAddEvent<int>(EventEnums::UI, "Tap", Note(calls, "tap"));
  // The int subscription is made before capture starts. The two errors expected are the string
  // raise and the string subscription, and neither disturbs the int handler, which still runs with
  // 1.
  engine::LogCapture log;
  center->OnEvent<std::string>(EventEnums::UI, "Tap", "text");
  center->OnAddEvent<std::string>(EventEnums::UI, "Tap", [](const std::string&) {});
  center->OnEvent<int>(EventEnums::UI, "Tap", 1);
  EXPECT_EQ(calls, Calls{"tap:1"});
  ASSERT_EQ(log.Lines().size(), 2u);
  for (const engine::LogLine& line : log.Lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find("\"Tap\""), std::string::npos) << line.text;
  }
}

// Guards against walking or freeing the tree by recursion, which at this depth could exhaust the
// stack. Anyone changing the search, the enabling or the teardown has to keep them independent of
// nesting depth.
TEST(EventCenter, ATreeNestedDeepAndWideIsWalkedAndDroppedWithoutDepth) {
  engine::World world;
  EventCenter* center = EventCenter::GetInstance();
  Calls calls;
  // A hundred thousand groups deep, the event at the bottom.
  auto bottom = std::make_unique<EventGroup>();
  bottom->AddChildEvent<int>("Deep", Note(calls, "deep"));
  for (int depth = 0; depth < 100000; ++depth) {
    auto above = std::make_unique<EventGroup>();
    // Each pass wraps the chain built so far in a new outer group. The repeated key "Level" causes
    // no clash, as each group holds just one child.
    above->AddChildEvent("Level", std::move(bottom));
    bottom = std::move(above);
  }
  center->OnAddGroupEvent(EventEnums::Battle, "Chain", std::move(bottom));
  // And sixty thousand events side by side.
  for (int i = 0; i < 60000; ++i) {
    // The names run from Wide0 to Wide59999, all distinct, since a repeated name would add a
    // handler to the same event and not a new sibling.
    center->OnAddEvent<int>(EventEnums::UI, "Wide" + std::to_string(i), Note(calls, "wide"));
  }
  center->OnEvent<int>(EventEnums::Battle, "Deep", 1);
  center->OnEventDisable(EventEnums::Battle, std::nullopt);
  // Enabling the event by name does not enable the root above it, so the raise with 2 is refused
  // and "deep:2" is missing from the expected calls.
  center->OnEventEnable(EventEnums::Battle, "Deep");
  engine::LogCapture log;
  center->OnEvent<int>(EventEnums::Battle, "Deep", 2);  // the root is still off
  EXPECT_TRUE(log.Contains("没有查找到指定事件Deep"));
  center->OnEventEnable(EventEnums::Battle, std::nullopt);
  center->OnEvent<int>(EventEnums::Battle, "Deep", 3);
  // Takes out the first of the siblings, then raises the last, which must still be found among the
  // 59999 that remain.
  center->OnRemoveEventAll(EventEnums::UI, "Wide0");
  center->OnEvent<int>(EventEnums::UI, "Wide59999", 4);
  // Drops the whole chain at once, so its teardown is exercised here and not only when the world
  // ends.
  center->OnRemoveEventAll(EventEnums::Battle, "Chain");
  EXPECT_EQ(calls, (Calls{"deep:1", "deep:3", "wide:4"}));
}

}  // namespace
