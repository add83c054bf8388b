#pragma once
// The three transition effects a panel's resource may list: a move, a scale and a fade. Each
// only chooses the arguments of its ExcessiveEx builder, once for the show sequence and once
// for the hide sequence. The fields are the keys of the effect's asset (ui_effect_asset.h);
// basePanel and isRect are set by OnAwake and only record the panel it last worked on. The times
// are at the normal animation speed: a transition is animation, so the player's speed scales
// them as the panel builds its sequences (half at 2x, none at the instant speed).

#include <memory>
#include <string_view>

#include "engine/core/enum_range.h"
#include "engine/core/math.h"
#include "engine/scene/fields.h"
#include "game/ui/effects/ui_effect_base.h"

namespace torchfall {

class MoveExEffect final : public UIEffectBase {
 public:
  static constexpr std::string_view kTypeName = "MoveExEffect";

  enum class MoveType {
    基于原点加减 = 0,  // offsets from the panel's base position
    基于数值 = 1,      // absolute positions
  };

  float YieldTime = 0;
  bool IsJoin = true;
  MoveType l_MoveType = MoveType::基于原点加减;
  engine::Vector3 ShowStartPos{};
  engine::Vector3 ShowEndPos{};
  float ShowTime = 0;
  engine::Vector3 HideStartPos{};
  engine::Vector3 HideEndPos{};
  float HideTime = 0;
  bool isRect = false;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("YieldTime", &MoveExEffect::YieldTime));
    v(engine::Field("IsJoin", &MoveExEffect::IsJoin));
    v(engine::Field("l_MoveType", &MoveExEffect::l_MoveType));
    v(engine::Field("ShowStartPos", &MoveExEffect::ShowStartPos));
    v(engine::Field("ShowEndPos", &MoveExEffect::ShowEndPos));
    v(engine::Field("ShowTime", &MoveExEffect::ShowTime));
    v(engine::Field("HideStartPos", &MoveExEffect::HideStartPos));
    v(engine::Field("HideEndPos", &MoveExEffect::HideEndPos));
    v(engine::Field("HideTime", &MoveExEffect::HideTime));
  }

  // A panel with a layout rectangle moves in its local coordinates (offset by its world
  // position when the positions are offsets); one without moves in world coordinates.
  void OnAwake(BasePanel* localPanel) override;
  [[nodiscard]] std::unique_ptr<UIEffectBase> Clone() const override {
    return std::make_unique<MoveExEffect>(*this);
  }
};
ENGINE_ENUM_RANGE(MoveExEffect::MoveType, 基于原点加减, 基于数值)

class ScaleExEffect final : public UIEffectBase {
 public:
  static constexpr std::string_view kTypeName = "ScaleExEffect";

  float YieldTime = 0;
  bool IsJoin = true;
  engine::Vector3 ShowStartSize{};
  engine::Vector3 ShowEndSize{};
  float ShowTime = 0;
  engine::Vector3 HideStartSize{};
  engine::Vector3 HideEndSize{};
  float HideTime = 0;
  bool isRect = false;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("YieldTime", &ScaleExEffect::YieldTime));
    v(engine::Field("IsJoin", &ScaleExEffect::IsJoin));
    v(engine::Field("ShowStartSize", &ScaleExEffect::ShowStartSize));
    v(engine::Field("ShowEndSize", &ScaleExEffect::ShowEndSize));
    v(engine::Field("ShowTime", &ScaleExEffect::ShowTime));
    v(engine::Field("HideStartSize", &ScaleExEffect::HideStartSize));
    v(engine::Field("HideEndSize", &ScaleExEffect::HideEndSize));
    v(engine::Field("HideTime", &ScaleExEffect::HideTime));
  }

  void OnAwake(BasePanel* localPanel) override;
  [[nodiscard]] std::unique_ptr<UIEffectBase> Clone() const override {
    return std::make_unique<ScaleExEffect>(*this);
  }
};

// Values are factors of each graphic's own alpha: 1 keeps it, 0 makes it transparent.
class TransparencyEffect final : public UIEffectBase {
 public:
  static constexpr std::string_view kTypeName = "TransparencyEffect";

  float YieldTime = 0;
  bool IsJoin = true;
  float Showvalue = 0;
  float ShowEndvalue = 0;
  float ShowTime = 0;
  float HideStartValue = 0;
  float HideEndvalue = 0;
  float HideTime = 0;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("YieldTime", &TransparencyEffect::YieldTime));
    v(engine::Field("IsJoin", &TransparencyEffect::IsJoin));
    v(engine::Field("Showvalue", &TransparencyEffect::Showvalue));
    v(engine::Field("ShowEndvalue", &TransparencyEffect::ShowEndvalue));
    v(engine::Field("ShowTime", &TransparencyEffect::ShowTime));
    v(engine::Field("HideStartValue", &TransparencyEffect::HideStartValue));
    v(engine::Field("HideEndvalue", &TransparencyEffect::HideEndvalue));
    v(engine::Field("HideTime", &TransparencyEffect::HideTime));
  }

  void OnAwake(BasePanel* localPanel) override;
  [[nodiscard]] std::unique_ptr<UIEffectBase> Clone() const override {
    return std::make_unique<TransparencyEffect>(*this);
  }
};

}  // namespace torchfall
