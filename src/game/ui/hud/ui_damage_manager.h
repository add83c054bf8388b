#pragma once
// Floating damage numbers. Each request spawns one number at a world position, the middle of
// the hit node's picture, clear of the figures along the node's edges: it pops up a little and
// grows for 0.4 s, then drops and shrinks for 0.4 s, fading out over the first 0.75 s, and is
// back in the object pool 0.8 s after it appeared. A number reads as damage: warm white (the
// player's own losses red) with the template's dark outline. Numbers are copies of the template text
// `UIObj`, taken from and returned to the pool, placed under `localIns`. Quick hits on one
// target each get their own number; none is merged into another. The numbers of one exchange
// (the player's loss and the foe's, started in the same frame) keep apart for their whole
// flight: each drifts away from the other, and a number whose path would cross another's is
// moved aside before it starts, so "1" and "10" never read as "110".

#include <cstdint>
#include <map>
#include <random>
#include <vector>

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

inline constexpr engine::Color kDamageDefaultColor{1, 0.94f, 0.8f, 1};
inline constexpr float kDamageBaseSize = 0.012f;
// The rise: up this far (drawn from the range), sideways at most kDamageDrift either way; then
// down kDamageDrop below the start.
inline constexpr float kDamageRiseLeast = 0.15f;
inline constexpr float kDamageRiseMost = 0.35f;
inline constexpr float kDamageDrift = 0.1f;
inline constexpr float kDamageDrop = 0.8f;
inline constexpr float kDamageRiseSeconds = 0.4f;
inline constexpr float kDamageFallSeconds = 0.4f;
inline constexpr float kDamageFadeSeconds = 0.75f;

// The player's losses start this far left of the blow's point and the foe's this far right,
// so the two numbers of one exchange sit side by side, not one over the other.
inline constexpr float kDamageSideStep = 0.22f;
// The least room between two numbers of one exchange, in world units.
inline constexpr float kDamageExchangeGap = 0.06f;

// Where a hit's number starts: AtkPos, or the world point under the pointer when AtkPos is
// zero, moved `side` sideways and raised 5 towards the camera.
[[nodiscard]] engine::Vector3 DamageNumberPosition(engine::Vector3 AtkPos, float side = 0);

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
  // whole numbers, in the request's colour (the default warm white when it is all zero).
  void AddUIObj(const AddUIDamgaeData& DamageValue, engine::Vector3 InsPos);
  // Stops and destroys every registered number and empties the registry.
  void OnDestroyText();

 protected:
  void Awake() override;

 private:
  // The stretch of x a number of this frame sweeps over its whole flight, its width included.
  struct Lane {
    float left;
    float right;
  };
  // Where the number asked for at `x`, `half` wide on each side at its largest, starts and which
  // way it drifts (`dx`, its sign chosen here), so that it stays clear of this frame's others.
  float PlaceInExchange(float x, float half, float& dx);

  long exchange_frame_ = -1;
  std::vector<Lane> exchange_;
  // The numbers' scatter has a stream of its own, seeded from the game's seed: how the numbers
  // fly must not change which enemies the next level spawns.
  std::mt19937 scatter_;
};

}  // namespace torchfall
