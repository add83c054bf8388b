/*
 * Pins down when two handlers count as equal, and what a delegate does with that equality as
 * handlers are added, removed and invoked. Handlers append a name to a vector owned by the test,
 * so its order and length show which of them ran and when. Member handlers are taken off through a
 * freshly built one with the same object and method, which works only while identity comes from
 * that pair.
 */
#include "engine/core/delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Does not own the vector it writes to, so the vector must outlive each call made through a
// handler.
struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  // Not const on purpose: handlers of plain and of const methods are both under test.
  void OnEvent() { calls->push_back(name); }             // NOLINT(readability-make-member-function-const)
  void OnOther() { calls->push_back(name + "-other"); }  // NOLINT(readability-make-member-function-const)
  void Report() const { calls->push_back(name + "-report"); }
};

TEST(Delegate, HandlersFromTheSameMethodOfTheSameObjectAreEqual) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
  using H = engine::Handler<>;
  EXPECT_EQ(H(&a, &Listener::OnEvent), H(&a, &Listener::OnEvent));
  EXPECT_FALSE(H(&a, &Listener::OnEvent) == H(&b, &Listener::OnEvent));
  EXPECT_FALSE(H(&a, &Listener::OnEvent) == H(&a, &Listener::OnOther));
  EXPECT_EQ(H(&a, &Listener::Report), H(&a, &Listener::Report)) << "const methods have identity too";
  EXPECT_FALSE(H(&a, &Listener::Report) == H(&a, &Listener::OnEvent));
  const H lambda = [] {};
  const H copy = lambda;  // NOLINT(performance-unnecessary-copy-initialization): the copy is under test
  EXPECT_EQ(lambda, copy);
  // An equal-looking body is not enough: a lambda has no object and method to compare, so only
  // copies of one handler match.
  EXPECT_FALSE(lambda == H([] {}));
}

TEST(Delegate, AHandlerWrappedAroundAnotherKeepsItsIdentity) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  using H = engine::Handler<>;
  const H plain(&a, &Listener::OnEvent);
  // The wrapper captures its own copy of the plain handler, because it has to call it later.
  const H wrapped = plain.Around([&calls, plain] {
    calls.emplace_back("before");
    plain();
  });
  EXPECT_EQ(wrapped, plain);
  EXPECT_FALSE(wrapped == H(&a, &Listener::OnOther));
  engine::Delegate<> event;
  event += wrapped;
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "a"}));
  event -= H(&a, &Listener::OnEvent);
  EXPECT_TRUE(event.Empty()) << "made anew, the plain handler takes the wrapper off";
}

TEST(Delegate, AddedTwiceRunsTwiceRemovedOnceRunsOnce) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  engine::Delegate<> event;
  event += {&a, &Listener::OnEvent};
  event += {&a, &Listener::OnEvent};
  event.Invoke();
  EXPECT_EQ(calls.size(), 2u);
  calls.clear();
  event -= {&a, &Listener::OnEvent};
  event.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST(Delegate, RemoveTakesTheMostRecentEqualRegistration) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
  engine::Delegate<> event;
  event += {&a, &Listener::OnEvent};
  event += {&b, &Listener::OnEvent};
  event += {&a, &Listener::OnEvent};
  // The list is a, b, a here. Taking the last a leaves a, b; taking the first would leave b, a and
  // fail the check below.
  event -= {&a, &Listener::OnEvent};
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(event.Remove({&a, &Listener::OnOther}));
}

TEST(Delegate, InvokeRunsASnapshotSoHandlersMayChangeTheList) {
  std::vector<std::string> calls;
  engine::Delegate<int> event;
  engine::Handler<int> second = [&](int v) { calls.push_back("second" + std::to_string(v)); };
  engine::Handler<int> added = [&](int v) { calls.push_back("added" + std::to_string(v)); };
  event += [&](int v) {
    calls.push_back("first" + std::to_string(v));
    // Both changes reach the list at once but not the pass under way, so Invoke(1) still runs
    // second and not added. Invoke(2) adds a further copy of added, which again waits for the next
    // pass.
    event -= second;
    event += added;
  };
  event += second;
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1"}));
  calls.clear();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
}

TEST(Delegate, SharedHandlersKeepTheirObjectAlive) {
  std::vector<std::string> calls;
  engine::Delegate<> event;
  std::weak_ptr<Listener> watch;
  {
    auto script = std::make_shared<Listener>(Listener{&calls, "script"});
    watch = script;
    event += {script, &Listener::OnEvent};
  }
  ASSERT_FALSE(watch.expired());
  event.Invoke();
  // The locked pointer is a temporary that dies with this statement, so once the delegate lets go
  // no owner is left.
  event -= {watch.lock(), &Listener::OnEvent};
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(calls, std::vector<std::string>{"script"});
}

}  // namespace
