// Every component the program registers, instantiated with every listed field set away from its
// default: the copy must equal the template field by field, and every reference must point at
// the copy's own part, never back into the template.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/input/collider2d.h"
#include "engine/input/touch_selectable.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"
#include "game/core/ab_mgr.h"
#include "game/core/scene_load_manager.h"
#include "game/demo/engine_demo.h"
#include "game/demo/prompt_demo.h"
#include "game/demo/services_demo.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/views/enemy_base_ui.h"
#include "game/nodes/views/item_base_ui.h"
#include "game/nodes/views/weapon_node_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/save/run_store.h"
#include "game/tables/binary_data_awake.h"
#include "game/timing/time_drop_round_mgr.h"
#include "game/triggers/interface_mgr.h"
#include "game/ui/base_panel.h"
#include "game/ui/effects/ui_effect_base.h"
#include "game/ui/event_trigger_ex.h"
#include "game/ui/hud/battle_ui.h"
#include "game/ui/hud/board_fit.h"
#include "game/ui/hud/hp_slider.h"
#include "game/ui/hud/ui_damage_manager.h"
#include "game/ui/info/line_panels.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/prompt/layout_widgets.h"
#include "game/ui/prompt/ui_prompt.h"
#include "game/ui/scene_load_view.h"
#include "game/ui/views/back_key.h"
#include "game/ui/views/popup_views.h"
#include "game/ui/views/start_view.h"

using namespace torchfall;

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ---- A value away from the default, for every type a field may have ----

template <class T>
struct IsVector : std::false_type {};
// Changed picks its branch by type at compile time, and std::is_same_v cannot ask for a vector of
// whatever element, so this partial specialisation answers that.
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
// The length is a template parameter as well, so arrays of different sizes all match.
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Steps a quarter down from values above 0.5 up to 1, and a quarter up otherwise, so a value
// between 0 and 1 changes yet stays in that range: 0 gives 0.25, 0.5 gives 0.75 and 1 gives 0.75.
// A setter that clamps to 0 to 1 therefore cannot undo the change.
float Away(float v) { return v > 0.5f && v <= 1 ? v - 0.25f : v + 0.25f; }

// Returns a value of the same type that differs from v, with the branch chosen at compile time.
// The order matters for bool: it also counts as integral, and there true + 3 would turn back into
// true. Arrays and vectors call this function again for their items, so an item type needs a
// branch of its own.
template <class V>
V Changed(const V& v) {
  if constexpr (std::is_same_v<V, bool>) {
    return !v;
  } else if constexpr (std::is_enum_v<V>) {
    // Works on the underlying number: 0 becomes 1 and anything else becomes 0, so the result
    // differs without knowing the names of the values.
    return static_cast<V>(static_cast<std::underlying_type_t<V>>(v) == 0 ? 1 : 0);
  } else if constexpr (std::is_integral_v<V>) {
    return v + 3;
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<V>(Away(static_cast<float>(v)));
  } else if constexpr (std::is_same_v<V, std::string>) {
    // The added character is not ASCII, so the copy is also tried with text of more than one byte
    // per character.
    return v + "改";
  } else if constexpr (std::is_same_v<V, Vector2>) {
    return {v.x + 0.5f, v.y - 0.5f};
  } else if constexpr (std::is_same_v<V, Vector3>) {
    return {v.x + 0.5f, v.y - 0.5f, v.z + 1};
  } else if constexpr (std::is_same_v<V, Color>) {
    return {Away(v.r), Away(v.g), Away(v.b), Away(v.a)};
  } else if constexpr (std::is_same_v<V, engine::RectF>) {
    return {v.x + 1, v.y + 2, v.w + 3, v.h + 4};
  } else if constexpr (std::is_same_v<V, engine::RectOffset> || std::is_same_v<V, engine::SliceBorder>) {
    // Each side moves by a different step, so when the sides start out equal, a copy that swaps
    // two of them does not compare equal.
    return {v.left + 1, v.right + 2, v.top + 3, v.bottom + 4};
  } else if constexpr (std::is_same_v<V, engine::TextAlignment>) {
    // Changing one half is enough to make the alignment differ. Right needs its own case, because
    // setting Right again would change nothing.
    return {v.horizontal == engine::HorizontalAlignment::Right ? engine::HorizontalAlignment::Left
                                                               : engine::HorizontalAlignment::Right,
            v.vertical};
  } else if constexpr (std::is_same_v<V, engine::SpritePtr>) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "changed";
    return sprite;
  } else if constexpr (std::is_same_v<V, engine::ClipPtr>) {
    return std::make_shared<engine::AudioClip>("changed", 1.0f);
  } else if constexpr (std::is_same_v<V, std::shared_ptr<engine::Material>>) {
    // A shared pointer compares by address, so the copy has to hold this very material to count as
    // equal; a duplicate with the same content would fail.
    return engine::Material::Make();
  } else if constexpr (std::is_same_v<V, std::shared_ptr<const engine::AnimatorController>>) {
    std::string error;
    // A controller with a single empty state that is also the default. If the text is refused, the
    // check below prints the reason from `error`.
    auto controller =
        engine::AnimatorController::FromJson(R"({"default": "Idle", "states": {"Idle": {}}})", "test", error);
    EXPECT_TRUE(controller) << error;
    return controller;
  } else if constexpr (IsArray<V>::value) {
    V out = v;
    for (auto& item : out) {
      item = Changed(item);
    }
    return out;
  } else if constexpr (IsVector<V>::value) {
    V out = v;
    // An empty default list has no item to change, so one is added. It is changed as well, so a
    // copy that keeps the length but resets the item is noticed.
    out.push_back(Changed(typename V::value_type{}));
    return out;
  } else {
    // The condition depends on V, so it fails only when a field really reaches this branch. A
    // field of a new type then stops the build instead of going unchecked.
    static_assert(sizeof(V) == 0, "give this field type a changed value");
  }
}

// An effect with one setting, standing for every kind a panel may list.
class ProbeEffect : public UIEffectBase {
 public:
  // Read back through Describe to see whether the element's content survived the copy.
  int setting = 0;
  // Keeps the panel it is given; this is the reference that has to lead to the copied panel after
  // instantiation.
  void OnAwake(BasePanel* panel) override { basePanel = panel; }
  [[nodiscard]] std::unique_ptr<UIEffectBase> Clone() const override {
    // The copy constructor carries the setting along. Where basePanel leads in the finished copy
    // is checked by Comparer, not here.
    return std::make_unique<ProbeEffect>(*this);
  }
};

// A new element for an owned list, holding a reference into the template at `owner`.
template <class E, class C>
std::unique_ptr<E> MakeElement(C& owner, int setting) {
  if constexpr (std::is_same_v<E, UIEffectBase>) {
    auto effect = std::make_unique<ProbeEffect>();
    effect->setting = setting;
    // The owner is the template's component, so a copy that takes the reference over unchanged
    // would still lead back to the template.
    effect->OnAwake(&owner);
    return effect;
  } else {
    static_assert(sizeof(E) == 0, "give this owned element type a probe");
  }
}

// The element's setting and the part its reference points at, to compare a copy with.
template <class E>
std::pair<int, const void*> Describe(const E& element) {
  if constexpr (std::is_same_v<E, UIEffectBase>) {
    const auto* probe = dynamic_cast<const ProbeEffect*>(&element);
    // The cast gives null if the element is of another kind. The -1 then matches neither 7 nor 11,
    // the settings Changer uses, so the comparison fails without reading through a null pointer.
    return probe != nullptr ? std::pair<int, const void*>{probe->setting, probe->basePanel.Get()}
                            : std::pair<int, const void*>{-1, nullptr};
  } else {
    static_assert(sizeof(E) == 0, "give this owned element type a probe");
  }
}

// A list of owned or shared pointers to objects of an abstract kind (effects): a copy must own
// copies of them, so the list is recognised by its type, whatever field kind lists it. Lists of
// shared resources (sprites, clips) are plain values and compared as such.
template <class V>
struct PointerList : std::false_type {};
// A unique_ptr cannot be copied, so such a list can only be duplicated by making new elements,
// whatever their type.
template <class E>
struct PointerList<std::vector<std::unique_ptr<E>>> : std::true_type {
  using Element = E;
};
// With shared_ptr the element type decides. Sprite is concrete, so a list of sprites falls back to
// the false case above and is compared as a plain value.
template <class E>
requires std::is_abstract_v<E>
struct PointerList<std::vector<std::shared_ptr<E>>> : std::true_type {
  using Element = E;
};

// A reference target of type U in the template: a concrete part for an abstract kind.
template <class U>
U* MakeTarget(GameObject& holder) {
  if constexpr (std::is_same_v<U, GameObject>) {
    return &holder;
  } else if constexpr (std::is_same_v<U, engine::Graphic>) {
    // Graphic is only the kind the field asks for, so a UiImage is added as one concrete graphic.
    // PartOf later finds it again through the base type.
    return holder.AddComponent<engine::UiImage>();
  } else if constexpr (std::is_base_of_v<engine::Transform, U>) {
    // An object has one transform, so the wanted kind takes the place of the present one instead
    // of being added beside it.
    return holder.ReplaceTransform<U>();
  } else {
    return holder.AddComponent<U>();
  }
}

// The other half of MakeTarget: finds on a copied child the part that MakeTarget put on the
// template's child. Both must treat U alike, or the comparison would look at the wrong part.
template <class U>
U* PartOf(GameObject& object) {
  if constexpr (std::is_same_v<U, GameObject>) {
    return &object;
  } else {
    return object.GetComponent<U>();
  }
}

// Searches the direct children only, which is where Changer makes its targets, and returns the
// first match or null.
GameObject* ChildNamed(const GameObject& root, const std::string& name) {
  for (const auto& child : root.Children()) {
    if (child->GetName() == name) {
      return child.get();
    }
  }
  return nullptr;
}

// Sets every listed field of `original` away from the default (references at parts of the
// template made for them).
template <class T>
struct Changer {
  T& original;
  // The targets are made as children of this object, so they are copied together with the
  // component that refers to them.
  GameObject& root;
  // An untouched T, used only to prove that a field has really left its default.
  const T& fresh;
  template <class F>
  void operator()(const F& field) {
    using V = typename F::Value;
    // A field can belong to a base class of T, so the object is passed to Get and Set as the class
    // that owns the field.
    auto& self = static_cast<typename F::Owner&>(original);
    if constexpr (engine::IsRef<V>::value) {
      using U = typename engine::IsRef<V>::Target;
      // Each reference field gets its own child, named after its key. Comparer finds the
      // counterpart by the same name, so the prefix must be the same in both places.
      GameObject* holder = root.CreateTemplateChild("Target_" + std::string(field.key));
      field.Set(self, V(MakeTarget<U>(*holder)));
    } else if constexpr (PointerList<V>::value) {
      // Two elements, each pointing back at the template's component.
      using E = typename PointerList<V>::Element;
      V elements;
      // Two elements with different settings, 7 and 11, show a copy that repeats one element or
      // swaps their order.
      elements.push_back(MakeElement<E>(self, 7));
      elements.push_back(MakeElement<E>(self, 11));
      field.Set(self, std::move(elements));
    } else {
      field.Set(self, Changed<V>(field.Get(self)));
      // Catches a setter that ignores or clamps the new value. Without this, a field the copy lost
      // would equal the default on both sides and pass the comparison unnoticed.
      EXPECT_FALSE(field.Get(self) == field.Get(static_cast<const typename F::Owner&>(fresh)))
          << T::kTypeName << "." << field.key << " stayed at its default";
    }
  }
};

template <class T>
struct Comparer {
  const T& original;
  const T& copy;
  // Root of the instantiated tree, where the copied target children are looked up by name.
  GameObject& copy_root;
  template <class F>
  void operator()(const F& field) {
    using V = typename F::Value;
    const auto& from = static_cast<const typename F::Owner&>(original);
    const auto& to = static_cast<const typename F::Owner&>(copy);
    const std::string where = std::string(T::kTypeName) + "." + std::string(field.key);
    if constexpr (engine::IsRef<V>::value) {
      using U = typename engine::IsRef<V>::Target;
      GameObject* counterpart = ChildNamed(copy_root, "Target_" + std::string(field.key));
      // A failed ASSERT returns from this call only, so the visit still goes on to the next field.
      ASSERT_NE(counterpart, nullptr) << where;
      // Being different from the template is not enough, as null or a stray object would pass that
      // too. The second check asks for exactly the matching part on the copied child.
      EXPECT_NE(field.Get(to).Get(), field.Get(from).Get()) << where << " points into the template";
      EXPECT_EQ(field.Get(to).Get(), PartOf<U>(*counterpart)) << where << " misses the copy's part";
    } else if constexpr (PointerList<V>::value) {
      const V& originals = field.Get(from);
      const V& copies = field.Get(to);
      // The loop below uses one index for both lists, so their sizes must agree before it starts.
      ASSERT_EQ(copies.size(), originals.size()) << where << " lost elements in the copy";
      for (std::size_t i = 0; i < copies.size(); ++i) {
        const std::string item = where + "[" + std::to_string(i) + "]";
        ASSERT_NE(copies[i], nullptr) << item << " is empty in the copy";
        EXPECT_NE(copies[i].get(), originals[i].get()) << item << " is shared with the template";
        const auto& original_element = *originals[i];
        const auto& copy_element = *copies[i];
        // For a polymorphic object typeid gives the real class behind the reference, so an element
        // rebuilt as another kind of effect is caught.
        EXPECT_EQ(typeid(copy_element), typeid(original_element)) << item << " changed its kind";
        const auto [original_setting, original_target] = Describe(original_element);
        const auto [copy_setting, copy_target] = Describe(copy_element);
        EXPECT_EQ(copy_setting, original_setting) << item << " differs from the template";
        // Tests the setup itself: the template's element must still lead to the template's
        // component. If it did not, the next check would say little about the copy.
        EXPECT_EQ(original_target, static_cast<const void*>(&from)) << item << " fixture";
        EXPECT_EQ(copy_target, static_cast<const void*>(&to)) << item << " points into the template";
      }
    } else {
      EXPECT_TRUE(field.Get(to) == field.Get(from)) << where << " differs from the template";
    }
  }
};

// Builds a template holding one T with every field changed, instantiates it and compares.
template <class T>
void CheckCopy() {
  // Adds the component's name to each failure reported below, since the test runs this function
  // for many types.
  SCOPED_TRACE(std::string(T::kTypeName));
  std::unique_ptr<GameObject> root = GameObject::CreateTemplate("Root");
  // An inactive root: the copy wakes no hooks, so it is compared as it was made.
  root->SetActive(false);
  T* original = nullptr;
  if constexpr (std::is_base_of_v<engine::Transform, T>) {
    original = root->ReplaceTransform<T>();
  } else {
    original = root->AddComponent<T>();
  }
  // Set here and checked by hand on the copy further down, because Comparer looks only at the
  // listed fields.
  original->SetEnabled(false);
  // Belongs to no object and is only read, so T must be constructible without one.
  const T defaults{};
  Changer<T> changer{*original, *root, defaults};
  // Calls the changer once for each listed field. All changes have to be made before the
  // instantiation, or the copy would not contain them.
  T::VisitFields(changer);
  // The check sees only what a field list names, so a member that copies need but the list
  // could leave out is named here too.
  if constexpr (std::is_base_of_v<BasePanel, T>) {
    // Changer puts two effects into the list when it visits the field, so an empty list here means
    // that the visit never reached it.
    EXPECT_FALSE(original->UIEffect.empty())
        << "UIEffect is not in the field list: copies would lose the effects";
  }

  // Component and target children are copied as one tree, which is why each reference has a part
  // of the copy it can lead to.
  GameObject* copy_root = engine::Instantiate(*root);
  ASSERT_NE(copy_root, nullptr);
  const T* copy = copy_root->GetComponent<T>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_FALSE(copy->GetEnabled()) << "the enabled flag is copied too";
  Comparer<T> comparer{*original, *copy, *copy_root};
  // Walks the same field list a second time, so each field is compared under the key it was
  // changed under.
  T::VisitFields(comparer);
  // The template is freed by its unique_ptr, but the copy is held here only as a raw pointer. It
  // is removed now, before the template goes and the next component has its turn.
  engine::DestroyImmediate(copy_root);
}

// Holds nothing but a list of types. An empty value of it can be passed to a function, which then
// deduces the whole list from the argument.
template <class... T>
struct Types {};

using EveryComponent = Types<
    engine::Transform, engine::AudioSource, engine::Camera, engine::SpriteRenderer, engine::LineRenderer,
    engine::ParticleSystem, engine::Light2D, engine::Animator, engine::TextMesh, engine::RichTextLabel,
    engine::RectTransform, engine::Canvas, engine::CanvasGroup, engine::UiImage, engine::RectMask2D,
    engine::LayoutElement, engine::HorizontalLayoutGroup, engine::VerticalLayoutGroup,
    engine::ContentSizeFitter, engine::Button, engine::Toggle, engine::Slider, engine::InputField,
    engine::ScrollRect, engine::EventTrigger, engine::EventSystem, engine::BoxCollider2D,
    engine::CircleCollider2D, engine::TouchSelectable, torchfall::BasePanel, torchfall::SceneLoadView,
    torchfall::SceneLoadManager, torchfall::SceneloadStartLoad, torchfall::Abload, torchfall::BinaryDataAwake,
    torchfall::FloatingTitle, torchfall::EngineDemo, torchfall::DemoControlsPanel, torchfall::StartView,
    torchfall::SettingView, torchfall::TIpsView, torchfall::PauseViewUI, torchfall::GameOverUI,
    torchfall::WeaponChangeUI, torchfall::QuitAskView, torchfall::NewRunAskView, torchfall::RunSaver,
    torchfall::BackKeyViews, torchfall::InterfaceMgr, torchfall::SoldierAi, torchfall::WeaponAi,
    torchfall::WeaponBase, torchfall::PropAi, torchfall::PropBase, torchfall::EnemyBaseUi,
    torchfall::WeaponBaseUi, torchfall::PropBaseUi, torchfall::WeaponNodeAi, torchfall::GameMgr,
    torchfall::BattleMgr, torchfall::MapManager, torchfall::EnemyManager, torchfall::TweenQueueMgr,
    torchfall::DropObjMgr, torchfall::LevelMgr, torchfall::FireManager, torchfall::RetEntryParent,
    torchfall::NodeText, torchfall::NodeImageText, torchfall::NodeTextTwo, torchfall::NodeEntry,
    torchfall::TimeDropRoundMgr, torchfall::TimeQueueDemo, torchfall::EventTreeDemo, torchfall::BattleUI,
    torchfall::BattleDownUI, torchfall::BoardFit, torchfall::AttributeUi, torchfall::HpSliderBase,
    torchfall::PlayerHpSlider, torchfall::HpSlider, torchfall::UIDamageManager, torchfall::UIPrompt,
    torchfall::Promptobj, torchfall::PromptTextobj, torchfall::PromptImageTextobj, torchfall::UIPromptOne,
    torchfall::NodeAddChildBase, torchfall::UIProCutText, torchfall::UIProGridGroup, torchfall::UIProObjView,
    torchfall::UIProObjViewNode, torchfall::UIProScrollRect, torchfall::UpDataAutoSize, torchfall::PromptDemo,
    torchfall::ScrollRectEventAdd, torchfall::AudioManager, torchfall::AudioBGMPlayer, torchfall::AudioPlay>;

// Gets from a name known only at run time to a type known at compile time, by comparing the name
// with each kTypeName in turn and running CheckCopy on a match. The result tells only that a check
// ran, not that it passed; failures are reported inside CheckCopy.
template <class... T>
bool CheckByName(const std::string& name, Types<T...> /*types*/) {
  bool found = false;
  ((name == T::kTypeName ? (CheckCopy<T>(), found = true) : false), ...);
  return found;
}

class ComponentCopiesTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared and destroyed in reverse, so the installation
  // is there before the world and outlives it. Swapping these two lines would change that.
  const app::GameInstallation game_;
  engine::World world_;
};

// Goes by the names in the registry and not by EveryComponent, so a newly registered component
// fails the test until it is added to the list. A listed type that is not registered is passed
// over.
TEST_F(ComponentCopiesTest, EveryRegisteredComponentCopiesEveryFieldAndItsOwnReferences) {
  const std::vector<std::string> names = engine::ComponentRegistry::Current().TypeNames();
  // With no names the loop would check nothing and the test would still pass.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    EXPECT_TRUE(CheckByName(name, EveryComponent{}))
        << "\"" << name << "\" is registered but not checked here: add it to EveryComponent";
  }
}

}  // namespace
