/*
 * Turns pointer events and typed text into the state, look and value of buttons, toggles, sliders
 * and text fields. The shared base keeps two pointer flags, combines them with the interactable
 * checks into one of four states, and writes that state's tint onto the target graphic. The
 * derived controls act on clicks or drags themselves and leave press, release, enter and exit to
 * the base, so their HandlesPointer asks the base too. A value change is stored first, then shown,
 * then announced, so listeners read the new value.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/run_state.h"
#include "engine/platform/platform.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"

namespace engine {

// --- Selectable ----------------------------------------------------------------------------

void Selectable::Awake() {
  // A graphic assigned beforehand is kept; otherwise one on the same object is tinted.
  if (!targetGraphic && gameObject() != nullptr) {
    targetGraphic = gameObject()->GetComponent<Graphic>();
  }
  RefreshLook();
}

void Selectable::OnEnable() { RefreshLook(); }

// Forgets the pointer, so a control switched off in mid-press does not come back looking pressed.
// OnEnable recomputes the tint.
void Selectable::OnDisable() {
  pointer_inside_ = false;
  pointer_down_ = false;
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) {
    // A press under way ends here, but pointer_inside_ stays, so a control made interactable again
    // under the pointer shows as highlighted.
    pointer_down_ = false;
  }
  RefreshLook();
}

// Needs the control's own flag, an active and enabled component, and the consent of the canvas
// groups from its own object upwards. Disabled groups have no say.
bool Selectable::IsInteractable() const {
  if (!interactable_ || !IsActiveAndEnabled()) {
    return false;
  }
  for (const GameObject* at = gameObject(); at != nullptr; at = at->GetParent()) {
    if (const auto* group = at->GetComponent<CanvasGroup>(); group != nullptr && group->GetEnabled()) {
      if (!group->interactable) {
        return false;
      }
      // Checked after the group's own flag: a group that ignores its parents can still block the
      // control itself, but nothing above it is asked.
      if (group->ignoreParentGroups) {
        break;
      }
    }
  }
  return true;
}

// The order sets the precedence: disabled beats pressed, and pressed beats highlighted.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) {
    return State::Disabled;
  }
  if (pointer_down_) {
    return State::Pressed;
  }
  return pointer_inside_ ? State::Highlighted : State::Normal;
}

// NOLINTNEXTLINE(readability-make-member-function-const): it changes this control's own look
void Selectable::RefreshLook() {
  Graphic* graphic = targetGraphic.Get();
  if (graphic == nullptr) {
    return;
  }
  Color tint;
  switch (CurrentState()) {
    case State::Normal:
      tint = colors.normalColor;
      break;
    case State::Highlighted:
      tint = colors.highlightedColor;
      break;
    case State::Pressed:
      tint = colors.pressedColor;
      break;
    case State::Disabled:
      tint = colors.disabledColor;
      break;
  }
  // The tint is kept apart from the graphic's own colour, so code that changes that colour does
  // not disturb the state look, nor the other way round.
  graphic->SetStateTint(tint * colors.colorMultiplier);
}

bool Selectable::HandlesPointer(EventTriggerType kind) const {
  return kind == EventTriggerType::PointerDown || kind == EventTriggerType::PointerUp ||
         kind == EventTriggerType::PointerEnter || kind == EventTriggerType::PointerExit;
}

void Selectable::OnPointerEvent(EventTriggerType kind, const PointerEventData& data) {
  (void)data;
  switch (kind) {
    case EventTriggerType::PointerDown:
      // A press on a blocked control neither marks it pressed nor selects it. Release, enter and
      // exit are recorded regardless, so the flags stay right while the control is blocked.
      if (IsInteractable()) {
        pointer_down_ = true;
        if (EventSystem* system = EventSystem::current()) {
          system->SetSelectedGameObject(gameObject());
        }
      }
      break;
    case EventTriggerType::PointerUp:
      pointer_down_ = false;
      break;
    case EventTriggerType::PointerEnter:
      pointer_inside_ = true;
      break;
    case EventTriggerType::PointerExit:
      pointer_inside_ = false;
      break;
    default:
      break;
  }
  // Runs for each kind that reaches this method, since the flags may have changed above.
  RefreshLook();
}

// --- Button --------------------------------------------------------------------------------

namespace {
struct PressListener {
  ButtonPressListener listener;
};
}  // namespace

void SetButtonPressListener(ButtonPressListener listener) {
  RunState::Local<PressListener>().listener = std::move(listener);
}

// Tells the run's press listener first, then the button's own onClick listeners. It does not check
// IsInteractable; the click path does that before calling, so code calling this directly presses a
// blocked button too.
void Button::Press() {
  if (const PressListener* told = RunState::Current().Find<PressListener>();
      told != nullptr && told->listener) {
    const ButtonPressListener listener = told->listener;  // it may replace itself
    listener(*this);
  }
  onClick.Invoke();
}

bool Button::HandlesPointer(EventTriggerType kind) const {
  return kind == EventTriggerType::PointerClick || Selectable::HandlesPointer(kind);
}

void Button::OnPointerEvent(EventTriggerType kind, const PointerEventData& data) {
  if (kind == EventTriggerType::PointerClick) {
    if (IsInteractable()) {
      Press();
    }
    // A click ends here, whether or not it was accepted; the base has no case for it.
    return;
  }
  Selectable::OnPointerEvent(kind, data);
}

// --- Toggle --------------------------------------------------------------------------------

void Toggle::Start() { ShowState(); }

// NOLINTNEXTLINE(readability-make-member-function-const): it changes this control's own look
void Toggle::ShowState() {
  if (Graphic* mark = graphic.Get()) {
    mark->SetEnabled(is_on_);
  }
}

void Toggle::SetIsOn(bool on) {
  // Setting the present value again is silent, which also ends the loop when a listener sets the
  // toggle to the value it was just told.
  if (on == is_on_) {
    return;
  }
  is_on_ = on;
  ShowState();
  onValueChanged.Invoke(on);
}

// Shows the mark even when the value is unchanged, and leaves listeners out, for code that mirrors
// a state held elsewhere.
void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on_ = on;
  ShowState();
}

bool Toggle::HandlesPointer(EventTriggerType kind) const {
  return kind == EventTriggerType::PointerClick || Selectable::HandlesPointer(kind);
}

void Toggle::OnPointerEvent(EventTriggerType kind, const PointerEventData& data) {
  if (kind == EventTriggerType::PointerClick) {
    if (IsInteractable()) {
      // Goes through the notifying setter, so a click is announced just like a change made by
      // code.
      SetIsOn(!is_on_);
    }
    return;
  }
  Selectable::OnPointerEvent(kind, data);
}

// --- Slider --------------------------------------------------------------------------------

void Slider::Start() { UpdateVisuals(); }

void Slider::Set(float value, bool notify) {
  // std::clamp needs its bounds in order, while minValue may be the larger one.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  float next = std::clamp(value, lo, hi);
  if (wholeNumbers) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
    next = std::round(next);
  }
  if (next == value_) {
    // Redrawn even without a change, because the limits or the direction may have changed since
    // the last call and move the same value elsewhere on the track.
    UpdateVisuals();
    return;
  }
  value_ = next;
  UpdateVisuals();
  if (notify) {
    onValueChanged.Invoke(value_);
  }
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::GetNormalizedValue() const {
  // An empty range would divide by zero; it counts as the start of the track.
  if (maxValue == minValue) {
    return 0;
  }
  // Works with swapped limits, as the signs cancel: from 10 to 0, a value of 2.5 gives (2.5 - 10)
  // / (0 - 10) = 0.75.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) { SetValue(Lerp(minValue, maxValue, Clamp01(normalized))); }

// NOLINTNEXTLINE(readability-make-member-function-const): it changes this control's own look
void Slider::UpdateVisuals() {
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float t = GetNormalizedValue();
  // The fill is sized by its anchors, so it follows the parent's size by itself. At t = 0.25 it
  // spans 0 to 0.25, or 0.75 to 1 when reversed; the anchors across the track are left as they
  // are.
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo = fill->GetAnchorMin();
    Vector2 hi = fill->GetAnchorMax();
    if (vertical) {
      lo.y = reversed ? 1 - t : 0;
      hi.y = reversed ? 1 : t;
    } else {
      lo.x = reversed ? 1 - t : 0;
      hi.x = reversed ? 1 : t;
    }
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    // Both handle anchors land on this one point, so the handle keeps its own length along the
    // track and only moves.
    const float at = reversed ? 1 - t : t;
    Vector2 lo = handle->GetAnchorMin();
    Vector2 hi = handle->GetAnchorMax();
    if (vertical) {
      lo.y = hi.y = at;
    } else {
      lo.x = hi.x = at;
    }
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::FollowPointer(Vector2 screen) {
  // The track is the handle's (or fill's) parent: the area the value spans.
  const RectTransform* track = nullptr;
  if (const RectTransform* handle = handleRect.Get()) {
    track = handle->ParentRect();
  } else if (const RectTransform* fill = fillRect.Get()) {
    track = fill->ParentRect();
  }
  if (track == nullptr) {
    track = dynamic_cast<const RectTransform*>(transform());
  }
  const Canvas* canvas = Canvas::Of(gameObject());
  if (track == nullptr || canvas == nullptr) {
    return;
  }
  // The pointer goes from screen to world to the track's own space, where coordinates count from
  // the pivot, as GetRect's do.
  const Vector3 local = track->InverseTransformPoint(canvas->ScreenToWorld(screen));
  const RectF area = track->GetRect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float length = vertical ? area.h : area.w;
  if (length <= 0) {
    return;
  }
  // Subtracting the area's edge removes the pivot: on a track 200 wide with a centred pivot,
  // area.x is -100, so a local x of 50 gives 150 / 200 = 0.75, or 0.25 when reversed. Points
  // beyond the ends are held at the ends.
  float t = Clamp01(vertical ? (local.y - area.y) / length : (local.x - area.x) / length);
  if (reversed) {
    t = 1 - t;
  }
  SetNormalizedValue(t);
}

bool Slider::HandlesPointer(EventTriggerType kind) const {
  return kind == EventTriggerType::BeginDrag || kind == EventTriggerType::Drag ||
         kind == EventTriggerType::EndDrag || Selectable::HandlesPointer(kind);
}

void Slider::OnPointerEvent(EventTriggerType kind, const PointerEventData& data) {
  // The value jumps to the pointer at once on a press, then follows the drag. The press still goes
  // on to the base below for the pressed look and the selection.
  if ((kind == EventTriggerType::PointerDown || kind == EventTriggerType::Drag) && IsInteractable()) {
    FollowPointer(data.position);
  }
  if (kind == EventTriggerType::BeginDrag || kind == EventTriggerType::Drag ||
      kind == EventTriggerType::EndDrag) {
    return;
  }
  Selectable::OnPointerEvent(kind, data);
}

// --- InputField ----------------------------------------------------------------------------

void InputField::Start() { Apply(text_, false); }

void InputField::Update() {
  if (!focused_) {
    return;
  }
  const auto* platform = World::Get().FindService<PlatformService>();
  if (platform == nullptr) {
    return;
  }
  for (const TextEvent& event : platform->FrameTextEvents()) {
    switch (event.kind) {
      case TextEvent::Kind::Text:
        InsertText(event.text);
        break;
      case TextEvent::Kind::Backspace:
        Backspace();
        break;
      case TextEvent::Kind::Submit:
        Submit();
        break;
    }
    // Any event may end the focus, as listeners run inside these calls, so it is checked after
    // each one.
    if (!focused_) {
      break;  // submitted: the rest is not for this field
    }
  }
}

namespace {

std::size_t CountCharacters(const std::string& s) {
  // Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10; a two-byte
  // letter thus counts once.
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Keeps the first `limit` characters without cutting one in half.
std::string CutCharacters(const std::string& s, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cuts at the lead byte of the first character over the limit. With limit 2, a one-byte
      // letter, a two-byte letter and another letter are cut at byte 3, keeping both whole.
      if (seen == limit) {
        return s.substr(0, i);
      }
      ++seen;
    }
  }
  return s;
}

}  // namespace

// The single path by which the text changes. It takes a copy, so passing text_ itself is fine. A
// limit of zero or less means no limit.
void InputField::Apply(std::string text, bool notify) {
  if (characterLimit > 0 && CountCharacters(text) > static_cast<std::size_t>(characterLimit)) {
    text = CutCharacters(text, static_cast<std::size_t>(characterLimit));
  }
  // Compared after the cut and before the move: typing into a full field leaves the text as it was
  // and notifies nobody.
  const bool changed = text != text_;
  text_ = std::move(text);
  if (RichTextLabel* label = textComponent.Get()) {
    label->SetText(text_);
  }
  if (Graphic* hint = placeholder.Get()) {
    hint->SetEnabled(text_.empty());
  }
  if (changed && notify) {
    onValueChanged.Invoke(text_);
  }
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::ActivateInputField() {
  if (IsInteractable()) {
    focused_ = true;
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) {
    return;
  }
  // Cleared before the listeners run, so one that deactivates the field again returns early and
  // onEndEdit is not raised twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::InsertText(const std::string& typed) {
  if (focused_ && IsInteractable()) {
    // Typed text goes at the end; there is no caret position here.
    Apply(text_ + typed, true);
  }
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) {
    return;
  }
  std::size_t cut = text_.size() - 1;
  // Steps back over continuation bytes to the lead byte, so a whole character goes: in a
  // three-byte text ending in a two-byte letter, cut moves from 2 to 1 and one byte stays.
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  Apply(text_.substr(0, cut), true);
}

void InputField::Submit() { DeactivateInputField(); }

bool InputField::HandlesPointer(EventTriggerType kind) const {
  return kind == EventTriggerType::PointerClick || Selectable::HandlesPointer(kind);
}

void InputField::OnPointerEvent(EventTriggerType kind, const PointerEventData& data) {
  if (kind == EventTriggerType::PointerClick) {
    ActivateInputField();
    return;
  }
  Selectable::OnPointerEvent(kind, data);
}

}  // namespace engine
