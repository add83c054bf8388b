// The player settings file: what is written reads back the same, and whatever a damaged,
// missing or hand-edited file holds gives usable settings with a log line that names the file
// and the place, without losing the values that were fine.

#include "game/settings/player_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/tables/atomic_file.h"

using namespace torchfall;

namespace {

// Ends each captured line with a newline, so that a failed count of log lines can print the whole
// log and not just its size.
std::string Joined(const engine::LogCapture& log) {
  std::string text;
  for (const std::string& line : log.Texts()) {
    text += line + "\n";
  }
  return text;
}

// The parent folder is made first because an ofstream creates files but not folders. Binary mode
// keeps the bytes as given, among them the NUL that starts the "binary" case.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Finds what the reader moved out of the way: entries of the same folder whose name is the file's
// own name, then ".broken-" and some ending. It goes by names alone, so a pipe, a link or a folder
// counts just as a file does. The folder must exist, since directory_iterator throws on a missing
// one; the callers create it beforehand.
std::vector<std::filesystem::path> SetAsideCopies(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    if (entry.path().filename().string().starts_with(path.filename().string() + ".broken-")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Gives each test a persistent folder of its own before its body asks for PlayerSettingsPath().
// The fixture is built once per test, not once per case, so the loops that count set-aside files
// ask for a fresh folder again at the top of each case.
class PlayerSettingsFile : public ::testing::Test {
 protected:
  PlayerSettingsFile() { engine::Paths::UseFreshTemporaryPersistentPath(); }
  engine::World world_;
};

// The cases share one path, so from the second on the write must also replace an earlier file. The
// settings are compared whole: a field lost on the way out or back fails the case.
TEST_F(PlayerSettingsFile, WhatIsWrittenReadsBackTheSame) {
  struct Case {
    const char* name;
    PlayerSettings settings;
  };
  // The sizes sit on the edges of what the reader takes: 90 by 160 and 16384 by 16384 are the ends
  // of the ranges that the mending test below sees values moved to. The place -1366, -40 must come
  // back with its signs.
  const std::vector<Case> cases = {
      {"the defaults", {}},
      {"small UI at 2x in a window",
       {UiScale::Small, AnimationSpeed::Double, StoredWindowSize{600, 1100}, false}},
      {"large UI, instant, fullscreen",
       {UiScale::Large, AnimationSpeed::Instant, StoredWindowSize{90, 160}, true}},
      {"the largest window",
       {UiScale::Normal, AnimationSpeed::Normal, StoredWindowSize{16384, 16384}, false}},
      {"a window and its place",
       {UiScale::Normal, AnimationSpeed::Normal, StoredWindowSize{417, 743, StoredWindowPlace{474, 20}},
        false}},
      {"a window on a display left of the first",
       {UiScale::Normal, AnimationSpeed::Normal, StoredWindowSize{432, 768, StoredWindowPlace{-1366, -40}},
        true}},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = PlayerSettingsPath();
    std::string error;
    ASSERT_TRUE(WritePlayerSettings(path, c.settings, &error)) << c.name << ": " << error;
    // The capture starts after the write, so it holds the lines of the read alone. Info lines may
    // appear; a warning would mean the reader found fault with what the writer had just produced.
    engine::LogCapture log;
    EXPECT_EQ(ReadPlayerSettings(path), c.settings) << c.name;
    for (const engine::LogLine& line : log.Lines()) {
      EXPECT_EQ(line.level, engine::LogLevel::Info) << c.name << ": " << line.text;
    }
  }
}

TEST_F(PlayerSettingsFile, AMissingFileGivesTheDefaultsWithOneLine) {
  const std::filesystem::path path = PlayerSettingsPath();
  engine::LogCapture log;
  EXPECT_EQ(ReadPlayerSettings(path), PlayerSettings{});
  // This has to be an ASSERT: the next line takes the first entry, which an empty log does not
  // have.
  ASSERT_EQ(log.Lines().size(), 1u) << Joined(log);
  EXPECT_NE(log.Lines()[0].text.find(path.string()), std::string::npos) << Joined(log);
  EXPECT_FALSE(std::filesystem::exists(path)) << "reading wrote a file";
}

// Each content here fails as a whole, so no single value can be saved from it. The test follows
// the file through to the end: defaults returned, one warning with path and cause, the file gone
// from its path and found again under the ".broken-" name.
TEST_F(PlayerSettingsFile, AnUnusableFileGivesTheDefaultsAndIsKeptAside) {
  struct Case {
    const char* name;
    std::string content;
    std::string says;  // in the one warning, beside the file's name
  };
  // The binary case passes its length, 4, because a string built from the bare literal would stop
  // at the leading NUL and be empty. In the case about strings, the brackets inside "a" are text;
  // the ones after "b" are real nesting and cause the refusal. The huge case is valid JSON of
  // 100011 bytes (9 before the padding, 2 after), so its size is the one thing to refuse.
  const std::vector<Case> cases = {
      {"empty", "", "not JSON"},
      {"cut short", R"({"uiScale": "lar)", "not JSON"},
      {"binary", std::string("\x00\xff\xfe{", 4), "not JSON"},
      {"an array", "[1, 2, 3]", "not an object"},
      {"a bare number", "2147483648", "not an object"},
      {"nested thousands deep", std::string(5000, '[') + std::string(5000, ']'), "nested more than"},
      {"deep inside a string is fine but not outside", R"({"a": "[[[[[[[[[[", "b": [[[[[[[[[[]]]]]]]]]]})",
       "nested more than"},
      {"huge", R"({"pad": ")" + std::string(100000, 'x') + R"("})", "more than a settings file holds"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the count of set-aside copies below at this case's own one.
    engine::Paths::UseFreshTemporaryPersistentPath();
    const std::filesystem::path path = PlayerSettingsPath();
    WriteText(path, c.content);
    engine::LogCapture log;
    EXPECT_EQ(ReadPlayerSettings(path), PlayerSettings{}) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name << ":\n" << Joined(log);
    const engine::LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, engine::LogLevel::Warning) << c.name;
    EXPECT_NE(line.text.find(path.string()), std::string::npos) << c.name << ": " << line.text;
    EXPECT_NE(line.text.find(c.says), std::string::npos) << c.name << ": " << line.text;
    // The bad file is kept for the player, and the next save has a clean place.
    const std::vector<std::filesystem::path> aside = SetAsideCopies(path);
    ASSERT_EQ(aside.size(), 1u) << c.name;
    std::string error;
    // The limit of 1 MiB lies well above the largest case, about 100 KB, so the read back cannot
    // be refused for its size.
    const auto kept = ReadWholeFile(aside[0], std::size_t{1} << 20, &error);
    ASSERT_TRUE(kept) << c.name << ": " << error;
    EXPECT_EQ(kept->size(), c.content.size()) << c.name;
    // Together with the copy found above, this shows that the file was moved and not duplicated.
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
}

// What cannot be read is not waited on nor read without end: it is moved aside whole, with
// one warning naming the file and its kind, and the defaults are used.
TEST_F(PlayerSettingsFile, ASpecialFileGivesTheDefaultsAtOnceAndIsMovedAside) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and get the path
    // as their argument.
    void (*make)(const std::filesystem::path& path);
    const char* says;
  };
  // Opening a pipe with no writer would block, and /dev/zero has no end, so the reader must learn
  // the kind of the file before it reads. The folder is given an entry inside, so that moving it
  // aside has to work for one that is not empty.
  const Case cases[] = {
      {"a named pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); },
       "not read: it is a named pipe, not a regular file"},
      {"a link to /dev/zero",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "not read: it is a character device, not a regular file"},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); },
       "not read: it is a folder, not a regular file"},
  };
  for (const Case& c : cases) {
    engine::Paths::UseFreshTemporaryPersistentPath();
    const std::filesystem::path path = PlayerSettingsPath();
    std::filesystem::create_directories(path.parent_path());
    c.make(path);
    engine::LogCapture log;
    // The steady clock is used because a change of the system's time cannot shorten or stretch the
    // measured span.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadPlayerSettings(path), PlayerSettings{}) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name << ":\n" << Joined(log);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning) << c.name;
    EXPECT_NE(log.Lines()[0].text.find(path.string() + ": " + c.says), std::string::npos)
        << c.name << ": " << log.Lines()[0].text;
    EXPECT_EQ(SetAsideCopies(path).size(), 1u) << c.name;
    // symlink_status asks about the entry itself, where exists(path) would follow a link to its
    // target. A link left behind is therefore found whatever it points to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << c.name;
  }
}

TEST_F(PlayerSettingsFile, AWrongValueIsMendedWithALineAndTheRestKept) {
  struct Case {
    const char* name;
    std::string content;
    PlayerSettings expected;
    std::string says;  // in the warning, after the file's name
  };
  const StoredWindowSize window{600, 1000};
  // A number out of range moves to the nearer end: width 10 and width -600 both become 90, height
  // 2147483648 becomes 16384. A side that is missing or is text drops the whole window, while a
  // bad or missing coordinate drops the place and keeps the size. In the last case "width" stands
  // once in each of two objects and the quoted "window" is part of a string, so the one warning is
  // about "fullscreen".
  const std::vector<Case> cases = {
      {"an unknown UI scale",
       R"({"uiScale": "huge", "animationSpeed": "2x"})",
       {UiScale::Normal, AnimationSpeed::Double, std::nullopt, false},
       R"("uiScale" is "huge")"},
      {"a speed that is a number",
       R"({"uiScale": "small", "animationSpeed": 3})",
       {UiScale::Small, AnimationSpeed::Normal, std::nullopt, false},
       "\"animationSpeed\" is 3"},
      {"a window too narrow",
       R"({"window": {"width": 10, "height": 1000}, "fullscreen": true})",
       {UiScale::Normal, AnimationSpeed::Normal, StoredWindowSize{90, 1000}, true},
       "\"window.width\" is 10, out of range [90, 16384]; using 90"},
      {"a window of 2^31",
       R"({"window": {"width": 600, "height": 2147483648}})",
       {UiScale::Normal, AnimationSpeed::Normal, StoredWindowSize{600, 16384}, false},
       "\"window.height\" is 2147483648, out of range [160, 16384]; using 16384"},
      {"a negative window",
       R"({"window": {"width": -600, "height": 1000}})",
       {UiScale::Normal, AnimationSpeed::Normal, StoredWindowSize{90, 1000}, false},
       "\"window.width\" is -600"},
      {"a window side that is text",
       R"({"window": {"width": "wide", "height": 1000}, "uiScale": "large"})",
       {UiScale::Large, AnimationSpeed::Normal, std::nullopt, false},
       R"("window.width" is "wide")"},
      {"a window side missing", R"({"window": {"height": 1000}})", {}, "\"window.width\" is missing"},
      {"a window that is a list",
       R"({"window": [600, 1000], "uiScale": "small"})",
       {UiScale::Small, AnimationSpeed::Normal, std::nullopt, false},
       "\"window\" is array"},
      {"a place that is text",
       R"({"window": {"width": 600, "height": 1000, "x": "left", "y": 0}})",
       {UiScale::Normal, AnimationSpeed::Normal, window, false},
       R"("window.x" is "left", not a place within [-32767, 32767]; the window opens centred)"},
      {"a place without its y",
       R"({"window": {"width": 600, "height": 1000, "x": 20}})",
       {UiScale::Normal, AnimationSpeed::Normal, window, false},
       "\"window.y\" is missing"},
      {"a place far off any desktop",
       R"({"window": {"width": 600, "height": 1000, "x": 0, "y": 1e9}})",
       {UiScale::Normal, AnimationSpeed::Normal, window, false},
       "\"window.y\" is 1000000000.0"},
      {"fullscreen as text",
       R"({"fullscreen": "yes", "window": {"width": 600, "height": 1000}})",
       {UiScale::Normal, AnimationSpeed::Normal, window, false},
       R"("fullscreen" is "yes")"},
      // The later of two equal keys wins; the player is told the earlier one was passed over.
      {"a key given twice",
       R"({"uiScale": "small", "animationSpeed": "2x", "uiScale": "large"})",
       {UiScale::Large, AnimationSpeed::Double, std::nullopt, false},
       R"(the key "uiScale" is there more than once; the last one is used)"},
      {"a key given twice inside the window",
       R"({"window": {"width": 500, "height": 1000, "width": 600}})",
       {UiScale::Normal, AnimationSpeed::Normal, window, false},
       R"(the key "window.width" is there more than once; the last one is used)"},
      {"the same key in two objects is no repeat, a key in a string neither",
       R"({"window": {"width": 600, "height": 1000}, "note": "\"window\": 1", "width": 3, "fullscreen": "yes"})",
       {UiScale::Normal, AnimationSpeed::Normal, window, false},
       R"("fullscreen" is "yes")"},
  };
  for (const Case& c : cases) {
    engine::Paths::UseFreshTemporaryPersistentPath();
    const std::filesystem::path path = PlayerSettingsPath();
    WriteText(path, c.content);
    engine::LogCapture log;
    EXPECT_EQ(ReadPlayerSettings(path), c.expected) << c.name;
    // One line exactly: a mended value must not set off further warnings about the values beside
    // it.
    ASSERT_EQ(log.Lines().size(), 1u) << c.name << ":\n" << Joined(log);
    EXPECT_NE(log.Lines()[0].text.find(path.string() + ": " + c.says), std::string::npos)
        << c.name << ": " << log.Lines()[0].text;
    EXPECT_TRUE(SetAsideCopies(path).empty()) << c.name << ": a mended file is not set aside";
  }
}

TEST_F(PlayerSettingsFile, ASaveThatFailsKeepsTheOldFile) {
  const std::filesystem::path path = PlayerSettingsPath();
  // Differs from the defaults in all four fields, so a lost or damaged file, which reads as the
  // defaults, cannot pass for the old one at the end.
  const PlayerSettings before{UiScale::Large, AnimationSpeed::Instant, StoredWindowSize{700, 1200}, true};
  std::string error;
  ASSERT_TRUE(WritePlayerSettings(path, before, &error)) << error;
  // The hook is asked at each step of the atomic write, and false makes that step fail. Here the
  // temporary file is created but writing its data fails, before the rename that would replace the
  // old file.
  SetAtomicWriteFaultForTests([](AtomicWriteStep step) { return step != AtomicWriteStep::WriteData; });
  EXPECT_FALSE(WritePlayerSettings(path, PlayerSettings{}, &error));
  // The hook outlives the call, so it is removed before anything else writes. The check above is
  // an EXPECT, which carries on after a failure, so this line is reached either way.
  SetAtomicWriteFaultForTests(nullptr);
  EXPECT_NE(error.find("PlayerSettings.json"), std::string::npos) << error;
  EXPECT_EQ(ReadPlayerSettings(path), before);
}

// The file has to be written before the first call of CurrentPlayerSettings(), which is where the
// stored values are picked up.
TEST_F(PlayerSettingsFile, TheRunsSettingsComeFromTheFileOnce) {
  std::string error;
  const PlayerSettings stored{UiScale::Small, AnimationSpeed::Double, std::nullopt, false};
  ASSERT_TRUE(WritePlayerSettings(PlayerSettingsPath(), stored, &error)) << error;
  EXPECT_EQ(CurrentPlayerSettings(), stored);
  // The function returns a reference, so this assignment changes the settings in use.
  // SaveCurrentPlayerSettings takes no argument and writes those same settings to the path read
  // back below.
  CurrentPlayerSettings().animationSpeed = AnimationSpeed::Instant;
  SaveCurrentPlayerSettings();
  PlayerSettings expected = stored;
  expected.animationSpeed = AnimationSpeed::Instant;
  EXPECT_EQ(ReadPlayerSettings(PlayerSettingsPath()), expected);
}

// The rows stand in tap order, so the expected result of a tap is simply the next row. One table
// thus checks both rings, the factors and the labels.
TEST(PlayerSettingsChoices, EachTapMovesToTheNextChoiceAndComesRound) {
  struct Case {
    const char* name;
    UiScale scale;
    AnimationSpeed speed;
    float factor;
    float action_speed;
  };
  // The action speed works as a share of the normal duration: 1x gives 1, 2x gives 0.5 and instant
  // gives 0.
  const std::vector<Case> cases = {
      {"small, 1x", UiScale::Small, AnimationSpeed::Normal, 0.9f, 1.0f},
      {"normal, 2x", UiScale::Normal, AnimationSpeed::Double, 1.0f, 0.5f},
      {"large, instant", UiScale::Large, AnimationSpeed::Instant, 1.1f, 0.0f},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The remainder closes the ring: for the last row, (2 + 1) % 3 is 0, so "large, instant" must
    // lead back to "small, 1x".
    const Case& next = cases[(i + 1) % cases.size()];
    EXPECT_EQ(NextUiScale(c.scale), next.scale) << c.name;
    EXPECT_EQ(NextAnimationSpeed(c.speed), next.speed) << c.name;
    EXPECT_FLOAT_EQ(UiScaleFactor(c.scale), c.factor) << c.name;
    EXPECT_FLOAT_EQ(ActionSpeedOf(c.speed), c.action_speed) << c.name;
    // In a ring of three, any two choices are neighbours, so comparing each label with the next
    // one covers all pairs.
    EXPECT_NE(UiScaleLabel(c.scale), UiScaleLabel(next.scale)) << c.name;
    EXPECT_NE(AnimationSpeedLabel(c.speed), AnimationSpeedLabel(next.speed)) << c.name;
  }
}

}  // namespace
