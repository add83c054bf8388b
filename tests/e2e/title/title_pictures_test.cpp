// What the title's pages and the game-over view leave on the screen, read from the pixels of
// the frames the game itself renders: the game is played headless from a script, as a player
// would tap, and its screenshots are compared. A page that is closed must leave no pixel behind,
// and a text a player must read must stand out from what is drawn behind it.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image_decoder.h"
#include "engine/picture/texture.h"
#include "engine/platform/sdl/sdl_image.h"

namespace {

namespace fs = std::filesystem;

struct Pixel {
  int r = 0;
  int g = 0;
  int b = 0;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  [[nodiscard]] Pixel At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// Relative luminance of an sRGB colour, as contrast ratios are defined.
double Luminance(Pixel p) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

double Contrast(Pixel a, Pixel b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Plays `script` headless in a fresh folder at the window size given and reads back every
// picture it names (its `screenshot` lines).
class PlayedPictures {
 public:
  PlayedPictures(const std::string& name, const std::vector<std::string>& script, const char* window) {
    fs::remove_all(dir_ / name);
    fs::create_directories(dir_ / name);
    const fs::path at = dir_ / name;
    std::ofstream(at / "script.play") << fmt::format("{}\n", fmt::join(script, "\n"));
    const std::string command = fmt::format(
        "cd '{}' && '{}' --headless --seed 1 --window {} --data-dir '{}' --play script.play "
        ">out.txt 2>err.txt",
        at.string(), TORCHFALL_BINARY, window, (at / "data").string());
    status_ = std::system(command.c_str());
    std::ifstream err(at / "err.txt");
    errors_.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    for (const std::string& line : script) {
      if (line.rfind("screenshot ", 0) == 0) {
        Read(at, line.substr(11));
      }
    }
  }
  PlayedPictures(const PlayedPictures&) = delete;
  PlayedPictures& operator=(const PlayedPictures&) = delete;
  ~PlayedPictures() { fs::remove_all(dir_); }

  [[nodiscard]] int Status() const { return status_; }
  [[nodiscard]] const std::string& Errors() const { return errors_; }
  [[nodiscard]] const Picture* Get(const std::string& file) const {
    const auto found = pictures_.find(file);
    return found == pictures_.end() ? nullptr : &found->second;
  }

 private:
  void Read(const fs::path& at, const std::string& file) {
    std::ifstream in(at / file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string error;
    const std::shared_ptr<engine::Texture> decoded = decoder_->Decode(bytes, "png", 0, 0, error);
    if (!decoded) {
      ADD_FAILURE() << file << ": " << error;
      return;
    }
    Picture& picture = pictures_[file];
    picture.width = decoded->Width();
    picture.height = decoded->Height();
    const std::uint8_t* first = decoded->Pixels();
    picture.rgba.assign(first, first + static_cast<std::size_t>(picture.width) * picture.height * 4);
  }

  fs::path dir_ = fs::temp_directory_path() / ("torchfall-pictures-" + std::to_string(::getpid()));
  std::shared_ptr<engine::ImageDecoder> decoder_ = engine::sdl::MakeImageDecoder();
  std::map<std::string, Picture> pictures_;
  int status_ = 0;
  std::string errors_;
};

// How two frames differ: the share of pixels changed by more than `level` in some channel, and
// the box around them.
struct Difference {
  double share = 0;
  int left = 0, top = 0, right = -1, bottom = -1;
};

Difference Compare(const Picture& a, const Picture& b, int level) {
  Difference seen;
  if (a.width != b.width || a.height != b.height) {
    seen.share = 1;
    return seen;
  }
  long changed = 0;
  seen.left = a.width;
  seen.top = a.height;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Pixel p = a.At(x, y);
      const Pixel q = b.At(x, y);
      if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > level) {
        ++changed;
        seen.left = std::min(seen.left, x);
        seen.right = std::max(seen.right, x);
        seen.top = std::min(seen.top, y);
        seen.bottom = std::max(seen.bottom, y);
      }
    }
  }
  seen.share = static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
  return seen;
}

std::string Where(const Difference& d) {
  return d.right < 0 ? "nowhere" : fmt::format("x {}..{}, y {}..{}", d.left, d.right, d.top, d.bottom);
}

// The title's own motion (its floating name, the torch's sparks) changes a few pixels between
// any two frames; a page left on the screen changes a large part of it.
constexpr int kChangedLevel = 40;
constexpr double kTitleMotionShare = 0.03;
constexpr double kPageShare = 0.10;

TEST(TitlePictures, TheTitleAfterAPageClosesIsTheTitleBeforeItOpened) {
  struct Case {
    const char* name;
    const char* open;   // the title's button
    const char* close;  // the script line that closes the page
  };
  const std::vector<Case> cases = {
      {"tips, tapped away", "StartView/Buttons/游戏说明", "press TIpsView/BgClick"},
      {"tips, closed by the back key", "StartView/Buttons/游戏说明", "back"},
      {"settings, tapped away", "StartView/Buttons/设置", "press SettingView/BgClick"},
      {"settings, closed by the back key", "StartView/Buttons/设置", "back"},
  };
  for (const Case& c : cases) {
    const PlayedPictures played(
        "page",
        {"advance 1", "screenshot before.png", fmt::format("press {}", c.open), "advance 1",
         "screenshot open.png", c.close, "advance 1", "screenshot after.png", "quit"},
        "540x960");
    ASSERT_EQ(played.Status(), 0) << c.name << ": " << played.Errors();
    const Picture* before = played.Get("before.png");
    const Picture* open = played.Get("open.png");
    const Picture* after = played.Get("after.png");
    ASSERT_TRUE(before && open && after) << c.name;
    const Difference opened = Compare(*before, *open, kChangedLevel);
    EXPECT_GT(opened.share, kPageShare) << c.name << ": the page never showed";
    const Difference closed = Compare(*before, *after, kChangedLevel);
    EXPECT_LT(closed.share, kTitleMotionShare)
        << c.name << ": " << closed.share * 100 << "% of the frame differs from the title, at "
        << Where(closed);
  }
}

// An open page covers what was on the screen before it: behind the title's pages the title's
// name floats and its torch sparks, behind the game-over view the board and the level's banner
// lie. Nothing of them may show through, so two frames of an open page, 0.8 s apart (half the
// name's float), are the same to the last level of every pixel.
TEST(TitlePictures, NothingOfAnEarlierViewShowsThroughAnOpenPage) {
  struct Case {
    const char* name;
    std::vector<std::string> open;
  };
  const std::vector<Case> cases = {
      {"settings", {"advance 1", "press StartView/Buttons/设置"}},
      {"about", {"advance 1", "press StartView/Buttons/设置", "press SettingView/Panel/AboutButton"}},
      {"tips", {"advance 1", "press StartView/Buttons/游戏说明"}},
      {"game over",
       {"press StartView/Buttons/开始游戏", "press BattleUI/BattleUI/ExitButton",
        "press PauseView/返回Button"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = c.open;
    for (const char* line :
         {"advance 1", "screenshot one.png", "advance 0.8", "screenshot two.png", "quit"}) {
      script.emplace_back(line);
    }
    const PlayedPictures played("through", script, "540x960");
    ASSERT_EQ(played.Status(), 0) << c.name << ": " << played.Errors();
    const Picture* one = played.Get("one.png");
    const Picture* two = played.Get("two.png");
    ASSERT_TRUE(one && two) << c.name;
    const Difference moved = Compare(*one, *two, 0);
    EXPECT_EQ(moved.share, 0) << c.name << ": " << moved.share * 100
                              << "% of the frame changed behind the page, at " << Where(moved);
  }
}

// The glyphs drawn in a region, each with the colour of its ink: a glyph is a connected patch
// of pixels that stand out from the region's background (its most common colour), and its ink
// is its most contrasting pixel (the smoothed rim around it blends into the background).
struct Glyph {
  Pixel ink;
  double contrast = 0;
  long pixels = 0;
  int x = 0, y = 0;         // where the ink is
  int top = 0, bottom = 0;  // the rows it spans
};

std::vector<Glyph> Glyphs(const Picture& picture, int left, int top, int right, int bottom) {
  std::map<std::array<int, 3>, long> counts;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Pixel p = picture.At(x, y);
      ++counts[{p.r, p.g, p.b}];
    }
  }
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  const Pixel background{most->first[0], most->first[1], most->first[2]};
  const int width = right - left;
  const int height = bottom - top;
  std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
  const auto stands_out = [&](int x, int y) { return Contrast(picture.At(x, y), background) >= 1.25; };
  std::vector<Glyph> found;
  for (int y0 = top; y0 < bottom; ++y0) {
    for (int x0 = left; x0 < right; ++x0) {
      const std::size_t index0 = static_cast<std::size_t>(y0 - top) * width + (x0 - left);
      if (seen[index0] != 0 || !stands_out(x0, y0)) {
        continue;
      }
      Glyph glyph;
      glyph.top = y0;
      glyph.bottom = y0;
      std::vector<std::pair<int, int>> open{{x0, y0}};
      seen[index0] = 1;
      while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        ++glyph.pixels;
        glyph.top = std::min(glyph.top, y);
        glyph.bottom = std::max(glyph.bottom, y);
        const double contrast = Contrast(picture.At(x, y), background);
        if (contrast > glyph.contrast) {
          glyph.contrast = contrast;
          glyph.ink = picture.At(x, y);
          glyph.x = x;
          glyph.y = y;
        }
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < left || nx >= right || ny < top || ny >= bottom) {
            continue;
          }
          const std::size_t index = static_cast<std::size_t>(ny - top) * width + (nx - left);
          if (seen[index] == 0 && stands_out(nx, ny)) {
            seen[index] = 1;
            open.emplace_back(nx, ny);
          }
        }
      }
      if (glyph.pixels >= 30 && glyph.bottom - glyph.top >= 8) {  // a speck or a thin rule is no glyph
        found.push_back(glyph);
      }
    }
  }
  return found;
}

// The statistics of a run's end, at the reference size: each line's label and its figure. A
// figure in pure blue on the near-black panel reads at about 2:1; small text needs 4.5:1.
TEST(TitlePictures, EveryColourOfTheGameOverStatisticsReadsOnItsPanel) {
  const PlayedPictures played("over",
                              {"press StartView/Buttons/开始游戏", "press BattleUI/BattleUI/ExitButton",
                               "press PauseView/返回Button", "advance 2", "screenshot over.png", "quit"},
                              "1080x1920");
  ASSERT_EQ(played.Status(), 0) << played.Errors();
  const Picture* over = played.Get("over.png");
  ASSERT_TRUE(over);
  // The statistics panel's lines: the middle of the screen from below the heading to above the
  // button, clear of the panel's frame.
  const int left = over->width * 3 / 10;
  const int right = over->width * 7 / 10;
  const int top = over->height * 205 / 1000;
  const int bottom = over->height * 46 / 100;
  const std::vector<Glyph> glyphs = Glyphs(*over, left, top, right, bottom);
  ASSERT_GE(glyphs.size(), 40u) << "eight lines of labels and figures";
  for (const Glyph& glyph : glyphs) {
    EXPECT_GE(glyph.contrast, 4.5) << fmt::format(
        "a glyph in #{:02x}{:02x}{:02x} at {}, {} reads at {:.2f}:1", glyph.ink.r, glyph.ink.g, glyph.ink.b,
        glyph.x, glyph.y, glyph.contrast);
  }
}

// Every page a player reads, at the reference size: each glyph's ink against the page behind
// it reaches 4.5:1, or 3:1 for text 24 px high or more. The region is the page's text, clear
// of the frames and pictures around it.
TEST(TitlePictures, EveryTextOfThePagesReadsAgainstWhatIsBehindIt) {
  struct Case {
    const char* name;
    std::vector<std::string> open;
    // The region, in hundredths of the width and height.
    int left, top, right, bottom;
  };
  const std::vector<Case> cases = {
      {"title's name", {"advance 1"}, 10, 8, 90, 24},
      {"settings", {"advance 1", "press StartView/Buttons/设置"}, 12, 24, 88, 76},
      {"about",
       {"advance 1", "press StartView/Buttons/设置", "press SettingView/Panel/AboutButton"},
       10,
       20,
       90,
       80},
      {"tips", {"advance 1", "press StartView/Buttons/游戏说明"}, 5, 5, 95, 95},
      {"pause", {"press StartView/Buttons/开始游戏", "press BattleUI/BattleUI/ExitButton"}, 15, 30, 85, 60},
  };
  for (const Case& c : cases) {
    std::vector<std::string> script = c.open;
    script.emplace_back("advance 1");
    script.emplace_back("screenshot page.png");
    script.emplace_back("quit");
    const PlayedPictures played("texts", script, "1080x1920");
    ASSERT_EQ(played.Status(), 0) << c.name << ": " << played.Errors();
    const Picture* page = played.Get("page.png");
    ASSERT_TRUE(page) << c.name;
    const std::vector<Glyph> glyphs = Glyphs(*page, page->width * c.left / 100, page->height * c.top / 100,
                                             page->width * c.right / 100, page->height * c.bottom / 100);
    EXPECT_GE(glyphs.size(), 4u) << c.name;
    for (const Glyph& glyph : glyphs) {
      const double wanted = glyph.bottom - glyph.top + 1 >= 24 ? 3.0 : 4.5;
      EXPECT_GE(glyph.contrast, wanted) << fmt::format(
          "{}: a glyph in #{:02x}{:02x}{:02x} at {}, {} ({} px high) reads at {:.2f}:1", c.name, glyph.ink.r,
          glyph.ink.g, glyph.ink.b, glyph.x, glyph.y, glyph.bottom - glyph.top + 1, glyph.contrast);
    }
  }
}

}  // namespace
