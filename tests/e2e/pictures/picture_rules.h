#pragma once
// What the picture checks measure: two pictures compared pixel by pixel (how many differ,
// where, a picture of where), the texts of a frame as the runner's `labels` lists them, and the
// rules a reference picture can miss: a view that hid leaves no pixel, no two texts overlap,
// every text a player must read has the contrast and the size to be read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel

  [[nodiscard]] const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
  [[nodiscard]] std::uint8_t* At(int x, int y) {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

// A PNG read as RGBA; false with `error` naming the file.
bool ReadPng(const std::string& path, Picture& picture, std::string& error);
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

// A pixel differs when one of its colour channels differs by more than `channel`; two
// pictures match when no more than `fraction` of their pixels differ.
struct Tolerance {
  int channel = 0;
  double fraction = 0;
};

// A reference is the same picture: at most 0.02% of its pixels (about a hundred of 540 x 960)
// may differ by more than 16 levels of a channel.
inline constexpr Tolerance kReferenceTolerance{16, 0.0002};
// A screen after a view hid is the screen before it opened, but for what moves on its own (the
// title's embers and its bobbing, flickering name): at most 2% of the pixels differ by more than
// 48; and drawn without their texts (the name gone), at most 0.2%.
inline constexpr Tolerance kGoneTolerance{48, 0.02};
inline constexpr Tolerance kGoneBareTolerance{48, 0.002};

struct Box {
  int x0 = 0;  // left, top: inclusive; right, bottom: exclusive
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  [[nodiscard]] int Width() const { return x1 - x0; }
  [[nodiscard]] int Height() const { return y1 - y0; }
  [[nodiscard]] bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct Difference {
  bool sizes_differ = false;
  long differing = 0;  // pixels past the channel tolerance
  long pixels = 0;
  int largest = 0;  // the largest channel difference seen
  Box box;          // around every differing pixel
  [[nodiscard]] double Fraction() const {
    return pixels == 0 ? 0 : static_cast<double>(differing) / static_cast<double>(pixels);
  }
  [[nodiscard]] bool Within(const Tolerance& tolerance) const {
    return !sizes_differ && Fraction() <= tolerance.fraction;
  }
  // "1234 pixels (0.24%) differ, up to 200 a channel, within x 10..200, y 30..90".
  [[nodiscard]] std::string Describe() const;
};

Difference Compare(const Picture& expected, const Picture& actual, int channel);
// `actual` greyed and darkened, its differing pixels red and the box around them yellow.
Picture DiffPicture(const Picture& expected, const Picture& actual, int channel);

struct Rgb {
  double r = 0;  // 0..1
  double g = 0;
  double b = 0;
};

// WCAG relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double Luminance(Rgb colour);
double ContrastRatio(double luminance_a, double luminance_b);

// One line of `labels`.
struct Label {
  std::string path;
  Box box;
  double px = 0;
  std::vector<Rgb> colours;
  double alpha = 0;
  std::optional<Rgb> outline;
  double outline_width = 0;
  double covered = 0;  // the share of its glyphs what is drawn after it hides
  int cut = 0;         // how many of its glyphs the screen's edge cuts
  std::string view;    // the outermost panel, "-" for none
  bool hiding = false;
  std::string text;
};

// The labels of a "labels N" block; the first line is the header. False with `error`.
bool ParseLabels(const std::vector<std::string>& lines, std::vector<Label>& labels, std::string& error);

// What a check found wrong with a screen.
struct Finding {
  std::string screen;
  std::string rule;     // reference, gone, left, overlap, contrast, size
  std::string subject;  // what the fault is about: a label's path and text, a picture's name
  std::string message;
};

// The texts a player need not read (not-read.txt): a text fading (its alpha under
// `fading_below`) and the paths or texts the list names. A text covered by something opaque,
// or of which nothing reaches the screen, is left out by the measurement itself.
struct NotRead {
  double fading_below = 0.5;
  std::vector<std::string> paths;  // a label whose path contains one of these
  std::vector<std::string> texts;  // or whose text is one of these
  // Texts that fly over the board (damage numbers): their overlap with a text of another kind
  // is not counted; two of them overlapping still is.
  std::vector<std::string> flying;
  [[nodiscard]] bool Flies(const Label& label) const;
  [[nodiscard]] bool Excludes(const Label& label) const;
};
bool ReadNotRead(const std::string& file, NotRead& list, std::string& error);

// The size and contrast a text needs, at the reference height of 1920 pixels; a picture of
// another height scales the sizes.
struct ReadingRules {
  double least_px = 32;
  double large_px = 24;  // from this size on the large-text contrast applies
  double contrast = 4.5;
  double large_contrast = 3;
  double reference_height = 1920;
};

// How a label shows in its frame, measured on the picture and the same frame drawn without
// any text.
struct LabelShowing {
  bool drawn = false;    // some pixel of the text reaches the screen
  bool covered = false;  // the text should show clearly, but something drawn over it hides it
  int strongest = 0;     // the largest channel difference the text makes
  double contrast = 0;   // what its glyphs' strong pixels reach against what lies behind them
};
LabelShowing MeasureLabel(const Label& label, const Picture& frame, const Picture& backdrop);

// What a script says of a frame.
struct FrameKind {
  bool at_rest = true;     // false: caught in a transition, a view may still be fading out
  bool uncovered = false;  // no view is open over it, so nothing may cover a text
};

// The rules on one frame: a text of a view told to hide still drawn ("left", on a frame at
// rest), a text something drawn over it covers ("covered", on an uncovered frame), a text the
// screen's edge cuts ("offscreen"), two texts overlapping, a must-read text too dim or too
// small.
std::vector<Finding> CheckFrame(const std::string& screen, const std::vector<Label>& labels,
                                const Picture& frame, const Picture& backdrop, const NotRead& not_read,
                                const ReadingRules& rules, const FrameKind& kind = {});

// A fault already known, waiting for its mend: findings it matches are reported as known.
struct KnownFault {
  std::string screen;   // a screen's name, or its beginning followed by "*"
  std::string rule;     // or "*"
  std::string subject;  // a part of the finding's subject
  std::string fault;    // what it waits for
  int line = 0;
  [[nodiscard]] bool Matches(const Finding& finding) const;
};
bool ReadKnownFaults(const std::string& file, std::vector<KnownFault>& faults, std::string& error);

}  // namespace pictures
