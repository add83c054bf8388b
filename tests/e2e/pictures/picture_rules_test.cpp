// The picture rules fail on a planted fault of each kind: a crafted frame, its backdrop and
// its label list, each wrong in one way, and the same frame right passes.

#include "picture_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pictures {
namespace {

// At 960 rows the picture is half the reference height of 1920, so the sizes in ReadingRules halve
// here: the least size of 32 becomes 16 and the large-text size of 24 becomes 12. The 518400
// pixels are what the fractions in the compare tests are taken of.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

Picture Filled(int r, int g, int b) {
  Picture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (std::size_t at = 0; at < picture.rgba.size(); at += 4) {
    picture.rgba[at] = static_cast<std::uint8_t>(r);
    picture.rgba[at + 1] = static_cast<std::uint8_t>(g);
    picture.rgba[at + 2] = static_cast<std::uint8_t>(b);
    picture.rgba[at + 3] = 255;
  }
  return picture;
}

// "Glyphs": two-pixel strokes every four pixels across the box, as a text's ink would fall.
void Ink(Picture& picture, const Box& box, int r, int g, int b) {
  // The ink keeps two rows and one column clear of the box's edges. At() checks no bounds, so a
  // box has to lie inside the picture. Strokes follow the picture's own x rather than the box's,
  // so crossing texts ink the same columns and the later one paints over the earlier.
  for (int y = box.y0 + 2; y < box.y1 - 2; ++y) {
    for (int x = box.x0 + 1; x < box.x1 - 1; ++x) {
      if (x % 4 < 2) {
        std::uint8_t* pixel = picture.At(x, y);
        pixel[0] = static_cast<std::uint8_t>(r);
        pixel[1] = static_cast<std::uint8_t>(g);
        pixel[2] = static_cast<std::uint8_t>(b);
      }
    }
  }
}

// The defaults pass every rule: 20 px is above the 16 needed at this height, and full alpha makes
// it a text that must be read. The text repeats the path, which is why a finding's subject shows
// the name twice.
Label Text(const std::string& path, Box box, Rgb colour, double px = 20) {
  Label label;
  label.path = path;
  label.box = box;
  label.px = px;
  label.colours = {colour};
  label.alpha = 1;
  label.view = "Panel";
  label.text = path;
  return label;
}

// A dark panel with two light texts well apart, big enough: nothing to find.
struct Frame {
  // The backdrop must be declared before the frame, since members initialise in that order and the
  // frame starts as its copy. Ink then goes to the frame alone, so whatever differs between the
  // two is text.
  Picture backdrop = Filled(20, 18, 24);
  Picture frame = backdrop;
  std::vector<Label> labels;
  Frame() {
    Add(Text("Panel/Title", {100, 100, 300, 130}, {0.95, 0.9, 0.78}), 242, 230, 200);
    Add(Text("Panel/Score", {100, 200, 200, 230}, {0.95, 0.9, 0.78}), 242, 230, 200);
  }
  // The label's colours run 0..1 and the ink 0..255, and nothing ties them together, so the caller
  // passes the same colour twice. Tests that need a listed text without its pixels push to
  // `labels` directly.
  void Add(const Label& label, int r, int g, int b) {
    labels.push_back(label);
    Ink(frame, label.box, r, g, b);
  }
  [[nodiscard]] std::vector<Finding> Check() const {
    return CheckFrame("planted", labels, frame, backdrop, NotRead{}, ReadingRules{});
  }
};

// Joins rule and subject with a space. The rule names hold no space, so the first word of each
// string is the rule.
std::vector<std::string> Rules(const std::vector<Finding>& findings) {
  std::vector<std::string> rules;
  rules.reserve(findings.size());
  for (const Finding& finding : findings) {
    rules.push_back(finding.rule + " " + finding.subject);
  }
  return rules;
}

TEST(PictureRules, ARightFramePasses) {
  const Frame right;
  EXPECT_TRUE(right.Check().empty()) << testing::PrintToString(Rules(right.Check()));
}

TEST(PictureRules, EachPlantedFaultIsFound) {
  struct Case {
    const char* fault;
    void (*plant)(Frame&);
    const char* rule;
    const char* subject;
  };
  const Case cases[] = {
      {"a view told to hide still drawn",
       [](Frame& f) {
         // Readable and clear of other texts, so the hiding flag alone makes the fault.
         Label page = Text("Tips/Text", {60, 400, 480, 440}, {0.95, 0.9, 0.78});
         page.view = "Tips";
         page.hiding = true;
         f.Add(page, 242, 230, 200);
       },
       "left", "Tips/Text"},
      {"a faint text of a hidden view (4% alpha)",
       [](Frame& f) {
         Label load = Text("Load/Percent", {220, 600, 320, 630}, {0.95, 0.9, 0.78});
         load.view = "Load";
         load.hiding = true;
         // At 4% the red channel lands near 0.04 * 242 + 0.96 * 20 = 29, only 9 levels above the
         // backdrop. An alpha under 0.5 excuses a text from being read, but not from being left on
         // the screen.
         load.alpha = 0.04;
         f.Add(load, 29, 27, 32);
       },
       "left", "Load/Percent"},
      {"two numbers touching",
       [](Frame& f) {
         // The box starts at x 200, exactly where Panel/Score ends. Right edges are exclusive, so
         // the two boxes share no pixel, and touching is still reported as an overlap.
         f.Add(Text("Damage/Foe", {200, 200, 240, 230}, {1, 1, 1}), 255, 255, 255);
       },
       "overlap", "Damage/Foe"},
      {"pure blue on near black",
       [](Frame& f) {
         // Blue reaches only about 2.2 against this backdrop, short of the 3 that large text
         // needs.
         f.Add(Text("Over/Kills", {100, 300, 200, 330}, {0, 0, 1}), 0, 0, 255);
       },
       "contrast", "Over/Kills"},
      {"a blue figure after a light caption, in one label",
       [](Frame& f) {
         // Add paints one colour, so the label and its two inks are set by hand. The light caption
         // reads well, and the label must still fail for its blue part.
         Label line = Text("Over/Line", {100, 300, 260, 330}, {0.95, 0.9, 0.78});
         line.colours.push_back({0, 0, 1});
         f.labels.push_back(line);
         Ink(f.frame, {100, 300, 200, 330}, 242, 230, 200);
         Ink(f.frame, {200, 300, 260, 330}, 0, 0, 255);
       },
       "contrast", "Over/Line"},
      {"a figure running off the right edge",
       [](Frame& f) {
         Label figure = Text("Fire/Figure", {500, 600, 540, 630}, {0.95, 0.9, 0.78});
         // The cut count carries the fault: the box ends at 540, the picture's width, so the ink
         // itself stays inside.
         figure.cut = 1;
         f.Add(figure, 242, 230, 200);
       },
       "offscreen", "Fire/Figure"},
      {"a text a third of the size it needs",
       [](Frame& f) {
         f.Add(Text("Node/Name", {100, 500, 140, 506}, {0.95, 0.9, 0.78}, 6), 242, 230, 200);
       },
       "size", "Node/Name"},
  };
  for (const Case& planted : cases) {
    // Each case plants into a fresh frame, so faults cannot add up.
    Frame frame;
    planted.plant(frame);
    const std::vector<std::string> found = Rules(frame.Check());
    // Exactly one finding is required, so a planted fault must not trip a second rule as well. The
    // assertion also guards the found[0] reads below.
    ASSERT_EQ(found.size(), 1U) << planted.fault << ": " << testing::PrintToString(found);
    EXPECT_EQ(found[0].substr(0, found[0].find(' ')), planted.rule) << planted.fault;
    EXPECT_NE(found[0].find(planted.subject), std::string::npos) << planted.fault << ": " << found[0];
  }
}

TEST(PictureRules, ATextUnderAnOpaqueCardIsNotRead) {
  // The label is listed (its object is active) but a card drawn over it hides every pixel:
  // neither its contrast nor its overlap with the card's own text counts.
  Frame frame;
  // Its box encloses Panel/Title, whose ink is in the frame, so another text's pixels must not be
  // taken for this one's.
  frame.labels.push_back(Text("Title/Name", {90, 95, 320, 140}, {1, 0.55, 0.1}));
  EXPECT_TRUE(frame.Check().empty()) << testing::PrintToString(Rules(frame.Check()));
}

TEST(PictureRules, AFadingTextNeedNotBeRead) {
  Frame frame;
  // 8 px is half the size needed and the ink is 6 levels off the backdrop, so only the alpha of
  // 0.3, under the default 0.5, keeps this text from being reported.
  Label fading = Text("Damage/Number", {100, 700, 140, 712}, {0.2, 0.2, 0.2}, 8);
  fading.alpha = 0.3;
  frame.Add(fading, 26, 24, 30);
  EXPECT_TRUE(frame.Check().empty()) << testing::PrintToString(Rules(frame.Check()));
}

TEST(PictureRules, AnOutlinedTextIsReadAgainstItsOutline) {
  Frame frame;
  Label number = Text("Damage/Number", {300, 700, 340, 730}, {1, 0, 0});
  number.outline = Rgb{0, 0, 0};
  number.outline_width = 2;
  frame.Add(number, 255, 0, 0);
  EXPECT_TRUE(frame.Check().empty()) << testing::PrintToString(Rules(frame.Check()));
  // Only the listed outline changes, not the pixels. Red has a contrast of 5.25 against black but
  // about 1.4 against this dark red, while against the backdrop it would still pass with about
  // 4.6.
  frame.labels.back().outline = Rgb{0.8, 0.1, 0.1};
  EXPECT_EQ(Rules(frame.Check()).size(), 1U);
}

TEST(PictureRules, AFlyingNumberMayCrossAFigureButNotAnotherNumber) {
  NotRead not_read;
  not_read.flying = {"Damage/"};
  Frame frame;
  frame.Add(Text("Damage/Player", {150, 195, 190, 235}, {1, 0.3, 0.3}), 255, 77, 77);  // over Panel/Score
  EXPECT_TRUE(CheckFrame("planted", frame.labels, frame.frame, frame.backdrop, not_read, {}).empty());
  // This number crosses both Damage/Player (x 185..190) and Panel/Score (x 185..200). Only the
  // pair of flying texts may be reported.
  frame.Add(Text("Damage/Foe", {185, 195, 230, 235}, {1, 1, 1}), 255, 255, 255);
  const std::vector<std::string> found =
      Rules(CheckFrame("planted", frame.labels, frame.frame, frame.backdrop, not_read, {}));
  ASSERT_EQ(found.size(), 1U) << testing::PrintToString(found);
  EXPECT_EQ(found[0], "overlap Damage/Player \"Damage/Player\" and Damage/Foe \"Damage/Foe\"");
}

TEST(PictureRules, AViewFadingOutIsNoFaultOnAFrameCaughtInItsTransition) {
  Frame frame;
  Label panel = Text("Info/Name", {60, 400, 480, 440}, {0.95, 0.9, 0.78});
  // The view stays "Panel", shared with the two base texts, yet only the label marked as hiding is
  // reported.
  panel.hiding = true;
  frame.Add(panel, 242, 230, 200);
  EXPECT_EQ(Rules(frame.Check()).size(), 1U);
  EXPECT_TRUE(
      CheckFrame("planted", frame.labels, frame.frame, frame.backdrop, NotRead{}, {}, {.at_rest = false})
          .empty());
}

TEST(PictureRules, OnABoardWithNoViewOpenNothingCoversAText) {
  Frame frame;
  frame.labels.push_back(Text("Node/Atk", {100, 780, 110, 800}, {1, 0.7, 0.4}));
  frame.labels.back().covered = 1;     // the HUD drawn over the bottom row
  EXPECT_TRUE(frame.Check().empty());  // under a page that is opened over it, as it may be
  const std::vector<std::string> found = Rules(
      CheckFrame("planted", frame.labels, frame.frame, frame.backdrop, NotRead{}, {}, {.uncovered = true}));
  ASSERT_EQ(found.size(), 1U) << testing::PrintToString(found);
  EXPECT_EQ(found[0], "covered Node/Atk \"Node/Atk\"");
}

TEST(PictureCompare, SaysHowManyPixelsDifferAndWhere) {
  const Picture expected = Filled(10, 10, 10);
  Picture actual = expected;
  Ink(actual, {50, 60, 70, 80}, 200, 200, 200);
  const Difference d = Compare(expected, actual, 16);
  EXPECT_EQ(d.differing, 144);  // 9 columns of strokes, 16 rows
  EXPECT_EQ(d.box.x0, 52);
  EXPECT_EQ(d.box.y0, 62);
  EXPECT_EQ(d.box.x1, 69);
  EXPECT_EQ(d.box.y1, 78);
  // 144 of 518400 pixels is about 0.028%, between the two fractions tried.
  EXPECT_FALSE(d.Within({16, 0.0002}));
  EXPECT_TRUE(d.Within({16, 0.0003}));
  // The strokes differ by 190 levels, under a channel tolerance of 200.
  EXPECT_TRUE(Compare(expected, actual, 200).differing == 0);
  const Picture diff = DiffPicture(expected, actual, 16);
  EXPECT_EQ(diff.At(52, 62)[0], 255);
  // This pixel is also the corner of the difference box. Zero green shows that the yellow border
  // does not paint over a differing pixel.
  EXPECT_EQ(diff.At(52, 62)[1], 0);
  Picture small = expected;
  small.width = 10;
  EXPECT_TRUE(Compare(expected, small, 16).sizes_differ);
}

TEST(PictureCompare, APageLeftDrawnIsNotTheScreenBeforeItOpenedButEmbersAre) {
  const Picture before = Filled(12, 10, 16);
  Picture embers = before;  // a few sparks moved: the same screen
  for (int k = 0; k < 40; ++k) {
    // Each spark inks one or two columns of two rows, 120 pixels in all or about 0.02%, far under
    // the 2% allowed.
    Ink(embers, {10 * k, 300, 10 * k + 5, 306}, 255, 160, 60);
  }
  EXPECT_TRUE(Compare(before, embers, kGoneTolerance.channel).Within(kGoneTolerance));
  Picture page_left = before;  // the tips page's lines still there
  for (int line = 0; line < 12; ++line) {
    // Twelve lines of 219 columns by 26 rows make 68328 pixels, about 13% of the picture.
    Ink(page_left, {50, 100 + 45 * line, 490, 130 + 45 * line}, 242, 230, 200);
  }
  const Difference d = Compare(before, page_left, kGoneTolerance.channel);
  EXPECT_FALSE(d.Within(kGoneTolerance));
  EXPECT_EQ(d.box.x0, 52);
  EXPECT_EQ(d.box.y0, 102);
}

TEST(PictureRules, LuminanceAndContrastAreWcags) {
  EXPECT_NEAR(ContrastRatio(Luminance({1, 1, 1}), Luminance({0, 0, 0})), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Luminance({0, 0, 1}), Luminance({0, 0, 0})), 2.44, 0.01);
  // Mid grey gives 0.214 and not 0.5 because the sRGB channels are linearised before they are
  // weighted.
  EXPECT_NEAR(Luminance({0.5, 0.5, 0.5}), 0.214, 0.001);
}

TEST(PictureRules, ReadsTheRunnersLabelLines) {
  std::vector<Label> labels;
  std::string error;
  ASSERT_TRUE(ParseLabels({"labels 1",
                           "label A/B x=1 y=2 w=30 h=40 px=17.5 colour=#FF0000,#00ff00 alpha=0.50 "
                           "outline=#000000/1.5 covered=0.25 cut=2 view=Over:hiding text=<b>a b</b>\\nc"},
                          labels, error))
      << error;
  ASSERT_EQ(labels.size(), 1U);
  EXPECT_EQ(labels[0].path, "A/B");
  // The line gives a width and a height, while the box holds exclusive edges: 1 + 30 = 31 and 2 +
  // 40 = 42.
  EXPECT_EQ(labels[0].box.x1, 31);
  EXPECT_EQ(labels[0].box.y1, 42);
  EXPECT_EQ(labels[0].colours.size(), 2U);
  EXPECT_TRUE(labels[0].hiding);
  EXPECT_EQ(labels[0].view, "Over");
  EXPECT_DOUBLE_EQ(labels[0].outline_width, 1.5);
  EXPECT_DOUBLE_EQ(labels[0].covered, 0.25);
  EXPECT_EQ(labels[0].cut, 2);
  // The text runs to the end of the line, spaces and tags included, and its line break stays as a
  // backslash and an n.
  EXPECT_EQ(labels[0].text, "<b>a b</b>\\nc");
  EXPECT_FALSE(ParseLabels({"labels 1", "label A/B x=1 y=2 w=30 text=a"}, labels, error));
  EXPECT_NE(error.find("lacks"), std::string::npos);
}

}  // namespace
}  // namespace pictures
