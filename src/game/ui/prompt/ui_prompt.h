#pragma once
// Short-lived messages for the player. UIPrompt is the one prompt manager (the panel "UIPrompt",
// kept across scene loads): it places copies of the prompt templates under "UI/UIPrompt/" on
// its screen canvas or its world canvas, either at once for a given time or queued and let out
// one every half second of game time, each queued one living five seconds once it shows.
//
//   UIPrompt::GetInstence()->YieldInsUIPrompt<PromptTextobj>("PromptText", {0, 0}, CanvasType::Screen,
//       UIPromptCenter::Center, UIPromptmiddle::middle)->ChildPromtextStr("第 3 关", colour, 56);

#include <deque>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/picture/sprite.h"
#include "engine/render/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "game/ui/base_panel.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

namespace torchfall {

enum class CanvasType { Screen = 0, World = 1 };
enum class UIPromptCenter { left = 0, Center = 1, Right = 2 };
enum class UIPromptmiddle { tap = 0, middle = 1, bottom = 2 };

// The anchor a placement puts on both ends of an axis; empty for values that are no member, so
// the authored anchors stay.
[[nodiscard]] std::optional<float> HorizontalAnchor(UIPromptCenter center);
[[nodiscard]] std::optional<float> VerticalAnchor(UIPromptmiddle middle);

// A prompt: a text, an optional picture and an optional animation under the child "Anim".
// Nothing is played on show or hide; the animation is the prompt's own.
class Promptobj : public BasePanel {
  ENGINE_COMPONENT(Promptobj)

 public:
  Promptobj() = default;

  template <class V>
  static void VisitFields(V& v) {
    BasePanel::VisitFields(v);
    v(engine::Field("PromText", &Promptobj::PromText));
    v(engine::Field("PromImage", &Promptobj::PromImage));
    v(engine::Field("PromAnim", &Promptobj::PromAnim));
  }

  // Fields an author left empty are looked up; an authored one is kept.
  engine::Ref<engine::RichTextLabel> PromText;
  engine::Ref<engine::UiImage> PromImage;
  engine::Ref<engine::Animator> PromAnim;
  // Seconds after it shows that a queued prompt fades away (below zero: it stays drawn until
  // it goes). Set by code: the game's own word over the board leaves the board to the player.
  float FadeAfter = -1;

  void OnStart() override;
  // The text, a picture shown at its own pixel size when given, and a trigger when named.
  virtual void PromtextStr(const std::string& Str, const engine::SpritePtr& img,
                           const std::optional<std::string>& AnimatorTag);
};

// A text prompt: the text on the child "Text" and the pop-up animation on the prompt itself.
// It keeps its text in the field it inherits, so PromtextStr works on it too.
class PromptTextobj : public Promptobj {
  ENGINE_COMPONENT(PromptTextobj)

 public:
  PromptTextobj() = default;

  // The state ChildPromtextStr plays.
  static constexpr std::string_view kPopState = "文字弹窗动画";

  template <class V>
  static void VisitFields(V& v) {
    Promptobj::VisitFields(v);
    v(engine::Field("localAnim", &PromptTextobj::localAnim));
  }

  engine::Ref<engine::Animator> localAnim;

  void OnStart() override;
  // Colour, text and font size (canvas units), then the pop-up.
  void ChildPromtextStr(const std::string& str, engine::Color color, int TextSize);
};

// A prompt of a picture and a text on a background, found among its registered controls by the
// names "PromImage", "BgImage" and "PromText"; the background's animator plays its triggers.
class PromptImageTextobj : public Promptobj {
  ENGINE_COMPONENT(PromptImageTextobj)

 public:
  PromptImageTextobj() = default;

  template <class V>
  static void VisitFields(V& v) {
    Promptobj::VisitFields(v);
    v(engine::Field("BgImage", &PromptImageTextobj::BgImage));
    v(engine::Field("localAnim", &PromptImageTextobj::localAnim));
  }

  engine::Ref<engine::UiImage> BgImage;
  engine::Ref<engine::Animator> localAnim;

  // The picture replaces the icon's sprite at the icon's authored size.
  void PromtextStr(const std::string& Str, const engine::SpritePtr& img,
                   const std::optional<std::string>& AnimatorTag) override;
  virtual void PromSetting() {}

 protected:
  void Awake() override;

 private:
  void FindParts();
};

class UIPrompt : public BasePanel {
  ENGINE_COMPONENT(UIPrompt)

 public:
  UIPrompt() = default;

  // Seconds of game time between two prompts let out of the queue.
  static constexpr float DropTime = 0.5f;
  // How long a prompt let out of the queue stays.
  static constexpr float kQueuedLifetime = 5.0f;
  // The game's text prompts (the level's banner) read at a glance: shown this long, then faded
  // out over kQueuedTextFade, so the board they cover is clear long before they go.
  static constexpr float kQueuedTextShown = 1.2f;
  static constexpr float kQueuedTextFade = 0.3f;
  // Where the prompt templates live: "UI/UIPrompt/" + the name a placement gives.
  static constexpr std::string_view kTemplateFolder = "UI/UIPrompt/";

  // The one prompt manager, shown through the UI manager on the Null layer the first time;
  // null when its resource "UIPrompt" is missing.
  static UIPrompt* GetInstence();

  // A copy of "UI/UIPrompt/<LoadUIName>" on the canvas `type` names, at local position
  // `InsPos`, destroyed `Time` seconds from now; null (after an error line) when there is no
  // such template or it has no T.
  template <class T>
  T* InsUIPrompt(const std::string& LoadUIName, float Time, engine::Vector2 InsPos, CanvasType type,
                 UIPromptCenter Center, UIPromptmiddle Middle) {
    engine::GameObject* copy = Place(LoadUIName, type, Center, Middle);
    T* prompt = PromptOf<T>(copy, LoadUIName);
    if (prompt == nullptr) {
      return nullptr;
    }
    PlaceNow(copy, InsPos, Time);
    return prompt;
  }

  // The same copy, hidden and queued: it shows when the queue lets it out and goes five
  // seconds later. (0, 0) keeps it on its anchors; any other `InsPos` is a world position.
  template <class T>
  requires std::is_base_of_v<Promptobj, T> T* YieldInsUIPrompt(const std::string& LoadUIName,
                                                               engine::Vector2 InsPos, CanvasType type,
                                                               UIPromptCenter Center, UIPromptmiddle Middle) {
    engine::GameObject* copy = Place(LoadUIName, type, Center, Middle);
    T* prompt = PromptOf<T>(copy, LoadUIName);
    if (prompt == nullptr) {
      return nullptr;
    }
    Enqueue(copy, InsPos, prompt);
    return prompt;
  }

  // What the game says to the player in passing ("第 3 关"): a text prompt queued at
  // `height` canvas units above the screen's centre. Null when the game has no prompts.
  static PromptTextobj* QueueText(const std::string& text, float height = 0);
  // Eleven ideographs of this size fit on one line of the text prompt.
  static constexpr int kTextSize = 52;

  std::deque<engine::Ref<Promptobj>> PromptQueue;
  std::vector<engine::Ref<Promptobj>> proms;
  engine::Ref<engine::Transform> ScreenCanvas;
  engine::Ref<engine::Transform> WorldCanvas;
  float YieldTime = 0;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void FindCanvases();
  engine::GameObject* Place(const std::string& LoadUIName, CanvasType type, UIPromptCenter Center,
                            UIPromptmiddle Middle);
  static void PlaceNow(engine::GameObject* copy, engine::Vector2 InsPos, float Time);
  // Fades a prompt just let out of the queue once its FadeAfter is up.
  static void FadeOut(Promptobj& prompt);
  void Enqueue(engine::GameObject* copy, engine::Vector2 InsPos, Promptobj* prompt);

  template <class T>
  static T* PromptOf(engine::GameObject* copy, const std::string& LoadUIName) {
    if (copy == nullptr) {
      return nullptr;
    }
    T* prompt = copy->GetComponent<T>();
    if (prompt == nullptr) {
      engine::Log::Error("UIPrompt: the prompt template \"" + std::string(kTemplateFolder) + LoadUIName +
                         "\" has no " + std::string(T::kTypeName));
      engine::Destroy(copy);
    }
    return prompt;
  }
};

// A scene component that makes sure the prompt manager is up when its scene starts.
class UIPromptOne : public engine::Component {
  ENGINE_COMPONENT(UIPromptOne)

 public:
  UIPromptOne() = default;
  engine::Ref<UIPrompt> m_UIPrompt;

 protected:
  void Awake() override;
};

}  // namespace torchfall
