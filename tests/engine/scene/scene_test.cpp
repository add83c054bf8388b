/*
 * Exercises the object tree: finding objects, switching them on and off, component hooks,
 * destruction, copying, reparenting and scene changes. Recorder components write each hook they
 * receive into the list that HookLog points to, and SceneTest points it at its own list for the
 * length of a test, so hook order can be compared as plain strings. Ref variables watch objects
 * that may be destroyed, since a raw pointer can't tell. Destroy only makes a request, so tests
 * run the loop before they look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Where this run's recorders write; the fixture points it at its own list for one test.
struct HookLog {
  // Not owned. Null means that no test is listening, and recorders then write nothing.
  std::vector<std::string>* lines = nullptr;
};

// Writes "<object>.<hook>" for every hook the engine calls.
class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)

 public:
  Recorder() = default;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // The log is looked up on every call and not stored in the component, so recorders that outlive
  // the test body see the null set by TearDown.
  void Note(const char* hook) {
    std::vector<std::string>* lines = engine::RunState::Local<HookLog>().lines;
    if (lines != nullptr) {
      // The name is read when the hook runs, so a copy's lines already carry its "(Clone)" name.
      lines->push_back(gameObject()->GetName() + "." + hook);
    }
  }
};

// A part of a template that points at another part of the same template.
class Pointer : public engine::Component {
  ENGINE_COMPONENT(Pointer)

 public:
  Pointer() = default;
  Ref<GameObject> target;
  Ref<Recorder> recorder;

  // Hands both references to a visitor by name. The copying test depends on them reaching the
  // copy, with targets inside the template moved to the copied parts.
  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("target", &Pointer::target));
    v(engine::Field("recorder", &Pointer::recorder));
  }
};

// Destroys another object from its own destruction hook.
class Chain : public engine::Component {
  ENGINE_COMPONENT(Chain)

 public:
  Chain() = default;
  Ref<GameObject> next;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("next", &Chain::next));
  }

 protected:
  // The engine is in the middle of destroying this component when the request is made, so the set
  // of objects to destroy grows while it is being worked through.
  void OnDestroy() override { engine::Destroy(next.Get()); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::RunState::Local<HookLog>().lines = &hooks; }
  // Runs before the fixture's members are destroyed, so any hooks called while the world is torn
  // down find no list to write to.
  void TearDown() override { engine::RunState::Local<HookLog>().lines = nullptr; }
  // Declared before the world, so it's destroyed after it. The loop comes last because it is built
  // on the world.
  std::vector<std::string> hooks;
  engine::World world;
  engine::FrameLoop loop{world};
};

TEST_F(SceneTest, FindChildByPathTakesTheFirstMatchAtEachStep) {
  // Two children of root are called "a": the first leads to b and c, the second only to z.
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* b = GameObject::Create("b", a);
  GameObject* c = GameObject::Create("c", b);
  GameObject* second_a = GameObject::Create("a", root);
  GameObject::Create("z", second_a);

  struct Case {
    const char* path;
    GameObject* expected;
  };
  // "a/z" finds nothing because the first "a" is taken for good and the search doesn't go back to
  // try the second. An empty path gives the starting object itself, and an empty step, as in
  // "a//b", is passed over.
  const Case cases[] = {{"a", a},   {"a/b", b},           {"a/b/c", c},         {"a/z", nullptr},
                        {"", root}, {"a/b/c/d", nullptr}, {"missing", nullptr}, {"a//b", b}};
  for (const Case& test : cases) {
    EXPECT_EQ(root->FindChild(test.path), test.expected) << test.path;
  }
  EXPECT_EQ(root->transform()->Find("a/b")->gameObject(), b);
}

TEST_F(SceneTest, FindByNameSkipsInactiveObjectsAndSearchesEveryLoadedScene) {
  GameObject* root = GameObject::Create("root");
  // The hidden target is made first, so a search that ignored the active state would be likely to
  // meet it before the visible one.
  GameObject* hidden = GameObject::Create("target", root);
  hidden->SetActive(false);
  GameObject* kept = GameObject::Create("keeper");
  // This takes the keeper and its child out of the active scene's fate, so the visible target also
  // shows that the search goes beyond that scene.
  engine::DontDestroyOnLoad(kept);
  GameObject* visible = GameObject::Create("target", kept);
  EXPECT_EQ(GameObject::Find("target"), visible);
  EXPECT_EQ(GameObject::Find("nobody"), nullptr);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsTheParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  // Only the parent's switch changes. The child's own switch stays on, which is why it's active
  // again as soon as the parent is.
  root->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  root->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(SceneTest, HooksRunInOrderAndInactiveObjectsWaitForActivation) {
  GameObject* object = GameObject::Create("o");
  // Switched off before the component is added, so Awake and OnEnable can be seen to come from the
  // activation and not from AddComponent.
  object->SetActive(false);
  object->AddComponent<Recorder>();
  EXPECT_TRUE(hooks.empty()) << "an inactive object's component is not awake yet";
  object->SetActive(true);
  EXPECT_EQ(hooks, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
  // The first frame runs Start and then Update; the second adds only another Update, since Start
  // runs once.
  loop.RunFrame(0.016f);
  loop.RunFrame(0.016f);
  EXPECT_EQ(hooks, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.Update"}));
  hooks.clear();
  engine::Destroy(object);
  EXPECT_TRUE(hooks.empty()) << "destruction waits for the end of the frame";
  // The object still gets its Update in the frame that destroys it; OnDisable and OnDestroy follow
  // in that order.
  loop.RunFrame(0.016f);
  EXPECT_EQ(hooks, (std::vector<std::string>{"o.Update", "o.OnDisable", "o.OnDestroy"}));
}

TEST_F(SceneTest, DelayedDestroyAndTheNullTest) {
  GameObject* object = GameObject::Create("o");
  auto* recorder = object->AddComponent<Recorder>();
  Ref<GameObject> object_ref = object;
  Ref<Recorder> recorder_ref = recorder;
  engine::Destroy(object, 0.5f);
  EXPECT_TRUE(object->IsDestroyRequested()) << "marked at once, so no one keeps it for later";
  // 0.45 seconds falls short of the 0.5 second delay. The next 0.1 brings the total to 0.55,
  // clearly past it, so rounding in the steps can't decide the result.
  loop.Advance(0.45f, 0.05f);
  EXPECT_TRUE(object_ref);
  loop.Advance(0.1f, 0.05f);
  EXPECT_FALSE(object_ref);
  EXPECT_FALSE(recorder_ref);
  EXPECT_EQ(object_ref.Get(), nullptr);
  // Get() is null both for a reference never assigned and for one whose target is gone; WasSet()
  // tells the two apart.
  EXPECT_TRUE(object_ref.WasSet());
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsObject) {
  GameObject* object = GameObject::Create("o");
  auto* recorder = object->AddComponent<Recorder>();
  Ref<Recorder> watch = recorder;
  engine::Destroy(recorder);
  // From here on the raw recorder pointer is dead, and only the Ref may be asked about it.
  loop.RunFrame(0.016f);
  EXPECT_FALSE(watch);
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(object->transform(), nullptr);
}

TEST_F(SceneTest, InstantiateCopiesDeeplyAndInternalReferencesPointAtTheCopy) {
  std::unique_ptr<GameObject> prototype = GameObject::CreateTemplate("Node");
  GameObject* outside = GameObject::Create("outside");
  {
    // Build the template: Node/Body with a Recorder, a Pointer on Node aiming at Body.
    GameObject* live_body = GameObject::Create("Body");
    live_body->AddComponent<Recorder>();
    live_body->transform()->SetLocalPosition({1, 2, 0});
    GameObject* live_root = GameObject::Create("Node");
    // Passing false keeps the local position (1, 2, 0), which the copies are compared with below.
    live_body->transform()->SetParent(live_root->transform(), false);
    auto* pointer = live_root->AddComponent<Pointer>();
    pointer->target = live_body;
    pointer->recorder = live_body->GetComponent<Recorder>();
    // A second Pointer on the same object aims outside the tree. GetComponents lists the two in
    // the order they were added, so index 0 is the inner one and index 1 the outer one.
    auto* outer = live_root->AddComponent<Pointer>();
    outer->target = outside;

    GameObject* first = engine::Instantiate(*live_root);
    GameObject* second = engine::Instantiate(*live_root);
    for (GameObject* copy : {first, second}) {
      ASSERT_NE(copy, live_root);
      EXPECT_EQ(copy->GetName(), "Node(Clone)");
      // Only the root's name gets "(Clone)"; children keep theirs, so paths that work in the
      // template also work in a copy.
      GameObject* copy_body = copy->FindChild("Body");
      ASSERT_NE(copy_body, nullptr);
      EXPECT_NE(copy_body, live_body);
      const auto pointers = copy->GetComponents<Pointer>();
      ASSERT_EQ(pointers.size(), 2u);
      EXPECT_EQ(pointers[0]->target.Get(), copy_body) << "internal reference follows the copy";
      EXPECT_EQ(pointers[0]->recorder.Get(), copy_body->GetComponent<Recorder>());
      EXPECT_EQ(pointers[1]->target.Get(), outside) << "outside references stay";
      EXPECT_EQ(copy_body->transform()->GetLocalPosition(), (Vector3{1, 2, 0}));
    }
    // Comparing the two copies with each other rules out that they share a child, which comparing
    // each with the original wouldn't show.
    EXPECT_NE(first->FindChild("Body"), second->FindChild("Body"));
    EXPECT_NE(first->GetInstanceID(), second->GetInstanceID());
  }
  EXPECT_EQ(prototype->GetName(), "Node");
}

TEST_F(SceneTest, TemplatesGetNoHooksButTheirCopiesDo) {
  // A template is owned by whoever holds this pointer, unlike objects from Create, which come back
  // as raw pointers and are removed with Destroy.
  std::unique_ptr<GameObject> prototype = GameObject::CreateTemplate("Proto");
  prototype->AddComponent<Recorder>();
  EXPECT_TRUE(hooks.empty());
  GameObject* copy = engine::Instantiate(*prototype);
  // Both hooks have run by the time Instantiate returns, with no frame in between. Start is absent
  // because it waits for the first frame.
  EXPECT_EQ(hooks, (std::vector<std::string>{"Proto(Clone).Awake", "Proto(Clone).OnEnable"}));
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(prototype->activeInHierarchy());
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPositionOrTheLocalOne) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child");
  child->transform()->SetLocalPosition({4, 6, 0});

  // Passing true keeps the world position and works out a new local one: (4 - 10) / 2 = -3 and 6 /
  // 2 = 3.
  child->transform()->SetParent(parent->transform(), true);
  EXPECT_EQ(child->transform()->GetPosition(), (Vector3{4, 6, 0}));
  EXPECT_EQ(child->transform()->GetLocalPosition(), (Vector3{-3, 3, 0}));

  // Passing false keeps the local numbers, so (-3, 3, 0) now counts from the world's origin and
  // the child jumps there.
  child->transform()->SetParent(nullptr, false);
  EXPECT_EQ(child->transform()->GetPosition(), (Vector3{-3, 3, 0}));
  EXPECT_EQ(child->GetParent(), nullptr);

  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  child->transform()->SetParent(parent->transform(), false);
  const Vector3 placed = child->transform()->GetPosition();
  EXPECT_NEAR(placed.x, 10 - 6, 1e-4);  // (-3, 3) scaled by 2 then turned a quarter
  EXPECT_NEAR(placed.y, -6, 1e-4);
  // Going to world space and back must cancel out the parent's scale, turn and shift. The turn
  // brings rounding, hence the tolerance.
  const Vector3 back =
      child->transform()->InverseTransformPoint(child->transform()->TransformPoint({1, 1, 0}));
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 1, 1e-4);
}

TEST_F(SceneTest, UnloadingASceneSparesObjectsKeptAcrossLoads) {
  engine::Scene* first = world.GetActiveScene();
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* kept = GameObject::Create("kept");
  // Called on the child, yet its parent must survive too: keeping an object keeps the tree it
  // belongs to.
  engine::DontDestroyOnLoad(GameObject::Create("child", kept));
  Ref<GameObject> doomed_ref = doomed;
  Ref<GameObject> kept_ref = kept;
  engine::Scene* next = world.CreateScene("next", 1);
  std::vector<std::string> changes;
  world.active_scene_changed += [&](engine::Scene* from, engine::Scene* to) {
    changes.push_back(from->GetName() + "->" + to->GetName());
  };
  // The new scene takes over before the old one is unloaded. The list ends with a single entry, so
  // unloading a scene that is no longer active reports no further change.
  world.SetActiveScene(next);
  world.UnloadScene(first);
  // No frame has run since the unload: its objects are gone at once, unlike those passed to
  // Destroy.
  EXPECT_FALSE(doomed_ref);
  EXPECT_TRUE(kept_ref);
  EXPECT_EQ(changes, std::vector<std::string>{"Untitled->next"});
}

TEST_F(SceneTest, AHookThatDestroysAnotherObjectDuringDestructionIsSafe) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->AddComponent<Chain>()->next = b;
  Ref<GameObject> b_ref = b;
  engine::Destroy(a);
  // One frame has to be enough for both: b is requested only while a is being destroyed, and it
  // must go in the same pass.
  loop.RunFrame(0.016f);
  EXPECT_FALSE(b_ref);
}

// Both searches count the same objects: the first that GetComponentsInChildren lists is the one
// GetComponentInChildren finds, wherever the search starts and whatever is switched off.
TEST_F(SceneTest, TheFirstComponentInChildrenIsTheFirstOfAllOfThem) {
  // root > middle > leaf, and root > side; every object carries a Recorder.
  struct Case {
    const char* name;
    const char* inactive;  // the object switched off
    const char* start;     // where the search starts
    bool include_inactive;
    const char* expected;  // the object of the first component found, "" for none
  };
  // What counts is whether an object is active together with its parents. With root switched off,
  // middle's own switch is still on, but a search from it finds nothing unless inactive objects
  // are included.
  const std::vector<Case> cases = {
      {"all active", "", "middle", false, "middle"},
      {"start switched off", "middle", "middle", false, ""},
      {"start under a switched-off parent", "root", "middle", false, ""},
      {"start under a switched-off parent, inactive included", "root", "middle", true, "middle"},
      {"a switched-off child is skipped", "middle", "root", false, "root"},
      {"below a switched-off child too", "middle", "leaf", false, ""},
      {"inactive included from the top", "root", "root", true, "root"},
  };
  for (const Case& c : cases) {
    // A world per case keeps the names unique for Find and leaves no switched-off object behind
    // for the next case.
    engine::World fresh;
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root);
    GameObject* leaf = GameObject::Create("leaf", middle);
    GameObject* side = GameObject::Create("side", root);
    for (GameObject* object : {root, middle, leaf, side}) {
      object->AddComponent<Recorder>();
    }
    if (*c.inactive != '\0') {
      // Find skips inactive objects, but it works here because everything is still active at this
      // point.
      GameObject::Find(c.inactive)->SetActive(false);
    }
    // Any name other than "root" and "middle" means leaf, so a case that starts at side needs a
    // branch of its own.
    const GameObject* start = std::string(c.start) == "root"     ? root
                              : std::string(c.start) == "middle" ? middle
                                                                 : leaf;
    const std::vector<Recorder*> all = start->GetComponentsInChildren<Recorder>(c.include_inactive);
    Recorder* first = start->GetComponentInChildren<Recorder>(c.include_inactive);
    EXPECT_EQ(first, all.empty() ? nullptr : all.front()) << c.name;
    EXPECT_EQ(first ? first->gameObject()->GetName() : "", c.expected) << c.name;
  }
}

}  // namespace
