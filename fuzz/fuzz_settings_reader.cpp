// Feeds arbitrary bytes to the MS-NRBF settings reader. It must refuse with a reason, never
// crash; what it accepts holds volumes from 0 to 1, and writes back into a stream that reads
// as the same values.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/tables/audio_setting.h"
#include "game/tables/settings_codec.h"

using namespace torchfall;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  std::string error;
  const auto setting = SettingsFromNrbf<AudioSetting>(bytes, &error);
  if (!setting) {
    if (error.empty()) {
      std::abort();  // every refusal names its reason
    }
    return 0;
  }
  for (const float volume : {setting->GloBalAudio, setting->BGMAudio, setting->EffectAudio}) {
    if (!(volume >= 0.0f && volume <= 1.0f)) {
      std::abort();  // not a number, or outside 0 to 1
    }
  }
  const auto again = SettingsFromNrbf<AudioSetting>(SettingsToNrbf(*setting), &error);
  if (!again ||
      std::bit_cast<std::uint32_t>(again->GloBalAudio) !=
          std::bit_cast<std::uint32_t>(setting->GloBalAudio) ||
      std::bit_cast<std::uint32_t>(again->BGMAudio) != std::bit_cast<std::uint32_t>(setting->BGMAudio) ||
      std::bit_cast<std::uint32_t>(again->EffectAudio) !=
          std::bit_cast<std::uint32_t>(setting->EffectAudio)) {
    std::abort();
  }
  return 0;
}
