/*
 * Marks a weapon's quality in two ways, as a row of pips and as a text colour. The colour is the
 * quality's own, lightened towards white only as far as its contrast with the panel background
 * needs, measured on linearised sRGB channels.
 */
#include "game/ui/info/quality_marks.h"

#include <algorithm>
#include <cmath>

#include "game/nodes/weapon_quality_ex.h"

namespace torchfall {
namespace {

constexpr int kPipSlots = 5;

float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance of an sRGB colour, as contrast ratios are reckoned.
float Luminance(engine::Color color) {
  return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float Contrast(engine::Color a, engine::Color b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  // Black against white gives 1.05 / 0.05 = 21, the highest ratio; equal luminances give 1.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color TowardsWhite(engine::Color color, float share) {
  return {color.r + (1 - color.r) * share, color.g + (1 - color.g) * share, color.b + (1 - color.b) * share,
          color.a};
}

}  // namespace

std::string QualityPips(int quality) {
  // Quality 2 fills three pips, ◆◆◆◇◇; values below 0 still fill one and values above 4 fill all
  // five.
  const int filled = std::clamp(quality, 0, kPipSlots - 1) + 1;
  std::string pips;
  for (int i = 0; i < kPipSlots; ++i) {
    pips += i < filled ? "◆" : "◇";
  }
  return pips;
}

engine::Color LegibleTextColor(engine::Color color, engine::Color background) {
  constexpr float kWanted = 4.5f;
  if (Contrast(color, background) >= kWanted) {
    return color;
  }
  // Luminance only grows towards white, so halving the interval finds the least lightening.
  float low = 0;
  float high = 1;
  for (int step = 0; step < 20; ++step) {
    const float mid = (low + high) / 2;
    (Contrast(TowardsWhite(color, mid), background) >= kWanted ? high : low) = mid;
  }
  // high is a share that passed the test, or still 1 if none did, which gives plain white.
  return TowardsWhite(color, high);
}

engine::Color QualityTextColor(int quality) {
  return LegibleTextColor(WeaponQualityEx::GetQualityColor(quality), kQualityTextBackground);
}

}  // namespace torchfall
