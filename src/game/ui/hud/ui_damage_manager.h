#pragma once
// Floating damage numbers. Each request spawns one number at a world position: it pops up and
// grows for 0.4 s, then falls and shrinks for 0.4 s, fading out over the first 0.75 s, and is
// back in the object pool 0.8 s after it appeared. Numbers are copies of the template text
// `UIObj`, taken from and returned to the pool, placed under `localIns`. Quick hits on one
// target each get their own number; none is merged into another.

#include <cstdint>
#include <map>
#include <random>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rich_text_label.h"
#include "game/core/singleton_mono.h"

namespace torchfall {

// A damage-number request.
class AddUIDamgaeData {
 public:
  AddUIDamgaeData() = default;
  AddUIDamgaeData(std::int32_t atkEnemyID, std::int32_t damage, engine::GameObject* Enemy,
                  engine::Color color, float textSize)
      : AtkEnemyID(atkEnemyID), Damage(damage), InsEnemy(Enemy), m_Color(color), m_TextSize(textSize) {}

  std::int32_t AtkEnemyID = 0;
  std::int32_t Damage = 0;
  engine::Ref<engine::GameObject> InsEnemy;
  // All zero means the default colour, kDamageDefaultColor.
  engine::Color m_Color = engine::Color::Clear();
  float m_TextSize = 0;

  // Adds the other request's damage into this one and returns this one.
  AddUIDamgaeData& operator+(const AddUIDamgaeData& other) {
    Damage += other.Damage;
    return *this;
  }
};

inline constexpr engine::Color kDamageDefaultColor{0, 0.2f, 1, 1};
inline constexpr float kDamageBaseSize = 0.012f;
inline constexpr float kDamageRiseSeconds = 0.4f;
inline constexpr float kDamageFallSeconds = 0.4f;
inline constexpr float kDamageFadeSeconds = 0.75f;

// Where a hit's number starts: AtkPos, or the world point under the pointer when AtkPos is
// zero, raised 5 towards the camera.
[[nodiscard]] engine::Vector3 DamageNumberPosition(engine::Vector3 AtkPos);

class UIDamageManager : public SingletonMono<UIDamageManager> {
  ENGINE_COMPONENT(UIDamageManager)

 public:
  UIDamageManager() = default;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("UIObj", &UIDamageManager::UIObj));
    v(engine::Field("localIns", &UIDamageManager::localIns));
  }

  // A live number, as a registry of numbers per hit object would keep it.
  struct UIDamageClass {
    engine::Ref<engine::RichTextLabel> Text;
    AddUIDamgaeData Data;
    engine::SequencePtr Sequence;
  };

  engine::Ref<engine::RichTextLabel> UIObj;
  engine::Ref<engine::Transform> localIns;
  // Numbers registered by hit object; nothing registers one, as every hit shows its own.
  std::map<std::int32_t, UIDamageClass> Ins;

  // One floating number for the request at world position InsPos. The text is the damage in
  // whole numbers, in the request's colour (the default blue when it is all zero).
  void AddUIObj(const AddUIDamgaeData& DamageValue, engine::Vector3 InsPos);
  // Stops and destroys every registered number and empties the registry.
  void OnDestroyText();

 protected:
  void Awake() override;

 private:
  // The numbers' scatter has a stream of its own, seeded from the game's seed: how the numbers
  // fly must not change which enemies the next level spawns.
  std::mt19937 scatter_;
};

}  // namespace torchfall
