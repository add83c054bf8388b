// What a row's script columns may say, read with the game's own code: the checks of
// torchfall-tables accept a parameter exactly when the script would read it, and refuse it
// exactly when the script would quietly take its default.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/triggers/script_params.h"
#include "game/triggers/script_registry_catalogue.h"

using namespace torchfall;

namespace {

// Holds the parameter readers, the row checker and the script catalogue to tables of cases. The
// first three tests read single pieces, where an empty optional means the piece is refused; the
// fourth runs whole parameter strings through CheckParameters, and the last looks at names and
// slot counts. Describe flattens a list of faults into one string so that a case can state its
// full outcome: the position counted from 1, the quoted piece unless it is missing, then the
// problem, joined by "; ". Index 0 with the piece "lots" gives 1 "lots" is not an integer, and no
// faults give an empty string.
std::string Describe(const std::vector<ParameterFault>& faults) {
  std::string out;
  for (const auto& f : faults) {
    out += (out.empty() ? "" : "; ") + std::to_string(f.index + 1) +
           (f.missing ? "" : " \"" + f.piece + "\"") + " " + f.problem;
  }
  return out;
}

}  // namespace

TEST(ScriptParameters, IntegersReadWithOneOptionalSign) {
  struct Case {
    const char* name;
    std::string piece;
    std::optional<std::int32_t> value;
  };
  // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit a
  // 32-bit int before the minus is applied.
  const std::vector<Case> cases = {
      {"plain", "12", 12},
      {"spaces around", " 12 ", 12},
      {"a tab around", "\t7", 7},
      {"minus", "-3", -3},
      {"plus", "+3", 3},
      {"plus then minus", "+-3", std::nullopt},
      {"two minuses", "--3", std::nullopt},
      {"a lone plus", "+", std::nullopt},
      {"empty", "", std::nullopt},
      {"a decimal", "1.5", std::nullopt},
      {"a space inside", "1 2", std::nullopt},
      {"the largest", "2147483647", 2147483647},
      {"the smallest", "-2147483648", -2147483647 - 1},
      {"one past the largest", "2147483648", std::nullopt},
      {"hexadecimal", "0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    // The default of 99 used below is not the value of a case, so a fallback cannot pass for a
    // number that was read.
    EXPECT_EQ(ReadParamInt(c.piece), c.value) << c.name;
    // ParamInt is what the scripts call: the default wherever the check refuses.
    EXPECT_EQ(ParamInt({c.piece}, 0, 99), c.value.value_or(99)) << c.name;
  }
}

TEST(ScriptParameters, DecimalsAreFiniteWithAPointAndNoExponent) {
  struct Case {
    const char* name;
    std::string piece;
    std::optional<float> value;
  };
  // Fifty nines are about 1e50, far above the largest float, near 3.4e38, so that piece must be
  // refused and not turned into infinity.
  const std::vector<Case> cases = {
      {"plain", "0.25", 0.25f},
      {"spaces around", " 0.25 ", 0.25f},
      {"whole", "3", 3.0f},
      {"no leading digit", ".5", 0.5f},
      {"plus", "+1.5", 1.5f},
      {"minus", "-1.5", -1.5f},
      {"plus then minus", "+-1.5", std::nullopt},
      {"a comma for the point", "0,5", std::nullopt},
      {"an exponent", "3e-2", std::nullopt},
      {"not a number", "nan", std::nullopt},
      {"infinity", "inf", std::nullopt},
      {"minus infinity", "-infinity", std::nullopt},
      {"too large for a float", std::string(50, '9'), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto read = ReadParamFloat(c.piece);
    // Whether a value was read is compared first; the numbers are compared only when both sides
    // have one, so the optionals are never followed while empty.
    EXPECT_EQ(read.has_value(), c.value.has_value()) << c.name;
    if (read && c.value) {
      EXPECT_FLOAT_EQ(*read, *c.value) << c.name;
    }
    // The default 7 is finite, so the result must be finite whether the piece was read or refused.
    // An infinity or NaN let through would fail here.
    EXPECT_TRUE(std::isfinite(ParamFloat({c.piece}, 0, 7))) << c.name;
  }
}

TEST(ScriptParameters, FlagsAreTrueOrFalseInAnyCase) {
  struct Case {
    const char* name;
    std::string piece;
    // Empty means refused, which differs from false: "FALSE" reads as false, while "1" reads as
    // nothing.
    std::optional<bool> value;
  };
  const std::vector<Case> cases = {
      {"True", "True", true},         {"upper case", "FALSE", false}, {"spaces around", " true ", true},
      {"a digit", "1", std::nullopt}, {"yes", "yes", std::nullopt},   {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadParamFlag(c.piece), c.value) << c.name;
  }
}

TEST(ScriptParameters, ARowsParametersAreCheckedAgainstWhatItsScriptReads) {
  struct Case {
    const char* name;
    const char* script;
    std::string value;
    std::string faults;  // Describe() of what CheckParameters finds
  };
  // Pieces are judged by position. InterFireChange reads three, yet "3" alone reports just the
  // second as missing, because checking stops at the first gap. In "3,,x" the second piece exists
  // but is empty, so it fails as an integer instead.
  const std::vector<Case> cases = {
      {"every piece of its type", "InterFireChange", "3, 2 ,火焰+{0}", ""},
      {"a word for an integer", "InterFireChange", "lots,2,x", "1 \"lots\" is not an integer"},
      {"each bad piece is named", "InterHpRestore", "a,b,c,d",
       R"(1 "a" is not an integer; 2 "b" is not a decimal number; 3 "c" is not an integer)"},
      {"an integer too large", "InterUseBox", "99999999999",
       "1 \"99999999999\" is out of range (an integer from -2147483648 to 2147483647)"},
      {"a missing piece ends the list", "InterFireChange", "3", "2 is missing"},
      {"an empty piece is there, not missing", "InterFireChange", "3,,x", "2 \"\" is not an integer"},
      {"a text may be empty", "InterWeaponClick", "", ""},
      {"the pieces after the read ones are ignored", "InterUseBox", "1,anything,at all", ""},
      {"a flag", "InterAudioPlayer", "Audio/,True,maybe,FALSE,hit", "3 \"maybe\" is not True or False"},
      {"any number of decimals", "InterDropWeapon", "0.5,0.5,x,0,0", "3 \"x\" is not a decimal number"},
      // A template cut at a ",": the pieces after it are still read by position.
      {"a text with a comma shifts nothing it reads", "InterEnemyDefDown", "0.5,降低{0}防御,持续", ""},
      {"a script that reads nothing", "InterRoundNext", "whatever, it is", ""},
  };
  for (const Case& c : cases) {
    // The signatures come from the real catalogue, so changing what one of these scripts reads
    // also changes the faults expected here.
    const ScriptSignature* script = FindScriptSignature(c.script);
    ASSERT_NE(script, nullptr) << c.name;
    EXPECT_EQ(Describe(CheckParameters(*script, c.value)), c.faults) << c.name;
  }
}

TEST(ScriptCatalogue, NamesAreExactAndEachKindTakesItsSlots) {
  EXPECT_NE(FindScriptSignature("interArrowAtk"), nullptr);
  EXPECT_EQ(FindScriptSignature("InterArrowAtk"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(FindScriptSignature("InterUseBox "), nullptr) << "and spelt exactly";
  struct Case {
    MyInterfaceState kind;
    std::size_t slots;
  };
  const std::vector<Case> cases = {
      {MyInterfaceState::OnClick, 1},      {MyInterfaceState::OnLongClick, 2},
      {MyInterfaceState::OnDrag, 3},       {MyInterfaceState::OnKill, 0},
      {MyInterfaceState::OnEquip, 1},      {MyInterfaceState::OnAtkEnemy, 1},
      {MyInterfaceState::OnFireChange, 1}, {static_cast<MyInterfaceState>(11), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotsReadBy(c.kind), c.slots) << static_cast<int>(c.kind);
  }
  // Every script serves the kind it is made for.
  for (const ScriptSignature& script : kScriptSignatures) {
    if (script.only_kind) {
      // At least, not exactly: a script may fill more slots than its kind reads, but with fewer,
      // such as two for OnDrag's three, a slot would be read that the script never filled. Scripts
      // without a fixed kind are skipped.
      EXPECT_GE(script.slots, SlotsReadBy(*script.only_kind)) << script.name;
    }
  }
}
