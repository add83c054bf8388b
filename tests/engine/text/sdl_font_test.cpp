// The real Chinese font, found through fontconfig and measured with SDL_ttf, with no window.
#include "engine/platform/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/text/font_locator.h"
#include "engine/text/text_layout.h"

namespace engine {
namespace {

TEST(SdlFontTest, TheChineseFontIsFoundAndDrawsChineseCharacters) {
  FontLocation location;
  std::string error;
  ASSERT_TRUE(FindSystemChineseFont(location, error)) << error;
  auto fonts = SdlFontProvider::Open(location, error);
  ASSERT_TRUE(fonts) << error;
  FontFace* face = fonts->Face({40, false, false});
  ASSERT_NE(face, nullptr);
  for (char32_t code : {U'攻', U'击', U'力', U'，', U'A'}) {
    EXPECT_TRUE(face->HasGlyph(code)) << static_cast<unsigned>(code);
  }
  const Glyph& glyph = face->GetGlyph(U'攻');
  ASSERT_TRUE(glyph.texture) << "a Chinese character must not be blank";
  EXPECT_GT(glyph.advance, 30);
  EXPECT_EQ(&face->GetGlyph(U'攻'), &glyph) << "glyphs are cached";

  TextBlock block;
  block.SetFont(fonts);
  block.SetFontSize(40);
  block.SetText("攻击力");
  const float plain = block.GetRenderedWidth();
  EXPECT_NEAR(plain, 3 * glyph.advance, 1.0f);
  block.SetText("<size=80>攻击力</size>");
  EXPECT_GT(block.GetRenderedWidth(), plain * 1.8f);
  block.SetText("<b>攻击力</b>");
  EXPECT_GE(block.GetRenderedWidth(), plain) << "bold is never narrower";
}

TEST(SdlFontTest, EverySizeComesFromTheOneReadOfTheFile) {
  FontLocation location;
  std::string error;
  ASSERT_TRUE(FindSystemChineseFont(location, error)) << error;
  // A private copy of the font, gone once the provider is open: later sizes must not need it.
  const auto dir = std::filesystem::temp_directory_path() / ("font_once_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto copy = dir / std::filesystem::path(location.path).filename();
  std::filesystem::copy_file(location.path, copy, std::filesystem::copy_options::overwrite_existing);
  auto fonts = SdlFontProvider::Open({copy.string(), location.index}, error);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(fonts) << error;
  struct Case {
    const char* name;
    FontStyle style;
  };
  const std::vector<Case> cases{
      {"a new size", {23, false, false}}, {"a large size", {96, false, false}}, {"bold", {40, true, false}}};
  for (const Case& c : cases) {
    FontFace* face = fonts->Face(c.style);
    ASSERT_NE(face, nullptr) << c.name;
    EXPECT_TRUE(face->GetGlyph(U'火').texture) << c.name;
    EXPECT_GT(face->Advance(U'炬'), static_cast<float>(c.style.pixel_size) * 0.5f) << c.name;
    EXPECT_EQ(face->Advance(U'炬'), face->GetGlyph(U'炬').advance)
        << c.name << ": measured twice, one answer";
  }
}

TEST(SdlFontTest, TheFontFileIsReadNotMappedIntoTheProcess) {
  // A mapping keeps every page of the 5 MB file that a glyph was read from resident in the
  // game, which was its largest cost in memory at the title.
  FontLocation location;
  std::string error;
  ASSERT_TRUE(FindSystemChineseFont(location, error)) << error;
  const auto dir = std::filesystem::temp_directory_path() / ("font_read_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto copy = dir / std::filesystem::path(location.path).filename();
  std::filesystem::copy_file(location.path, copy, std::filesystem::copy_options::overwrite_existing);
  auto fonts = SdlFontProvider::Open({copy.string(), location.index}, error);
  ASSERT_TRUE(fonts) << error;
  for (int size : {18, 26, 40, 72}) {
    FontFace* face = fonts->Face({size, false, false});
    ASSERT_NE(face, nullptr) << size;
    for (char32_t code : U"火炬陨落开始游戏设置攻击力生命值") {
      if (code != 0) {
        face->GetGlyph(code);
      }
    }
  }
  std::ifstream maps("/proc/self/maps");
  std::string line;
  std::string mapped;
  while (std::getline(maps, line)) {
    if (line.find(copy.filename().string()) != std::string::npos &&
        line.find(dir.filename().string()) != std::string::npos) {
      mapped = line;
    }
  }
  fonts.reset();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(mapped, "") << "the font file is mapped: " << mapped;
}

TEST(SdlFontTest, AFileThatIsNoFontIsAClearError) {
  const auto dir = std::filesystem::temp_directory_path() / ("font_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "a folder.ttc");
  FontLocation location;
  std::string error;
  ASSERT_TRUE(FindSystemChineseFont(location, error)) << error;
  std::string head(4096, '\0');
  std::ifstream(location.path, std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;  // written to the file unless it is the folder
  };
  const std::vector<Case> cases{
      {"empty file", "empty.ttc", ""},
      {"text, not a font", "words.ttc", "this is not a font at all"},
      {"the real font cut after its first 4 KiB", "cut.ttc", head},
      {"a folder", "a folder.ttc", ""},
  };
  for (const Case& c : cases) {
    const auto path = dir / c.file;
    if (!std::filesystem::is_directory(path)) {
      std::ofstream(path, std::ios::binary) << c.bytes;
    }
    error.clear();
    EXPECT_FALSE(SdlFontProvider::Open({path.string(), 0}, error)) << c.name;
    EXPECT_NE(error.find(path.string()), std::string::npos) << c.name << ": " << error;
  }
  std::filesystem::remove_all(dir);
}

TEST(SdlFontTest, SizesSharingOneFontMeasureAndDrawAsIfOpenedAlone) {
  // The sizes of a style take turns on one SDL_ttf font; each must still get its own metrics
  // and glyphs, whatever size was used last.
  FontLocation location;
  std::string error;
  ASSERT_TRUE(FindSystemChineseFont(location, error)) << error;
  auto shared = SdlFontProvider::Open(location, error);
  ASSERT_TRUE(shared) << error;
  struct Case {
    const char* name;
    FontStyle style;
    char32_t code;
  };
  const std::vector<Case> cases{
      {"small after the default", {14, false, false}, U'火'},
      {"large after small", {72, false, false}, U'炬'},
      {"back to small", {14, false, false}, U'陨'},
      {"middle, a Latin letter", {33, false, false}, U'g'},
      {"bold after plain", {33, true, false}, U'落'},
      {"plain again after bold", {33, false, false}, U'落'},
      {"large again", {72, false, false}, U'A'},
  };
  for (const Case& c : cases) {
    FontFace* face = shared->Face(c.style);
    ASSERT_NE(face, nullptr) << c.name;
    // The same size opened on its own, straight through SDL_ttf.
    TTF_Font* alone = TTF_OpenFontIndex(location.path.c_str(), c.style.pixel_size, location.index);
    ASSERT_NE(alone, nullptr) << c.name << ": " << TTF_GetError();
    TTF_SetFontStyle(alone, c.style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontHinting(alone, TTF_HINTING_LIGHT);
    EXPECT_EQ(face->Ascent(), static_cast<float>(TTF_FontAscent(alone))) << c.name;
    EXPECT_EQ(face->LineHeight(), static_cast<float>(TTF_FontLineSkip(alone))) << c.name;
    int min_x = 0;
    int max_x = 0;
    int min_y = 0;
    int max_y = 0;
    int advance = 0;
    ASSERT_EQ(TTF_GlyphMetrics32(alone, c.code, &min_x, &max_x, &min_y, &max_y, &advance), 0) << c.name;
    EXPECT_EQ(face->Advance(c.code), static_cast<float>(advance)) << c.name;
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(alone, c.code, SDL_Color{255, 255, 255, 255});
    SDL_Surface* expected =
        drawn != nullptr ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(drawn);
    TTF_CloseFont(alone);
    ASSERT_NE(expected, nullptr) << c.name;
    const Glyph& glyph = face->GetGlyph(c.code);
    ASSERT_TRUE(glyph.texture) << c.name;
    EXPECT_EQ(glyph.width, expected->w) << c.name;
    EXPECT_EQ(glyph.height, expected->h) << c.name;
    std::vector<std::uint8_t> expected_alpha;
    std::vector<std::uint8_t> alpha;
    for (int y = 0; y < expected->h && glyph.width == expected->w && glyph.height == expected->h; ++y) {
      for (int x = 0; x < expected->w; ++x) {
        const auto at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(expected->w) + static_cast<std::size_t>(x);
        expected_alpha.push_back(
            static_cast<const std::uint8_t*>(expected->pixels)[y * expected->pitch + x * 4 + 3]);
        alpha.push_back(glyph.texture->Pixels()[at * 4 + 3]);
      }
    }
    SDL_FreeSurface(expected);
    EXPECT_EQ(alpha, expected_alpha) << c.name << ": the glyph's coverage";
  }
}

TEST(SdlFontTest, AMissingFontFileIsAClearError) {
  std::string error;
  EXPECT_FALSE(SdlFontProvider::Open({"/nonexistent/font.ttc", 0}, error));
  // The path in the message tells the user which file could not be opened.
  EXPECT_NE(error.find("/nonexistent/font.ttc"), std::string::npos) << error;
}

TEST(FontLocatorTest, WithoutAChineseFontTheMessageNamesThePackage) {
  // A fontconfig setup that knows no fonts at all, as on a machine without the package.
  const auto dir = std::filesystem::temp_directory_path() / ("fc_empty_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto conf = dir / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?><fontconfig><cachedir>" << dir.string()
                      << "</cachedir></fontconfig>";
  const char* previous = std::getenv("FONTCONFIG_FILE");
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  FontLocation location;
  std::string error;
  const bool found = FindSystemChineseFont(location, error);
  if (previous != nullptr) {
    ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    ::unsetenv("FONTCONFIG_FILE");
  }
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(found);
  EXPECT_NE(error.find("install the package fonts-wqy-microhei"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
