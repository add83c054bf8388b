#pragma once
// The stored volumes, each from 0 to 1. Kept on the device through BinaryDataMgr's settings
// store (BinLoadTable / BinSaveTable).

#include <string_view>

#include "game/tables/visit_fields.h"

namespace torchfall {

struct AudioSetting {
  static constexpr std::string_view kName = "AudioSetting";
  // Every member is a volume; the reader keeps them in this range.
  static constexpr float kLowestValue = 0.0f;
  static constexpr float kHighestValue = 1.0f;

  float GloBalAudio = 1.0f;
  float BGMAudio = 1.0f;
  float EffectAudio = 1.0f;

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("GloBalAudio", s.GloBalAudio);
    v("BGMAudio", s.BGMAudio);
    v("EffectAudio", s.EffectAudio);
  }

  friend bool operator==(const AudioSetting&, const AudioSetting&) = default;
};

}  // namespace torchfall
