// Where the Chinese font comes from: the resources' own copy first, fontconfig only without it.
#include "engine/text/font_locator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/paths.h"
#include "engine/platform/sdl/sdl_font.h"

namespace engine {
namespace {

class FontLocatorFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("font_locator_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

// A system lookup that records being asked and answers as told.
struct FakeSystemLookup {
  bool answer = false;
  int calls = 0;
  SystemFontLookup Lookup() {
    return [this](FontLocation& found, std::string& error) {
      ++calls;
      if (answer) {
        found = {"/system/fonts/chinese.ttc", 2};
        return true;
      }
      error = "fontconfig knows no Chinese font; install the package fonts-wqy-microhei";
      return false;
    };
  }
};

TEST_F(FontLocatorFolder, TheBundledFontComesFirstAndTheSystemOnlyWithoutIt) {
  struct Case {
    const char* name;
    // Makes (or not) the bundled file at the given path.
    std::function<void(const std::filesystem::path&)> make_bundled;
    bool system_has_font;
    bool expect_found;
    bool expect_bundled;
    const char* expect_reason;  // in the error when nothing is found
  };
  const auto write = [](const std::string& bytes) {
    return [bytes](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << bytes; };
  };
  const std::vector<Case> cases = {
      {"a collection file is used", write(std::string("ttcf\0\2\0\0", 8)), true, true, true, ""},
      {"a TrueType file is used", write(std::string("\0\1\0\0\0\x10", 6)), true, true, true, ""},
      {"an OpenType file is used", write("OTTO...."), false, true, true, ""},
      {"missing, the system font", [](const std::filesystem::path&) {}, true, true, false, ""},
      {"an empty file, the system font", write(""), true, true, false, ""},
      {"a text file in its place, the system font", write("<html>not found</html>"), true, true, false, ""},
      {"a folder in its place, the system font",
       [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }, true, true,
       false, ""},
      {"missing and no system font", [](const std::filesystem::path&) {}, false, false, false, "is missing"},
      {"truncated and no system font", write("tt"), false, false, false, "too short to be a font"},
      {"not a font and no system font", write("PK\3\4zip"), false, false, false,
       "not a TrueType or OpenType file"},
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::filesystem::path bundled = dir_ / std::to_string(number++) / "Font" / "wqy-microhei.ttc";
    std::filesystem::create_directories(bundled.parent_path());
    c.make_bundled(bundled);
    FakeSystemLookup system{c.system_has_font};
    FontLocation found;
    std::string error;
    const bool ok = FindChineseFont(bundled, system.Lookup(), found, error);
    ASSERT_EQ(ok, c.expect_found) << c.name << ": " << error;
    if (c.expect_bundled) {
      EXPECT_EQ(system.calls, 0) << c.name << ": the bundled font is there, fontconfig must not be asked";
      EXPECT_EQ(found.path, bundled.string()) << c.name;
      EXPECT_EQ(found.index, 0) << c.name;
      continue;
    }
    EXPECT_EQ(system.calls, 1) << c.name << ": without the bundled font the system is asked once";
    if (ok) {
      EXPECT_EQ(found.path, "/system/fonts/chinese.ttc") << c.name;
      EXPECT_EQ(found.index, 2) << c.name;
    } else {
      EXPECT_NE(error.find(bundled.string()), std::string::npos)
          << c.name << ": names the bundled file: " << error;
      EXPECT_NE(error.find(c.expect_reason), std::string::npos) << c.name << ": says why: " << error;
      EXPECT_NE(error.find("install the package fonts-wqy-microhei"), std::string::npos)
          << c.name << ": passes on what the system said: " << error;
    }
  }
}

TEST_F(FontLocatorFolder, WithNeitherFontTheErrorNamesTheFileAndFontconfig) {
  // A fontconfig setup that knows no fonts, and an asset folder without the font.
  const auto conf = dir_ / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?><fontconfig><cachedir>" << dir_.string()
                      << "</cachedir></fontconfig>";
  const char* previous = std::getenv("FONTCONFIG_FILE");
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  FontLocation found;
  std::string error;
  const bool ok = FindChineseFont(dir_ / "assets", found, error);
  if (previous != nullptr) {
    ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    ::unsetenv("FONTCONFIG_FILE");
  }
  EXPECT_FALSE(ok);
  const std::string bundled = (dir_ / "assets" / kBundledChineseFont).string();
  for (const std::string& part :
       {bundled, std::string("fontconfig lang=zh-cn"), std::string(kChineseFontPackage)}) {
    EXPECT_NE(error.find(part), std::string::npos) << "the error names " << part << ": " << error;
  }
}

TEST(FontLocatorBuildTest, TheBuiltResourcesCarryAFontThatDrawsChinese) {
  // The build copies the font beside the program's resources; found there, it opens and draws.
  FontLocation found;
  std::string error;
  ASSERT_TRUE(FindChineseFont(
      Paths::AssetRoot() / kBundledChineseFont,
      [](FontLocation&, std::string& why) {
        why = "not asked for";
        return false;
      },
      found, error))
      << error;
  const std::shared_ptr<SdlFontProvider> provider = SdlFontProvider::Open(found, error);
  ASSERT_TRUE(provider) << error;
  FontFace* face = provider->Face(FontStyle{});
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->HasGlyph(U'火')) << "the bundled font covers Chinese";
}

}  // namespace
}  // namespace engine
