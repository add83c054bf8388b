/*
 * Builds prompts from templates, fills in their text, picture and animation, and shows them at
 * once or in turn. A request goes through Place, which copies the template under a canvas and
 * anchors it, then through PlaceNow, which starts its lifetime immediately, or Enqueue, which
 * parks it inactive in PromptQueue. FixedUpdate later activates the queued prompts in order and
 * starts their lifetime and optional fade. The prompt types look their parts up on demand, so a
 * copy can be given its text while it is still inactive.
 */
#include "game/ui/prompt/ui_prompt.h"

#include "engine/core/run_state.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/res_mgr.h"
#include "game/ui/ui_manager.h"

namespace torchfall {

namespace {

// The manager belongs to the run, like every other singleton of the game.
struct PromptSlot {
  engine::Ref<UIPrompt> Instence;
};

engine::Ref<UIPrompt>& Instence() { return engine::RunState::Local<PromptSlot>().Instence; }

// Gives null both when no child lies at `path` and when that child lacks a T, so callers test the
// stored reference before using it.
template <class T>
T* ComponentOnChild(const engine::Component& owner, std::string_view path) {
  engine::GameObject* child = owner.gameObject()->FindChild(path);
  return child == nullptr ? nullptr : child->GetComponent<T>();
}

}  // namespace

std::optional<float> HorizontalAnchor(UIPromptCenter center) {
  switch (center) {
    case UIPromptCenter::left:
      return 0.0f;
    case UIPromptCenter::Center:
      return 0.5f;
    case UIPromptCenter::Right:
      return 1.0f;
  }
  return std::nullopt;
}

// Anchors run upward, so tap gives 1 and bottom 0, the reverse of the enumerators' own order.
std::optional<float> VerticalAnchor(UIPromptmiddle middle) {
  switch (middle) {
    case UIPromptmiddle::tap:
      return 1.0f;
    case UIPromptmiddle::middle:
      return 0.5f;
    case UIPromptmiddle::bottom:
      return 0.0f;
  }
  return std::nullopt;
}

// Promptobj ---------------------------------------------------------------------------------

void Promptobj::OnStart() {
  if (!PromText) {
    PromText = ComponentOnChild<engine::RichTextLabel>(*this, "Anim/PromText");
  }
  if (!PromImage) {
    PromImage = ComponentOnChild<engine::UiImage>(*this, "Anim");
  }
  if (!PromAnim) {
    PromAnim = ComponentOnChild<engine::Animator>(*this, "Anim");
  }
}

void Promptobj::PromtextStr(const std::string& Str, const engine::SpritePtr& img,
                            const std::optional<std::string>& AnimatorTag) {
  // The text may be set before the engine has started the prompt, so the parts are looked up here
  // too; filled fields are skipped on a repeat. The call is virtual: on a PromptTextobj it
  // searches "Text" instead of "Anim/PromText".
  OnStart();
  if (PromText) {
    PromText->SetText(Str);
  }
  if (img && PromImage) {
    PromImage->sprite = img;
    // Has to follow the sprite change, because the size is taken from the picture now set.
    PromImage->SetNativeSize();
  }
  if (AnimatorTag && PromAnim) {
    PromAnim->SetTrigger(*AnimatorTag);
  }
}

// PromptTextobj -----------------------------------------------------------------------------

void PromptTextobj::OnStart() {
  if (!PromText) {
    PromText = ComponentOnChild<engine::RichTextLabel>(*this, "Text");
    localAnim = GetComponent<engine::Animator>();
  }
}

void PromptTextobj::ChildPromtextStr(const std::string& str, engine::Color color, int TextSize) {
  OnStart();
  if (PromText) {
    PromText->SetColor(color);
    PromText->SetText(str);
    PromText->SetFontSize(static_cast<float>(TextSize));
  }
  if (localAnim) {
    localAnim->Play(kPopState);
  }
}

// PromptImageTextobj ------------------------------------------------------------------------

void PromptImageTextobj::Awake() {
  BasePanel::Awake();
  FindParts();
}

void PromptImageTextobj::FindParts() {
  // Comes before the GetControl calls, which search the registered controls. It runs again on
  // every PromtextStr, so OnCreate must tolerate being repeated.
  OnCreate();
  if (!PromImage) {
    PromImage = GetControl<engine::UiImage>("PromImage");
  }
  if (!BgImage) {
    BgImage = GetControl<engine::UiImage>("BgImage");
  }
  if (!PromText) {
    PromText = GetControl<engine::RichTextLabel>("PromText");
  }
  // The animator sits on the background, so this has to come after the BgImage lookup.
  if (!localAnim && BgImage) {
    localAnim = BgImage->GetComponent<engine::Animator>();
  }
}

void PromptImageTextobj::PromtextStr(const std::string& Str, const engine::SpritePtr& img,
                                     const std::optional<std::string>& AnimatorTag) {
  FindParts();
  if (PromText) {
    PromText->SetText(Str);
  }
  if (img && PromImage) {
    PromImage->sprite = img;
  }
  // Triggers go to the background's animator here, not to the inherited PromAnim.
  if (AnimatorTag && localAnim) {
    localAnim->SetTrigger(*AnimatorTag);
  }
}

// UIPrompt ----------------------------------------------------------------------------------

UIPrompt* UIPrompt::GetInstence() {
  engine::Ref<UIPrompt>& instence = Instence();
  // An empty slot means the first call or a manager since destroyed; both show the panel anew. If
  // that fails the slot stays empty and the next call tries again.
  if (!instence) {
    instence = UIManager::GetInstance()->ShowPanel<UIPrompt>("UIPrompt", E_UI_Layer::Null);
  }
  return instence.Get();
}

PromptTextobj* UIPrompt::QueueText(const std::string& text, float height) {
  // A run without the prompt resources (a battle built in a test) has nobody to tell.
  if (!Instence() && ResMgr::GetInstance()->Load<engine::GameObject>("UIPrompt") == nullptr) {
    return nullptr;
  }
  UIPrompt* manager = GetInstence();
  if (manager == nullptr) {
    return nullptr;
  }
  PromptTextobj* prompt = manager->YieldInsUIPrompt<PromptTextobj>(
      "PromptText", {0, height}, CanvasType::Screen, UIPromptCenter::Center, UIPromptmiddle::middle);
  if (prompt == nullptr) {
    return nullptr;
  }
  prompt->ChildPromtextStr(text, engine::Color{1.0f, 0.9f, 0.68f, 1}, kTextSize);
  // Setting this after queueing is in time, since it is read only when the prompt is let out. The
  // text is gone 1.2 + 0.3 = 1.5 seconds after it shows, well before its object is destroyed at 5.
  prompt->FadeAfter = kQueuedTextShown;
  return prompt;
}

void UIPrompt::Awake() {
  BasePanel::Awake();
  FindCanvases();
}

void UIPrompt::FindCanvases() {
  ScreenCanvas = transform()->Find("ScreenCanvas");
  WorldCanvas = transform()->Find("WorldCanvas");
  if (WorldCanvas) {
    if (auto* canvas = WorldCanvas->GetComponent<engine::Canvas>()) {
      canvas->SetWorldCamera(engine::Camera::main());
    }
  }
  // The first queued prompt waits out a full DropTime from here. Place can also bring control
  // here, which restarts that wait.
  YieldTime = static_cast<float>(engine::Time::time());
  engine::DontDestroyOnLoad(gameObject());
}

void UIPrompt::FixedUpdate() {
  const auto now = static_cast<float>(engine::Time::time());
  // The comparison is strict: with YieldTime at 10, a prompt still waits at 10.5 and goes at the
  // first step after it. An empty queue leaves YieldTime alone, so a prompt queued after a long
  // quiet shows at the next fixed step.
  if (PromptQueue.empty() || now - YieldTime <= DropTime) {
    return;
  }
  YieldTime = now;
  // A prompt destroyed while it waited gives its turn to the next one.
  while (!PromptQueue.empty()) {
    // Copied, not bound by reference, because pop_front destroys the element.
    engine::Ref<Promptobj> next = PromptQueue.front();
    PromptQueue.pop_front();
    if (next) {
      next->gameObject()->SetActive(true);
      // The lifetime is counted from release, so time spent waiting in the queue costs a prompt
      // nothing.
      engine::Destroy(next->gameObject(), kQueuedLifetime);
      if (next->FadeAfter >= 0) {
        FadeOut(*next);
      }
      return;
    }
  }
}

void UIPrompt::FadeOut(Promptobj& prompt) {
  auto* group = prompt.GetComponent<engine::CanvasGroup>();
  if (group == nullptr) {
    group = prompt.gameObject()->AddComponent<engine::CanvasGroup>();
  }
  // A fading prompt would otherwise keep catching taps meant for what lies beneath it.
  group->blocksRaycasts = false;
  // The tween's callbacks hold this reference and test it, since the group can be destroyed while
  // the fade is waiting or running.
  const engine::Ref<engine::CanvasGroup> held(group);
  auto fade = engine::tween::FromTo([held] { return held ? held->alpha : 0.0f; },
                                    [held](float value) {
                                      if (held) {
                                        held->alpha = value;
                                      }
                                    },
                                    1.0f, 0.0f, kQueuedTextFade);
  fade->SetDelay(prompt.FadeAfter);
  fade->SetLink(group);
}

// The copy comes back active, with no final position and no lifetime; the caller must pass it to
// PlaceNow or Enqueue, or destroy it. Both failures return before anything is instantiated, so
// they leave no stray object.
engine::GameObject* UIPrompt::Place(const std::string& LoadUIName, CanvasType type, UIPromptCenter Center,
                                    UIPromptmiddle Middle) {
  if (!ScreenCanvas) {
    FindCanvases();
  }
  const std::string path = std::string(kTemplateFolder) + LoadUIName;
  const engine::TemplatePtr prototype = ResMgr::GetInstance()->Load<engine::GameObject>(path);
  if (!prototype) {
    engine::Log::Error("UIPrompt: no prompt template \"" + path + "\"");
    return nullptr;
  }
  engine::Transform* parent = type == CanvasType::World ? WorldCanvas.Get() : ScreenCanvas.Get();
  if (parent == nullptr) {
    engine::Log::Error(std::string(R"(UIPrompt: the panel "UIPrompt" has no child ")") +
                       (type == CanvasType::World ? "WorldCanvas" : "ScreenCanvas") + "\" for \"" + path +
                       "\"");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prototype);
  copy->transform()->SetParent(parent, true);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform())) {
    if (const std::optional<float> x = HorizontalAnchor(Center)) {
      // Both ends get the same x while y is kept, and the vertical step then keeps this x: Right
      // with tap ends with both anchors at (1, 1). A template without a RectTransform skips
      // anchoring.
      rect->SetAnchorMin({*x, rect->GetAnchorMin().y});
      rect->SetAnchorMax({*x, rect->GetAnchorMax().y});
    }
    if (const std::optional<float> y = VerticalAnchor(Middle)) {
      rect->SetAnchorMin({rect->GetAnchorMin().x, *y});
      rect->SetAnchorMax({rect->GetAnchorMax().x, *y});
    }
  }
  return copy;
}

// `InsPos` is always local here, whereas Enqueue takes a nonzero one as a world position, so the
// same values can land in different places.
void UIPrompt::PlaceNow(engine::GameObject* copy, engine::Vector2 InsPos, float Time) {
  engine::Transform* placed = copy->transform();
  placed->SetLocalScale(placed->GetLossyScale());
  placed->SetLocalEulerAngles({0, 0, 0});
  placed->SetLocalPosition({InsPos.x, InsPos.y, 0});
  engine::Destroy(copy, Time);
}

void UIPrompt::Enqueue(engine::GameObject* copy, engine::Vector2 InsPos, Promptobj* prompt) {
  engine::Transform* placed = copy->transform();
  // Compares the squared length, so anything within 0.00001 of the origin counts as (0, 0); {0,
  // 0.001} already takes the world branch.
  if (InsPos.x * InsPos.x + InsPos.y * InsPos.y < 1e-10f) {
    placed->SetLocalPosition({0, 0, 0});
  } else {
    placed->SetPosition({InsPos.x, InsPos.y, 0});
  }
  placed->SetLocalScale({1, 1, 1});
  placed->SetLocalEulerAngles({0, 0, 0});
  // No destruction is scheduled here: the copy stays hidden until FixedUpdate lets it out.
  copy->SetActive(false);
  PromptQueue.emplace_back(prompt);
}

// UIPromptOne -------------------------------------------------------------------------------

void UIPromptOne::Awake() {
  m_UIPrompt = UIPrompt::GetInstence();
  // The callback may run after this component is gone, so it captures a reference it can test
  // instead of the bare pointer.
  const engine::Ref<UIPromptOne> self(this);
  UIManager::GetInstance()->ShowPanel<UIPrompt>("UIPrompt", E_UI_Layer::Null, [self](UIPrompt* prompt) {
    if (self) {
      self->m_UIPrompt = prompt;
    }
    engine::Log::Info("执行了？");
  });
}

}  // namespace torchfall
