#pragma once
// Controls the pointer works: the Selectable base (interactable, with a tint per state on its
// target graphic: normal, highlighted, pressed, disabled), Button, Toggle, Slider and the
// text InputField.

#include <functional>
#include <string>

#include "engine/core/enum_range.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"

namespace engine {

class Graphic;
class RectTransform;
class RichTextLabel;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // the dimmed look of a control that is off
  float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  ~Selectable() override = default;

  ColorBlock colors;
  // The graphic that shows the state; the first graphic on the same object when unset.
  Ref<Graphic> targetGraphic;

  [[nodiscard]] bool GetInteractable() const { return interactable_; }
  void SetInteractable(bool interactable);

  template <class V>
  static void VisitFields(V& v) {
    v(Field("interactable", &Selectable::interactable_, &Selectable::SetInteractable));
    v(Field("targetGraphic", &Selectable::targetGraphic));
    v(Field("normalColor", &Selectable::colors, &ColorBlock::normalColor));
    v(Field("highlightedColor", &Selectable::colors, &ColorBlock::highlightedColor));
    v(Field("pressedColor", &Selectable::colors, &ColorBlock::pressedColor));
    v(Field("disabledColor", &Selectable::colors, &ColorBlock::disabledColor));
    v(Field("colorMultiplier", &Selectable::colors, &ColorBlock::colorMultiplier));
  }
  // Interactable, enabled, active, and no canvas group above switches interaction off.
  [[nodiscard]] bool IsInteractable() const;
  [[nodiscard]] State CurrentState() const;

  [[nodiscard]] bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) override;

 protected:
  Selectable() = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RefreshLook();

 private:
  bool interactable_ = true;
  bool pointer_inside_ = false;
  bool pointer_down_ = false;
};

class Button;
// Told before the listeners of every button pressed (by the pointer or by Press), so the game
// can give every button its sound without each screen asking for it. One listener a run;
// setting null removes it.
using ButtonPressListener = std::function<void(Button& pressed)>;
void SetButtonPressListener(ButtonPressListener listener);

class Button final : public Selectable {
  ENGINE_COMPONENT(Button)

 public:
  Button() = default;
  // Listeners are added by code at run time: not a field, so a copy starts without them.
  UiEvent<> onClick;

  // Presses the button as a click does (interactable or not: the caller has asked): tells the
  // press listener, then runs onClick.
  void Press();

  [[nodiscard]] bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) override;
};

class Toggle final : public Selectable {
  ENGINE_COMPONENT(Toggle)

 public:
  Toggle() = default;
  // Shown while on (the check mark).
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  [[nodiscard]] bool GetIsOn() const { return is_on_; }
  // Runs the listeners when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  // The mark shows the state from Start on, so "isOn" is read as it is.
  template <class V>
  static void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v(Field("graphic", &Toggle::graphic));
    v(Field("isOn", &Toggle::is_on_));
  }

  [[nodiscard]] bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) override;

 protected:
  void Start() override;

 private:
  void ShowState();
  bool is_on_ = true;
};

class Slider final : public Selectable {
  ENGINE_COMPONENT(Slider)

 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Slider() = default;

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  // Stretched from the start to the value, and moved to the value.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  [[nodiscard]] float GetValue() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); runs the listeners if it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  [[nodiscard]] float GetNormalizedValue() const;
  void SetNormalizedValue(float normalized);

  // Templates apply "value" once the range is read (see ui_assets.cpp).
  template <class V>
  static void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v(Field("minValue", &Slider::minValue));
    v(Field("maxValue", &Slider::maxValue));
    v(Field("wholeNumbers", &Slider::wholeNumbers));
    v(Field("direction", &Slider::direction));
    v(Field("fillRect", &Slider::fillRect));
    v(Field("handleRect", &Slider::handleRect));
    v(Field("value", &Slider::value_));
  }

  [[nodiscard]] bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) override;

 protected:
  void Start() override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void FollowPointer(Vector2 screen);
  float value_ = 0;
};
ENGINE_ENUM_RANGE(Slider::Direction, LeftToRight, TopToBottom)

// A one-line text box. A click focuses it; the platform's text entry (or code) types into it.
class InputField final : public Selectable {
  ENGINE_COMPONENT(InputField)

 public:
  InputField() = default;

  Ref<RichTextLabel> textComponent;
  Ref<Graphic> placeholder;  // shown while the text is empty
  int characterLimit = 0;    // 0: no limit; counted in characters, not bytes
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  [[nodiscard]] const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  // Templates apply "text" once the label is found (see ui_assets.cpp).
  template <class V>
  static void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v(Field("textComponent", &InputField::textComponent));
    v(Field("placeholder", &InputField::placeholder));
    v(Field("characterLimit", &InputField::characterLimit));
    v(Field("text", &InputField::text_));
  }
  [[nodiscard]] bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Typing while focused: insert UTF-8 text, delete the last character, or finish editing.
  void InsertText(const std::string& typed);
  void Backspace();
  void Submit();

  [[nodiscard]] bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) override;

 protected:
  void Start() override;
  // Takes the platform's text entry while focused.
  void Update() override;

 private:
  void Apply(std::string text, bool notify);
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
