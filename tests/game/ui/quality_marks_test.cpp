// Quality must read without its colour (the pips) and its colour must read as text on the dark
// panels (pure blue lightened), while keeping the table's meaning.

#include "game/ui/info/quality_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/nodes/weapon_quality_ex.h"

using namespace torchfall;

namespace {

// Luminance weights apply to linear light, so each channel is first decoded from sRGB. The curve
// is a straight line near black and a power above it.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(engine::Color c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
// Sorting the two luminances makes argument order irrelevant. The ratio runs from 1 for equal
// colours to 21 for white on black (1.05 / 0.05), and the 0.05 keeps black from dividing by zero.
float Contrast(engine::Color a, engine::Color b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
bool Same(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
         std::fabs(a.a - b.a) < 1e-4f;
}
// The diamond takes three bytes in UTF-8. Resuming one byte on lands inside the character just
// found, where no match can start, so none is counted twice.
int Filled(const std::string& pips) {
  int count = 0;
  for (std::size_t at = pips.find("◆"); at != std::string::npos; at = pips.find("◆", at + 1)) {
    ++count;
  }
  return count;
}

TEST(QualityMarks, EachQualityHasItsOwnPipsAndALegibleColourOfItsOwnHue) {
  struct Case {
    const char* name;
    int quality;
    int filled;
    bool lightened;  // the table's colour is too dark to read as it is
  };
  const std::vector<Case> cases = {
      {"普通 (white)", 0, 1, false},   {"精良 (green)", 1, 2, false},  {"稀有 (pure blue)", 2, 3, true},
      {"史诗 (magenta)", 3, 4, false}, {"传说 (yellow)", 4, 5, false},
  };
  std::set<std::string> seen;
  for (const Case& c : cases) {
    const std::string pips = QualityPips(c.quality);
    EXPECT_EQ(Filled(pips), c.filled) << c.name << ": " << pips;
    EXPECT_TRUE(seen.insert(pips).second) << c.name << ": the pips " << pips << " are another quality's";
    const engine::Color table = WeaponQualityEx::GetQualityColor(c.quality);
    const engine::Color text = QualityTextColor(c.quality);
    EXPECT_GE(Contrast(text, kQualityTextBackground), 4.5f) << c.name;
    // An unflagged quality must keep the table's colour exactly, alpha included, so needless
    // lightening fails too.
    EXPECT_EQ(!Same(text, table), c.lightened) << c.name;
    // Lightening keeps the hue: the strongest channel stays the strongest, equal ones equal.
    EXPECT_EQ(table.r >= table.g, text.r >= text.g) << c.name;
    EXPECT_EQ(table.g >= table.b, text.g >= text.b) << c.name;
    // The table's equality is exact, while the text colour gets a tolerance for rounding during
    // lightening.
    EXPECT_EQ(table.r == table.g, std::fabs(text.r - text.g) < 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(text.a, table.a) << c.name;
  }
}

TEST(QualityMarks, ValuesOutsideTheQualitiesTakeTheNearest) {
  struct Case {
    const char* name;
    int quality;
    int nearest;
  };
  // The last value is the largest int, so clamping that adds to the quality before comparing would
  // overflow.
  const std::vector<Case> cases = {{"below", -3, 0}, {"above", 9, 4}, {"far above", 2147483647, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(QualityPips(c.quality), QualityPips(c.nearest)) << c.name;
  }
}

TEST(QualityMarks, PureBlueBecomesALightBlueOnTheDarkPanels) {
  // Pure blue has luminance 0.0722, which gives at most 0.1222 / 0.05 = 2.44 even on black, short
  // of 4.5.
  const engine::Color text = LegibleTextColor({0, 0, 1, 1}, kQualityTextBackground);
  EXPECT_FLOAT_EQ(text.b, 1);
  EXPECT_GT(text.r, 0.3f);
  EXPECT_LT(text.r, 0.7f) << "lightened far past what reading needs";
  EXPECT_NEAR(Contrast(text, kQualityTextBackground), 4.5f, 0.05f) << "just enough, not more";
}

}  // namespace
