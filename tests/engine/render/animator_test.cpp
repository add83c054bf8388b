/*
 * Drives an Animator through a small JSON controller and checks what it does to the sprite and
 * transform beside it. Triggers, flags and direct Play calls choose the state, while Step advances
 * time and applies the state's curves or frames. The last test feeds broken controllers to the
 * parser and checks that each error says where the problem is.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace engine::testing {
namespace {

// Curve keys are [time, value] pairs. Hit reaches its peak at 0.1 s, holds it to 0.2 s and then
// goes to Idle through "next"; Death has no "next" and so stays. Run shows four indices at 4 fps,
// which fills its length of 1 s exactly. Only the Play transition is tied to one source state,
// Idle.
constexpr const char* kController = R"({
  "default": "Idle",
  "triggers": ["Hit", "Play"],
  "bools": ["Death"],
  "states": {
    "Idle": {},
    "Hit": {"length": 0.2, "next": "Idle",
            "color": [[0, [1, 1, 1, 1]], [0.1, [1, 0, 0, 1]], [0.2, [1, 0, 0, 1]]],
            "offset": [[0, [0, 0]], [0.1, [0.5, 0]], [0.2, [0.5, 0]]]},
    "Death": {"length": 1, "alpha": [[0, 1], [1, 0]], "scale": [[0, [1, 1]], [1, [0, 0]]]},
    "Run": {"length": 1, "frames": {"fps": 4, "indices": [2, 1, 0, 1]}}
  },
  "transitions": [
    {"from": "Any", "to": "Hit", "trigger": "Hit"},
    {"from": "Idle", "to": "Run", "trigger": "Play"},
    {"from": "Any", "to": "Death", "bool": "Death", "value": true}
  ]
})";

// The object starts off the origin and the sprite starts grey, so a curve that replaced the
// position or colour instead of adding to it or multiplying it would give different numbers.
class AnimatorTest : public RenderFixture {
 protected:
  AnimatorTest() {
    std::string error;
    controller_ = AnimatorController::FromJson(kController, "Anim/Enemy", error);
    EXPECT_TRUE(controller_) << error;
    object_ = GameObject::Create("enemy");
    object_->transform()->SetLocalPosition({1, 2, 0});
    sprite_ = object_->AddComponent<SpriteRenderer>();
    sprite_->SetColor({0.5f, 0.5f, 0.5f, 1});
    animator_ = object_->AddComponent<Animator>();
    animator_->SetController(controller_);
  }
  std::shared_ptr<const AnimatorController> controller_;
  GameObject* object_ = nullptr;
  SpriteRenderer* sprite_ = nullptr;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, HitFlashesAndShakesThenReturnsToIdle) {
  EXPECT_EQ(animator_->GetCurrentStateName(), "Idle");
  // The transition is taken inside SetTrigger; no Step is needed before the state name changes.
  animator_->SetTrigger("Hit");
  EXPECT_EQ(animator_->GetCurrentStateName(), "Hit");
  // This lands on the 0.1 s keys: the colour is 0.5 * (1, 0, 0) and x is 1 + 0.5.
  animator_->Step(0.1f);
  EXPECT_EQ(sprite_->GetColor(), (Color{0.5f, 0, 0, 1})) << "flash colour times the colour it had";
  EXPECT_NEAR(object_->transform()->GetLocalPosition().x, 1.5f, 1e-5);
  // Something else moves the object during the shake; the move must survive.
  object_->transform()->SetLocalPosition({3, 2, 0});
  // The total of 0.25 s passes Hit's 0.2 s length. The shake still in the position is 0.5, so x
  // becomes 3 - 0.5 = 2.5 rather than the starting 1.
  animator_->Step(0.15f);
  EXPECT_EQ(animator_->GetCurrentStateName(), "Idle");
  EXPECT_NEAR(object_->transform()->GetLocalPosition().x, 2.5f, 1e-5) << "only the shake is taken back";
  EXPECT_EQ(sprite_->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1})) << "colour restored";
}

TEST_F(AnimatorTest, DeathFlagFadesAndShrinksAndStays) {
  animator_->SetBool("Death", true);
  EXPECT_EQ(animator_->GetCurrentStateName(), "Death");
  animator_->Step(0.5f);
  EXPECT_NEAR(sprite_->GetColor().a, 0.5f, 1e-5);
  EXPECT_NEAR(object_->transform()->GetLocalScale().x, 0.5f, 1e-5);
  // This runs well past the 1 s length. The transition from Any still matches while the flag is
  // true, so re-entering Death would bring alpha and scale back to 1; instead the last keys hold.
  animator_->Step(2);
  EXPECT_EQ(animator_->GetCurrentStateName(), "Death") << "a flag that stays set does not restart its state";
  EXPECT_NEAR(sprite_->GetColor().a, 0, 1e-5);
  EXPECT_NEAR(object_->transform()->GetLocalScale().x, 0, 1e-5);
}

TEST_F(AnimatorTest, PlayTriggerRunsAFrameSequence) {
  std::vector<SpritePtr> frames;
  for (int i = 0; i < 3; ++i) {
    auto frame = std::make_shared<Sprite>();
    frame->name = "f" + std::to_string(i);
    frames.push_back(frame);
  }
  // The controller stores only indices, so the sprites must be supplied before Run can show them.
  animator_->SetFrames(frames);
  animator_->SetTrigger("Play");
  const char* expected[] = {"f2", "f1", "f0", "f1"};
  // Each frame lasts 1 / 4 s, and the name is checked before stepping, so f2 must already show
  // when the trigger fires. Steps of 0.25 are exact in binary and land on the frame boundaries.
  for (const char* name : expected) {
    ASSERT_TRUE(sprite_->GetSprite());
    EXPECT_EQ(sprite_->GetSprite()->name, name);
    animator_->Step(0.25f);
  }
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesIt) {
  animator_->Play("Run");
  animator_->SetTrigger("Play");  // Run has no Play transition: it waits
  EXPECT_EQ(animator_->GetCurrentStateName(), "Run");
  animator_->Play("Idle");
  // A zero step adds no time but lets the waiting trigger be matched against Idle's transitions.
  animator_->Step(0);
  EXPECT_EQ(animator_->GetCurrentStateName(), "Run") << "the waiting trigger fires from Idle";
  EXPECT_FALSE(animator_->Play("Nowhere"));
}

TEST(AnimatorControllerTest, BadControllersNameTheFileAndThePlace) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;
  };
  // Places are slash-separated paths with indices from zero: /states/A/alpha/1 is the second key,
  // whose time 0 follows 1, and /states/A/color/0/1 is the value half of the first key.
  const Case cases[] = {
      {"not json", "{", "Anim/X: not valid JSON"},
      {"no states", R"({"states": {}})", "Anim/X: at /states: expected an object of named states"},
      {"unknown field", R"({"states": {"A": {"colour": []}}})", "Anim/X: at /states/A/colour: unknown field"},
      {"keys backwards", R"({"states": {"A": {"alpha": [[1, 0], [0, 1]]}}})",
       "Anim/X: at /states/A/alpha/1: key times must not go backwards"},
      {"bad next", R"({"states": {"A": {"next": "B"}}})", "Anim/X: at /states/A/next: no state named \"B\""},
      {"undeclared trigger", R"({"states": {"A": {}}, "transitions": [{"to": "A", "trigger": "Hit"}]})",
       "Anim/X: at /transitions/0/trigger: trigger \"Hit\" is not declared"},
      {"bad colour", R"({"states": {"A": {"color": [[0, [1, 1]]]}}})",
       "Anim/X: at /states/A/color/0/1: expected [r, g, b] or [r, g, b, a]"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(c.json, "Anim/X", error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace engine::testing
