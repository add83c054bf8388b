/*
 * Drives buttons, toggles, sliders, a scroll view and a text field with injected touch and wheel
 * input, then checks the values, tints and callbacks that result. Input goes in through platform_
 * in screen pixels and takes effect when a frame runs, so a press or move is followed by Frame()
 * before its result is checked; setters called directly need no frame. Positions are written in
 * canvas units from the centre of the screen, and Screen() converts them. ScrollTest reuses the
 * drag helper and builds a fresh scroll view for each test.
 */
#include <array>
#include <string>
#include <vector>

#include "engine/ui/event_trigger.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class ControlsTest : public UiFixture {
 protected:
  // Moves in equal steps with a frame after each: from {0, 100} to {0, 250} in 4 steps the finger
  // passes y 137.5, 175, 212.5 and 250. The release repeats the last position, so it adds no
  // movement.
  void Drag(Vector2 from, Vector2 to, int steps = 4, int finger = 1) {
    platform_.InjectDown(Screen(from), finger);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      platform_.InjectMove(Screen(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps))), finger);
      Frame();
    }
    platform_.InjectUp(Screen(to), finger);
    Frame();
  }
};

TEST_F(ControlsTest, ButtonClicksOnlyWhenPressAndReleaseMatch) {
  struct Case {
    std::string name;
    bool interactable;
    Vector2 down, up;
    int clicks;
  };
  // The button reaches from -100 to 100 across and from -50 to 50 up, so {5, 5} is still on it and
  // {300, 0} is outside. One end of the touch on the button is not enough.
  const std::vector<Case> cases = {
      {"tap", true, {0, 0}, {0, 0}, 1},
      {"small wobble", true, {0, 0}, {5, 5}, 1},
      {"released outside", true, {0, 0}, {300, 0}, 0},
      {"pressed outside, released inside", true, {300, 0}, {0, 0}, 0},
      {"not interactable", false, {0, 0}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    UiImage* image = MakeImage("button", {0, 0}, {200, 100});
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetInteractable(c.interactable);
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    platform_.InjectDown(Screen(c.down), 1);
    Frame();
    platform_.InjectMove(Screen(c.up), 1);
    platform_.InjectUp(Screen(c.up), 1);
    Frame();
    EXPECT_EQ(clicks, c.clicks) << c.name;
    // The next pass puts its button in the same place, so this one has to go first. Its listener
    // also refers to a counter that ends with this pass.
    DestroyImmediate(image->gameObject());
  }
}

TEST_F(ControlsTest, ButtonLooksDimmedWhenOff) {
  UiImage* image = MakeImage("button", {0, 0}, {200, 100});
  auto* button = image->gameObject()->AddComponent<Button>();
  EXPECT_EQ(image->GetStateTint(), button->colors.normalColor);
  button->SetInteractable(false);
  EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
  EXPECT_EQ(image->GetStateTint(), button->colors.disabledColor);
  EXPECT_LT(image->DrawColor(1).a, 1);
  button->SetInteractable(true);
  platform_.InjectDown(Screen({0, 0}), 1);
  Frame();
  EXPECT_EQ(image->GetStateTint(), button->colors.pressedColor);

  // A canvas group that switches interaction off dims it too.
  platform_.InjectUp(Screen({0, 0}), 1);
  Frame();
  image->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  // The button's own flag is still true here; the group on the same object is enough to switch it
  // off.
  EXPECT_FALSE(button->IsInteractable());
}

TEST_F(ControlsTest, ListenersAreRemovedByIdentity) {
  struct Counter {
    int count = 0;
    void Hit() { ++count; }
  } counter;
  UiImage* image = MakeImage("button", {0, 0}, {200, 100});
  auto* button = image->gameObject()->AddComponent<Button>();
  // A listener made from an object and a method can be compared, so a second one built from the
  // same pair is equal to it. Adding both keeps two entries, and one tap counts 2.
  button->onClick.AddListener({&counter, &Counter::Hit});
  button->onClick.AddListener({&counter, &Counter::Hit});
  Tap({0, 0}, 1);
  EXPECT_EQ(counter.count, 2);
  // Takes out one of the two equal entries, so the next tap raises the count from 2 to 3.
  button->onClick.RemoveListener({&counter, &Counter::Hit});
  Tap({0, 0}, 1);
  EXPECT_EQ(counter.count, 3);
  button->onClick.RemoveAllListeners();
  Tap({0, 0}, 1);
  EXPECT_EQ(counter.count, 3);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndReportsChanges) {
  UiImage* box = MakeImage("toggle", {0, 0}, {80, 80});
  UiImage* check = MakeImage("check", {0, 0}, {60, 60}, box->gameObject());
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
  Tap({0, 0}, 1);
  EXPECT_FALSE(toggle->GetIsOn());
  EXPECT_FALSE(check->GetEnabled());
  toggle->SetIsOn(false);  // no change, no call
  // Shows the check mark again without telling the listener. A new toggle starts on, so both taps
  // turn it from on to off, which is why the two reported values are false.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->GetEnabled());
  Tap({0, 0}, 1);
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(ControlsTest, SliderValueClampsAndNotifiesOnChange) {
  RectTransform* track = MakeRect("slider", {0, 0}, {400, 40});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  RectTransform* fill = MakeRect("fill", {0, 0}, {0, 0}, track->gameObject());
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });

  // The range is 0 to 1 by default. The first call reports 0.75, the repeat changes nothing and
  // stays silent, and 3 is clamped and reported as 1.
  slider->SetValue(0.75f);
  slider->SetValue(0.75f);
  slider->SetValue(3);
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 1}));
  EXPECT_EQ(slider->GetValue(), 0.5f);
  // A silent change still moves the fill. Its width comes from its anchors alone, so 0 to 0.5 of a
  // track 400 wide gives 200.
  EXPECT_EQ(fill->GetAnchorMax().x, 0.5f);
  EXPECT_EQ(fill->GetSize().x, 200);

  slider->wholeNumbers = true;
  slider->maxValue = 10;
  slider->SetValue(6.6f);
  EXPECT_EQ(slider->GetValue(), 7);
  EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.7f);
}

// The fill covers the part of the track from the slider's start to its value, on the track's
// axis and across the whole track on the other.
TEST_F(ControlsTest, SliderFillCoversTheTrackUpToTheValue) {
  struct Case {
    const char* name;
    Slider::Direction direction;
    float min_value;
    float max_value;
    float value;
    // The fill as shares of the track: left, bottom, right, top.
    std::array<float, 4> expected;
  };
  // Reversed directions count from the far end: right to left at 0.25 has its left edge at 1 -
  // 0.25 = 0.75, and top to bottom at 0.6 has its bottom edge at 0.4. On the range 10 to 20, 12.5
  // gives (12.5 - 10) / 10 = 0.25.
  const std::vector<Case> cases = {
      {"left to right, a quarter", Slider::Direction::LeftToRight, 0, 1, 0.25f, {0, 0, 0.25f, 1}},
      {"right to left, a quarter", Slider::Direction::RightToLeft, 0, 1, 0.25f, {0.75f, 0, 1, 1}},
      {"bottom to top, 0.6", Slider::Direction::BottomToTop, 0, 1, 0.6f, {0, 0, 1, 0.6f}},
      {"top to bottom, 0.6", Slider::Direction::TopToBottom, 0, 1, 0.6f, {0, 0.4f, 1, 1}},
      {"a range of 10 to 20 at 12.5", Slider::Direction::LeftToRight, 10, 20, 12.5f, {0, 0, 0.25f, 1}},
      {"empty at the minimum", Slider::Direction::LeftToRight, 0, 1, 0, {0, 0, 0, 1}},
      {"full at the maximum", Slider::Direction::LeftToRight, 0, 1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    RectTransform* track = MakeRect(c.name, {30, -20}, {400, 200});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("fill", {0, 0}, {0, 0}, track->gameObject());
    fill->SetAnchorMin({0, 0});  // authored to stretch over the track; the slider moves one axis
    fill->SetAnchorMax({1, 1});
    fill->gameObject()->AddComponent<UiImage>();
    slider->fillRect = fill;
    slider->direction = c.direction;
    slider->minValue = c.min_value;
    slider->maxValue = c.max_value;
    // Direction and range are in place before the value, since the fill depends on all of them.
    // The fill starts out stretched over the whole track, so the case at the minimum has to shrink
    // it to nothing.
    slider->SetValueWithoutNotify(c.value);
    Frame();

    const std::array<Vector3, 4> outer = track->GetWorldCorners();
    const std::array<Vector3, 4> inner = fill->GetWorldCorners();
    const float width = outer[2].x - outer[0].x;
    const float height = outer[2].y - outer[0].y;
    EXPECT_NEAR(inner[0].x, outer[0].x + width * c.expected[0], 0.01f) << c.name << ": left edge";
    EXPECT_NEAR(inner[0].y, outer[0].y + height * c.expected[1], 0.01f) << c.name << ": bottom edge";
    EXPECT_NEAR(inner[2].x, outer[0].x + width * c.expected[2], 0.01f) << c.name << ": right edge";
    EXPECT_NEAR(inner[2].y, outer[0].y + height * c.expected[3], 0.01f) << c.name << ": top edge";
    engine::DestroyImmediate(track->gameObject());
  }
}

TEST_F(ControlsTest, SliderFollowsThePointer) {
  RectTransform* track = MakeRect("slider", {0, 0}, {400, 40});
  auto* slider = track->gameObject()->AddComponent<Slider>();
  MakeImage("background", {0, 0}, {400, 40}, track->gameObject());
  RectTransform* area = MakeRect("handle area", {0, 0}, {400, 40}, track->gameObject());
  RectTransform* handle = MakeRect("handle", {0, 0}, {20, 40}, area->gameObject());
  handle->gameObject()->AddComponent<UiImage>();
  slider->handleRect = handle;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });

  platform_.InjectDown(Screen({-100, 0}), 1);  // a quarter along
  Frame();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  platform_.InjectMove(Screen({100, 0}), 1);
  Frame();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
  EXPECT_FLOAT_EQ(handle->GetAnchorMin().x, 0.75f);
  // The track ends at x 200, so 900 is clamped to 1. The release adds no report, which leaves
  // three: 0.25, 0.75 and 1.
  platform_.InjectMove(Screen({900, 0}), 1);  // beyond the end
  platform_.InjectUp(Screen({900, 0}), 1);
  Frame();
  EXPECT_EQ(slider->GetValue(), 1);
  EXPECT_EQ(seen.size(), 3u);
}

// A view 400 high over content 1000 high leaves 600 units to scroll. The content's anchored y is 0
// at the top and 600 at the bottom. With inertia off and movement clamped, the tests can check
// exact positions.
class ScrollTest : public ControlsTest {
 protected:
  void SetUp() override {
    UiImage* view = MakeImage("Scroll View", {0, 0}, {400, 400});
    scroll_ = view->gameObject()->AddComponent<ScrollRect>();
    content_ = MakeRect("Content", {0, 0}, {400, 1000}, view->gameObject());
    // Hangs the content from the view's top edge and stretches it to the view's width. On a
    // stretched axis the size delta is added to the parent's size, so the 0 set below means 400
    // wide.
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({1, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetSizeDelta({0, 1000});
    content_->SetAnchoredPosition({0, 0});
    scroll_->content = content_;
    scroll_->horizontal = false;
    scroll_->inertia = false;
    scroll_->movementType = ScrollRect::MovementType::Clamped;
    UiImage* item = MakeImage("Item", {0, 0}, {300, 100}, content_->gameObject());
    item->rectTransform()->SetAnchorMin({0.5f, 1});
    item->rectTransform()->SetAnchorMax({0.5f, 1});
    item->rectTransform()->SetAnchoredPosition({0, -100});  // centred 100 below the top
    button_ = item->gameObject()->AddComponent<Button>();
    button_->onClick.AddListener([this] { ++clicks_; });
  }

  ScrollRect* scroll_ = nullptr;
  RectTransform* content_ = nullptr;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ScrollTest, DragScrollsWithinBoundsAndCancelsTheClick) {
  EXPECT_EQ(scroll_->GetVerticalNormalizedPosition(), 1) << "starts at the top";
  // The button moves along with the finger, so press and release are both on it. The click is
  // dropped because the view behind it takes the drag.
  Drag({0, 100}, {0, 250});
  EXPECT_EQ(content_->GetAnchoredPosition().y, 150);
  EXPECT_EQ(clicks_, 0) << "a drag that started on the item is the view's, not a click";
  EXPECT_NEAR(scroll_->GetVerticalNormalizedPosition(), 1 - 150.0f / 600.0f, 1e-4f);

  // Starting from 150, the finger asks for 1050 and the content stops at 600. The way back asks
  // for -300 and stops at 0, which puts the button under {0, 100} again.
  Drag({0, 0}, {0, 900}, 6);
  EXPECT_EQ(content_->GetAnchoredPosition().y, 600) << "clamped at the bottom of the content";
  Drag({0, 0}, {0, -900}, 6);
  EXPECT_EQ(content_->GetAnchoredPosition().y, 0) << "clamped at the top";
  Tap({0, 100}, 1);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ScrollTest, TheWheelScrollsTheViewUnderThePointerWithinBounds) {
  struct Case {
    const char* name;
    Vector2 at;
    Vector2 notches;
    float expected_y;
  };
  // The cases share one view and each goes on from where the last one stopped, so their order
  // matters. A notch is worth 60 units: 60, then 60 + 180 = 240, then 300. Twenty notches up would
  // reach 300 - 1200 = -900, which is clamped to 0.
  const Case cases[] = {
      {"one notch down", {0, 0}, {0, -1}, 60},
      {"three more down", {0, 0}, {0, -3}, 240},
      {"a sideways swipe scrolls too", {0, 0}, {-1, 0}, 300},
      {"outside the view: nothing", {0, 500}, {0, -1}, 300},
      {"far up: stops at the top", {0, 0}, {0, 20}, 0},
  };
  for (const Case& c : cases) {
    platform_.InjectWheel(Screen(c.at), c.notches);
    Frame();
    EXPECT_NEAR(content_->GetAnchoredPosition().y, c.expected_y, 1e-3f) << c.name;
  }
}

TEST_F(ScrollTest, ElasticContentSpringsBack) {
  scroll_->movementType = ScrollRect::MovementType::Elastic;
  platform_.InjectDown(Screen({0, 0}), 1);
  Frame();
  platform_.InjectMove(Screen({0, -300}), 1);
  Frame();
  EXPECT_LT(content_->GetAnchoredPosition().y, 0) << "pulled past the top";
  EXPECT_GT(content_->GetAnchoredPosition().y, -300) << "but less than the finger moved";
  platform_.InjectUp(Screen({0, -300}), 1);
  loop_.Advance(2.0f);
  EXPECT_NEAR(content_->GetAnchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContent) {
  // The content's y is (1 - position) * 600, so 0 gives 600 and 0.5 gives 300.
  scroll_->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content_->GetAnchoredPosition().y, 600, 1e-3f);
  scroll_->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content_->GetAnchoredPosition().y, 300, 1e-3f);
}

TEST_F(ScrollTest, TriggerKeepsDragsUnlessPassedOn) {
  auto* trigger = button_->gameObject()->AddComponent<EventTrigger>();
  // The trigger listens for clicks alone, yet it takes the drag on its object too, so the view
  // behind gets none of it.
  trigger->AddListener(EventTriggerType::PointerClick, [](const PointerEventData&) {});
  Drag({0, 100}, {0, 250});
  EXPECT_EQ(content_->GetAnchoredPosition().y, 0) << "the trigger took the drag";

  trigger->AddListener(EventTriggerType::BeginDrag,
                       [this](const PointerEventData& d) { scroll_->OnBeginDrag(d); });
  trigger->AddListener(EventTriggerType::Drag, [this](const PointerEventData& d) { scroll_->OnDrag(d); });
  trigger->AddListener(EventTriggerType::EndDrag,
                       [this](const PointerEventData& d) { scroll_->OnEndDrag(d); });
  Drag({0, 100}, {0, 250});
  EXPECT_EQ(content_->GetAnchoredPosition().y, 150);
}

TEST_F(ControlsTest, InputFieldTakesTextWhileFocused) {
  UiImage* box = MakeImage("field", {0, 0}, {300, 60});
  RichTextLabel* label =
      MakeRect("Text", {0, 0}, {300, 60}, box->gameObject())->gameObject()->AddComponent<RichTextLabel>();
  RichTextLabel* hint = MakeRect("Placeholder", {0, 0}, {300, 60}, box->gameObject())
                            ->gameObject()
                            ->AddComponent<RichTextLabel>();
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->textComponent = label;
  field->placeholder = hint;
  field->characterLimit = 4;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  field->onValueChanged.AddListener([&changes](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&ends](const std::string& s) { ends.push_back(s); });

  // Without focus the text is dropped and no change is reported, so the recorded changes start
  // after the tap.
  field->InsertText("ignored");
  EXPECT_EQ(field->GetText(), "");
  Tap({0, 0}, 1);
  EXPECT_TRUE(field->IsFocused());
  field->InsertText("火把");
  EXPECT_FALSE(hint->GetEnabled());
  // Two of the four places are taken, so the exclamation mark is dropped. The call reports one
  // change, with the text already cut.
  field->InsertText("ab!");
  EXPECT_EQ(field->GetText(), "火把ab") << "four characters, not four bytes";
  // Each call removes a whole character; the third takes out 把, which is three bytes in UTF-8.
  field->Backspace();
  field->Backspace();
  field->Backspace();
  EXPECT_EQ(field->GetText(), "火");
  EXPECT_EQ(label->GetText(), "火");
  Tap({0, 500}, 1);  // elsewhere
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"火把", "火把ab", "火把a", "火把", "火"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"火"}));
}

}  // namespace
}  // namespace engine
