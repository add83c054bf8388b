/*
 * Reads and writes PNG pictures, measures how two of them differ, and judges whether the texts of
 * a frame can be read. ParseLabels turns the printed label lines into Label values, and CheckFrame
 * passes each to MeasureLabel, which compares the frame with a backdrop drawn without the texts:
 * what changed inside a label's box is taken as its glyphs. From those measures CheckFrame makes
 * findings about leftover, covered, cut, small, faint and overlapping texts. The two list readers
 * share ForEachEntry and supply the exceptions: NotRead is consulted during the check, KnownFault
 * is matched against finished findings. Nothing is kept between calls.
 */
#include "picture_rules.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace pictures {

// Decodes any PNG that libpng reads into tightly packed RGBA, 8 bits a channel. When the header
// cannot be read `picture` is left as it was; when decoding fails later it already has its new
// size, so a caller must not use it after false.
bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = path + ": not a readable PNG: " + image.message;
    return false;
  }
  // The format has to be set between the two libpng calls: PNG_IMAGE_SIZE computes from it, and
  // the second call converts to it. At 4 bytes a pixel a picture of 10 x 5 needs 200 bytes.
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
    error = path + ": cannot decode: " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// Expects rgba to hold width * height * 4 bytes without padding; the row stride of 0 tells libpng
// that the rows follow each other directly.
bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), 0, nullptr) == 0) {
    error = path + ": cannot write: " + image.message;
    return false;
  }
  return true;
}

namespace {

// The largest difference among red, green and blue; alpha is not looked at. (10, 20, 30) against
// (12, 20, 25) gives 5.
int ChannelDifference(const std::uint8_t* a, const std::uint8_t* b) {
  int most = 0;
  for (int c = 0; c < 3; ++c) {
    most = std::max(most, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
  }
  return most;
}

// Cuts a box to the picture so that loops over it stay inside the pixel data. -5..10 becomes
// 0..10, and a box wholly outside collapses to no width or no height.
Box Clipped(Box box, const Picture& picture) {
  box.x0 = std::clamp(box.x0, 0, picture.width);
  box.x1 = std::clamp(box.x1, 0, picture.width);
  box.y0 = std::clamp(box.y0, 0, picture.height);
  box.y1 = std::clamp(box.y1, 0, picture.height);
  return box;
}

// Undoes the sRGB curve for a channel of 0 to 1, because luminance adds up light and not stored
// values: 0.5 becomes about 0.214.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

Rgb PixelColour(const std::uint8_t* pixel) { return {pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0}; }

// The end also loses a carriage return, so an entry from a file with CRLF line ends compares like
// one without.
std::string Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) {
    return {};
  }
  const std::size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

// The text as a player reads it: tags left out, line breaks as spaces, at most 24 characters.
std::string Readable(const std::string& text) {
  std::string plain;
  bool in_tag = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\\n") == 0) {
      plain += ' ';
      ++at;
    } else if (text[at] == '<') {
      in_tag = true;
    } else if (text[at] == '>' && in_tag) {
      in_tag = false;
    } else if (!in_tag) {
      plain += text[at];
    }
  }
  // Cut on a character boundary of UTF-8.
  std::size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted. The cut comes at the
  // first byte of the 25th character, so a text of exactly 24 stays whole and gets no dots.
  for (std::size_t at = 0; at < plain.size(); ++at) {
    if ((static_cast<unsigned char>(plain[at]) & 0xC0U) != 0x80U && ++characters > 24) {
      return plain.substr(0, at) + "...";
    }
  }
  return plain;
}

// Names a label in findings. The known faults are matched against this string, so changing its
// form can stop their entries from matching.
std::string Subject(const Label& label) { return label.path + " \"" + Readable(label.text) + "\""; }

// Takes a format with one floating-point value. The result is cut at 63 characters; the longest
// message made here, that of a covered text, takes 60 at 100%.
std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Accepts exactly # and six digits, in either case, and leaves `colour` alone otherwise. Each
// digit shifts the value by four bits, so "#FF8000" ends as 1, 0.502 and 0.
bool ParseHex(std::string_view hex, Rgb& colour) {
  if (hex.size() != 7 || hex[0] != '#') {
    return false;
  }
  unsigned value = 0;
  for (char c : hex.substr(1)) {
    value <<= 4U;
    if (c >= '0' && c <= '9') {
      value |= static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<unsigned>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<unsigned>(c - 'a' + 10);
    } else {
      return false;
    }
  }
  colour = {((value >> 16U) & 0xFFU) / 255.0, ((value >> 8U) & 0xFFU) / 255.0, (value & 0xFFU) / 255.0};
  return true;
}

// The whole text must be a finite number: "12px", "" and "inf" are refused. `value` is written
// even then, so it means something only after true.
bool ParseNumber(std::string_view text, double& value) {
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(value);
}

}  // namespace

std::string Difference::Describe() const {
  if (sizes_differ) {
    return "the pictures are of different sizes";
  }
  std::ostringstream out;
  // The box ends one past the last pixel, hence the - 1: a box of 10 to 20 prints as "x 10..19"
  // with a width of 10.
  out << differing << " pixels (" << Format("%.3f", Fraction() * 100) << "%) differ, up to " << largest
      << " a channel, within x " << box.x0 << ".." << box.x1 - 1 << ", y " << box.y0 << ".." << box.y1 - 1
      << " (" << box.Width() << " x " << box.Height() << ")";
  return out.str();
}

// Counts the pixels in which a channel differs by more than `channel`; a difference of exactly
// that much passes. `largest` also takes in the differences that pass. Pictures of different sizes
// are not compared at all, and just the flag is set.
Difference Compare(const Picture& expected, const Picture& actual, int channel) {
  Difference difference;
  if (expected.width != actual.width || expected.height != actual.height) {
    difference.sizes_differ = true;
    return difference;
  }
  difference.pixels = static_cast<long>(expected.width) * expected.height;
  // Starts inside out, so the first differing pixel sets all four sides: a single one at (4, 7)
  // gives 4, 7 to 5, 8.
  difference.box = {expected.width, expected.height, 0, 0};
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const int d = ChannelDifference(expected.At(x, y), actual.At(x, y));
      difference.largest = std::max(difference.largest, d);
      if (d > channel) {
        ++difference.differing;
        difference.box.x0 = std::min(difference.box.x0, x);
        difference.box.y0 = std::min(difference.box.y0, y);
        difference.box.x1 = std::max(difference.box.x1, x + 1);
        difference.box.y1 = std::max(difference.box.y1, y + 1);
      }
    }
  }
  // With no differing pixel the box is still inside out, so it is put back to an empty one.
  if (difference.differing == 0) {
    difference.box = {};
  }
  return difference;
}

// Paints the differing pixels red over a dark grey copy of `actual`. It must get the same
// `channel` as the comparison it explains, or it marks other pixels. With different sizes it
// returns `actual` unchanged.
Picture DiffPicture(const Picture& expected, const Picture& actual, int channel) {
  Picture out = actual;
  const Difference difference = Compare(expected, actual, channel);
  if (difference.sizes_differ) {
    return out;
  }
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      std::uint8_t* pixel = out.At(x, y);
      // The sum over 9 is a third of the mean, so white becomes 85 and the red stands out even on
      // a bright picture.
      const auto grey = static_cast<std::uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 9);
      const bool differs = ChannelDifference(expected.At(x, y), actual.At(x, y)) > channel;
      pixel[0] = differs ? 255 : grey;
      pixel[1] = differs ? 0 : grey;
      pixel[2] = differs ? 0 : grey;
      pixel[3] = 255;
    }
  }
  // The yellow frame runs one pixel outside the box, so it hides none of the differing pixels.
  // Where the box touches the picture's edge, mark() drops the points that fall outside.
  if (!difference.box.Empty()) {
    const Box& box = difference.box;
    const auto mark = [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < out.width && y < out.height) {
        std::uint8_t* pixel = out.At(x, y);
        pixel[0] = 255;
        pixel[1] = 230;
        pixel[2] = 0;
      }
    };
    for (int x = box.x0 - 1; x <= box.x1; ++x) {
      mark(x, box.y0 - 1);
      mark(x, box.y1);
    }
    for (int y = box.y0 - 1; y <= box.y1; ++y) {
      mark(box.x0 - 1, y);
      mark(box.x1, y);
    }
  }
  return out;
}

// Relative luminance as WCAG defines it; the weights add up to 1, so black gives 0 and white 1.
double Luminance(Rgb colour) {
  return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

// The order of the two does not matter. The result runs from 1 for equal luminances to 21 for
// black and white, 1.05 / 0.05.
double ContrastRatio(double luminance_a, double luminance_b) {
  return (std::max(luminance_a, luminance_b) + 0.05) / (std::min(luminance_a, luminance_b) + 0.05);
}

// Reads lines of the form "label PATH KEY=VALUE ... text=TEXT", the keys in any order. Element 0
// is the block's header and is skipped. The first bad line ends the parse with false, and `labels`
// then holds those before it.
bool ParseLabels(const std::vector<std::string>& lines, std::vector<Label>& labels, std::string& error) {
  labels.clear();
  for (std::size_t index = 1; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const auto fail = [&](const std::string& why) {
      error = "label line " + std::to_string(index) + ": " + why;
      error += ": ";
      error += line;
      return false;
    };
    if (line.rfind("label ", 0) != 0) {
      return fail("does not begin with \"label \"");
    }
    // The text is last because it may hold spaces and = signs: everything after the first " text="
    // belongs to it, and the fields are read only from what stands before.
    const std::size_t text_at = line.find(" text=");
    if (text_at == std::string::npos) {
      return fail("no text=");
    }
    Label label;
    label.text = line.substr(text_at + 6);
    std::istringstream fields(line.substr(6, text_at - 6));
    fields >> label.path;
    std::string field;
    int seen = 0;
    while (fields >> field) {
      const std::size_t equals = field.find('=');
      if (equals == std::string::npos) {
        return fail("\"" + field + "\" is not KEY=VALUE");
      }
      const std::string key = field.substr(0, equals);
      const std::string value = field.substr(equals + 1);
      double number = 0;
      const bool numeric = ParseNumber(value, number);
      if (key == "x" || key == "y" || key == "w" || key == "h" || key == "px" || key == "alpha" ||
          key == "covered" || key == "cut") {
        if (!numeric) {
          return fail(key + " is not a number");
        }
        // Box sides are whole pixels. Width and height wait in x1 and y1 until the line is read,
        // since x and y may come after them.
        const int whole = static_cast<int>(std::lround(number));
        if (key == "x") {
          label.box.x0 = whole;
        } else if (key == "y") {
          label.box.y0 = whole;
        } else if (key == "w") {
          label.box.x1 = whole;
        } else if (key == "h") {
          label.box.y1 = whole;
        } else if (key == "px") {
          label.px = number;
        } else if (key == "covered") {
          label.covered = number;
        } else if (key == "cut") {
          label.cut = whole;
        } else {
          label.alpha = number;
        }
        ++seen;
      } else if (key == "colour") {
        // A text can have several colours, separated by commas; "#FFFFFF,#FF0000" gives two, and
        // each is later measured by itself.
        std::istringstream list(value);
        std::string hex;
        while (std::getline(list, hex, ',')) {
          Rgb colour;
          if (!ParseHex(hex, colour)) {
            return fail("colour " + hex + " is not #RRGGBB");
          }
          label.colours.push_back(colour);
        }
        ++seen;
      } else if (key == "outline") {
        if (value != "-") {
          const std::size_t slash = value.find('/');
          Rgb colour;
          if (slash == std::string::npos || !ParseHex(value.substr(0, slash), colour) ||
              !ParseNumber(value.substr(slash + 1), label.outline_width)) {
            return fail("outline is neither - nor #RRGGBB/WIDTH");
          }
          label.outline = colour;
        }
        ++seen;
      } else if (key == "view") {
        // "menu:hiding" is a label of the view menu that was told to hide; without a colon the
        // whole value is the view's name.
        const std::size_t colon = value.find(':');
        label.view = value.substr(0, colon);
        label.hiding = colon != std::string::npos && value.substr(colon + 1) == "hiding";
        ++seen;
      }
    }
    // Eight numbers, the colour, the outline and the view make 11. Keys not known here are ignored
    // and not counted, so a new required key must raise this number and be added to the message.
    if (seen != 11) {
      return fail("it lacks one of x y w h px colour alpha outline covered cut view");
    }
    // Turns width and height into the far sides: x=10 with w=30 gives x1 = 40, one past the last
    // pixel.
    label.box.x1 += label.box.x0;
    label.box.y1 += label.box.y0;
    labels.push_back(std::move(label));
  }
  return true;
}

// True for a text the size and contrast rules leave out. A path entry matches anywhere in the
// label's path, while a text entry must equal the readable form, so a longer text is listed by its
// first 24 characters and "...".
bool NotRead::Excludes(const Label& label) const {
  if (label.alpha < fading_below) {
    return true;
  }
  const std::string readable = Readable(label.text);
  return std::ranges::any_of(
             paths, [&](const std::string& part) { return label.path.find(part) != std::string::npos; }) ||
         std::ranges::find(texts, readable) != texts.end();
}

bool NotRead::Flies(const Label& label) const {
  return std::ranges::any_of(
      flying, [&](const std::string& part) { return label.path.find(part) != std::string::npos; });
}

namespace {

// Calls `entry` with each line of `file` that is neither blank nor a comment, and its number;
// false, with `error` set, when the file cannot be read or `entry` refuses a line.
bool ForEachEntry(const std::string& file, std::string& error,
                  const std::function<bool(const std::string& line, int number)>& entry) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string trimmed = Trimmed(line);
    // The line goes to `entry` untrimmed, and skipped lines are counted too, so the number in a
    // message is the line's place in the file.
    if (!trimmed.empty() && trimmed[0] != '#' && !entry(line, number)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Reads entries of the form "KIND ARGUMENT | REASON" and adds them to `list`. The first entry it
// refuses stops the reading with false, and those before it stay in the list.
bool ReadNotRead(const std::string& file, NotRead& list, std::string& error) {
  return ForEachEntry(file, error, [&](const std::string& line, int number) {
    const std::string entry = Trimmed(line.substr(0, line.find('|')));
    if (entry.empty() || entry[0] == '#') {
      return true;
    }
    const auto fail = [&](const std::string& why) {
      error = file + ":" + std::to_string(number);
      error += ": ";
      error += why;
      return false;
    };
    if (line.find('|') == std::string::npos || Trimmed(line.substr(line.find('|') + 1)).empty()) {
      return fail("an entry needs its reason after a |");
    }
    // Only the first space divides, so "text New game" gives the kind "text" and the argument "New
    // game".
    const std::size_t space = entry.find(' ');
    const std::string kind = entry.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : Trimmed(entry.substr(space + 1));
    // covered and hidden are accepted but store nothing: CheckFrame passes over covered and
    // undrawn texts without asking the list.
    if (kind == "fading") {
      if (!ParseNumber(argument, list.fading_below)) {
        return fail("fading needs the alpha below which a text is fading");
      }
    } else if (kind == "path" && !argument.empty()) {
      list.paths.push_back(argument);
    } else if (kind == "text" && !argument.empty()) {
      list.texts.push_back(argument);
    } else if (kind == "flies" && !argument.empty()) {
      list.flying.push_back(argument);
    } else if (kind != "covered" && kind != "hidden") {
      return fail("the kind is none of fading, covered, hidden, path PART, text TEXT, flies PART");
    }
    return true;
  });
}

namespace {

// Which of the text's colours made the change a pixel shows (frame against backdrop): the one
// it points towards, by no more than that colour laid on at full strength; -1 for none, as for
// another text's ink of another colour in the same box.
int OwnColour(const Label& label, const std::uint8_t* shown, const std::uint8_t* behind) {
  double change[3];
  double change_length = 0;
  for (int c = 0; c < 3; ++c) {
    change[c] = static_cast<double>(shown[c]) - static_cast<double>(behind[c]);
    change_length += change[c] * change[c];
  }
  // An unchanged pixel has no direction, and the cosine below would divide by zero.
  if (change_length == 0) {
    return -1;
  }
  int best = -1;
  // 0.95 allows about 18 degrees between the two directions. With white text on black, a grey
  // pixel points exactly towards white and is taken; (128, 0, 0) has a cosine of 0.58 and is not.
  double best_cosine = 0.95;
  for (std::size_t k = 0; k < label.colours.size(); ++k) {
    const Rgb& colour = label.colours[k];
    const double own[3] = {colour.r * 255, colour.g * 255, colour.b * 255};
    double towards_length = 0;
    double dot = 0;
    for (int c = 0; c < 3; ++c) {
      const double towards = own[c] - static_cast<double>(behind[c]);
      towards_length += towards * towards;
      dot += towards * change[c];
    }
    // A colour equal to what is behind it cannot show in this pixel, and it too would divide by
    // zero.
    if (towards_length == 0) {
      continue;
    }
    const double cosine = dot / std::sqrt(towards_length * change_length);
    // The lengths are squared, so 1.21 allows a change 1.1 times as long as the full step, and 64
    // adds a little room for short ones. On black, a text of grey 100 does not claim a white
    // pixel, though the direction fits.
    if (cosine >= best_cosine && change_length <= towards_length * 1.21 + 64) {
      best = static_cast<int>(k);
      best_cosine = cosine;
    }
  }
  return best;
}

bool OwnInk(const Label& label, const std::uint8_t* shown, const std::uint8_t* behind) {
  return OwnColour(label, shown, behind) >= 0;
}

}  // namespace

// Measures how strongly a label shows, whether something covers it, and its contrast. The backdrop
// must have the frame's size; when it has not, or the box lies off the frame, nothing is measured
// and the result keeps its initial values.
LabelShowing MeasureLabel(const Label& label, const Picture& frame, const Picture& backdrop) {
  LabelShowing showing;
  const Box box = Clipped(label.box, frame);
  if (box.Empty() || frame.width != backdrop.width || frame.height != backdrop.height) {
    return showing;
  }
  // The largest change the label's colours could make at its alpha. White at alpha 0.5 over black
  // gives 127, so the text then counts as covered when its own ink changes no pixel by more than
  // 31.
  int expected = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t* behind = backdrop.At(x, y);
      if (OwnInk(label, frame.At(x, y), behind)) {
        showing.strongest = std::max(showing.strongest, ChannelDifference(frame.At(x, y), behind));
      }
      for (const Rgb& colour : label.colours) {
        const double own[3] = {colour.r * 255, colour.g * 255, colour.b * 255};
        for (int c = 0; c < 3; ++c) {
          expected = std::max(expected, static_cast<int>(label.alpha * std::fabs(own[c] - behind[c])));
        }
      }
    }
  }
  // A change of one or two levels does not count as drawn.
  showing.drawn = showing.strongest >= 3;
  // A text that should stand out by at least 48 levels but shows less than a quarter of that
  // lies under something drawn over it.
  // Or the runner saw something opaque drawn over most of its glyphs.
  showing.covered = (expected >= 48 && showing.strongest * 4 < expected) || label.covered >= 0.5;
  // An outlined text is judged by its colours against the outline alone, and the pixels are not
  // used. The lowest ratio counts, so the contrast starts far above any real one.
  if (label.outline && label.outline_width >= 1) {
    // An outline is the background it is drawn to be read on.
    showing.contrast = 1e9;
    for (const Rgb& colour : label.colours) {
      showing.contrast =
          std::min(showing.contrast, ContrastRatio(Luminance(colour), Luminance(*label.outline)));
    }
    return showing;
  }
  // The glyphs' strong pixels (the stronger half of the difference the text makes, not its
  // soft edges) against the same pixels drawn without the text: the median of each colour's
  // (of a colour with a few such pixels at least), the lowest of them.
  const int ink = std::max(6, showing.strongest / 2);
  // One list of ratios for each colour, so a faint colour is not hidden by the many pixels of a
  // strong one.
  std::vector<std::vector<double>> ratios(label.colours.size());
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint8_t* shown = frame.At(x, y);
      const std::uint8_t* behind = backdrop.At(x, y);
      // With a strongest change of 200 only pixels changed by 100 or more are taken; the floor of
      // 6 applies to very faint texts.
      const int colour = ChannelDifference(shown, behind) >= ink ? OwnColour(label, shown, behind) : -1;
      if (colour >= 0) {
        ratios[static_cast<std::size_t>(colour)].push_back(
            ContrastRatio(Luminance(PixelColour(shown)), Luminance(PixelColour(behind))));
      }
    }
  }
  constexpr std::size_t kFewestPixels = 6;
  showing.contrast = 0;
  for (std::vector<double>& of_colour : ratios) {
    if (of_colour.size() < kFewestPixels) {
      continue;
    }
    // nth_element sorts just far enough to put the middle value in place. Of six values it takes
    // the fourth smallest.
    const auto middle = of_colour.begin() + static_cast<std::ptrdiff_t>(of_colour.size() / 2);
    std::nth_element(of_colour.begin(), middle, of_colour.end());
    // 0 stands for "none yet", which no ratio can be, since the smallest is 1.
    showing.contrast = showing.contrast == 0 ? *middle : std::min(showing.contrast, *middle);
  }
  if (showing.contrast == 0) {
    showing.contrast = 1;  // no glyph stands out from what is behind it
  }
  return showing;
}

// Runs the rules label by label, then compares the remaining texts in pairs. The order of the
// tests decides what is reported: a label found left over or covered gets that finding and no
// other, and a text that does not show is not measured for size or contrast.
std::vector<Finding> CheckFrame(const std::string& screen, const std::vector<Label>& labels,
                                const Picture& frame, const Picture& backdrop, const NotRead& not_read,
                                const ReadingRules& rules, const FrameKind& kind) {
  std::vector<Finding> findings;
  // The sizes in the rules are meant for reference_height; this carries them over to the frame's
  // own height.
  const double scale = frame.height / rules.reference_height;
  std::vector<const Label*> seen;
  for (const Label& label : labels) {
    const LabelShowing showing = MeasureLabel(label, frame, backdrop);
    // In a frame caught in a transition a hiding view may still be fading, so this is asked only
    // of frames at rest.
    if (kind.at_rest && label.hiding && showing.drawn) {
      findings.push_back({screen, "left", Subject(label),
                          "a text of " + label.view +
                              ", a view told to hide, is still drawn (it changes pixels by up to " +
                              std::to_string(showing.strongest) + " levels)"});
      continue;
    }
    // Must come before the test for drawn texts: one wholly under something opaque changes no
    // pixel and would be dropped there in silence.
    if (kind.uncovered && label.covered >= 0.25 && label.alpha >= not_read.fading_below) {
      findings.push_back(
          {screen, "covered", Subject(label),
           Format("%.0f%% of its glyphs lie under something opaque drawn after it", label.covered * 100)});
      continue;
    }
    if (!showing.drawn || showing.covered || label.alpha < not_read.fading_below) {
      continue;
    }
    // Texts the list excludes stay in `seen`, so they are still checked for the screen's edge and
    // for overlap. The pointers lead into `labels`, which must not change while they are used.
    seen.push_back(&label);
    if (label.cut > 0) {
      findings.push_back({screen, "offscreen", Subject(label),
                          std::to_string(label.cut) + " of its glyphs run off the screen's edge"});
    }
    if (not_read.Excludes(label)) {
      continue;
    }
    const double least = rules.least_px * scale;
    // The margin matches the one decimal that is printed: 11.96 px against 12 passes, where the
    // message would read "12.0 under 12".
    if (label.px + 0.05 < least) {
      findings.push_back({screen, "size", Subject(label),
                          Format("drawn at %.1f px, ", label.px) + Format("under the %.0f px ", least) +
                              "a text a player must read needs at this size"});
    }
    // Large texts may have their own contrast limit, with the same margin deciding what is large.
    // The 0.005 below fits the two printed decimals: 4.496 shows as 4.50 and passes a limit of
    // 4.5.
    const double needed = label.px + 0.05 >= rules.large_px * scale ? rules.large_contrast : rules.contrast;
    if (showing.contrast + 0.005 < needed) {
      findings.push_back({screen, "contrast", Subject(label),
                          Format("contrast %.2f:1 against what is drawn behind it, ", showing.contrast) +
                              Format("under the %.1f:1 needed", needed)});
    }
  }
  // Texts closer than a pixel (two at the reference size) read as one.
  const int gap = std::max(1, static_cast<int>(std::lround(2 * scale)));
  // `j` starts after `i`, so each pair is tested once and no text against itself.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      const Box& a = seen[i]->box;
      const Box& b = seen[j]->box;
      // A number flying over a figure, or a view fading out over the next (a frame caught in
      // its transition), is no layout of two texts in one place.
      if (not_read.Flies(*seen[i]) != not_read.Flies(*seen[j]) || seen[i]->hiding != seen[j]->hiding) {
        // Skipped when just one of the two flies or hides; two flying texts, or two of hiding
        // views, are still compared.
        continue;
      }
      // The boxes must come within the gap both across and down. With a gap of 2 and `a` ending at
      // 100, a text starting at 101 touches it and one at 102 does not.
      if (a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap) {
        findings.push_back({screen, "overlap", Subject(*seen[i]) + " and " + Subject(*seen[j]),
                            "the two texts overlap or touch (" + std::to_string(a.x0) + "," +
                                std::to_string(a.y0) + " " + std::to_string(a.Width()) + "x" +
                                std::to_string(a.Height()) + " and " + std::to_string(b.x0) + "," +
                                std::to_string(b.y0) + " " + std::to_string(b.Width()) + "x" +
                                std::to_string(b.Height()) + ")"});
      }
    }
  }
  return findings;
}

// A screen ending in * matches by its beginning: "map*" takes "map" and "map_open", and "*" alone
// takes every screen. The rule must be equal or "*", and the subject need only occur somewhere in
// the finding's.
bool KnownFault::Matches(const Finding& finding) const {
  const bool screen_matches = screen.ends_with('*')
                                  ? finding.screen.starts_with(screen.substr(0, screen.size() - 1))
                                  : screen == finding.screen;
  return screen_matches && (rule == "*" || rule == finding.rule) &&
         finding.subject.find(subject) != std::string::npos;
}

bool ReadKnownFaults(const std::string& file, std::vector<KnownFault>& faults, std::string& error) {
  return ForEachEntry(file, error, [&](const std::string& line, int number) {
    std::vector<std::string> parts;
    std::istringstream fields(line);
    std::string part;
    // Each | divides, so a fault text that holds one itself gives five parts and is refused.
    while (std::getline(fields, part, '|')) {
      parts.push_back(Trimmed(part));
    }
    if (parts.size() != 4 || parts[0].empty() || parts[1].empty() || parts[2].empty() || parts[3].empty()) {
      error =
          file + ":" + std::to_string(number) + ": an entry is SCREEN | RULE | SUBJECT | FAULT IT WAITS FOR";
      return false;
    }
    // The line number is kept because picture_check marks used entries by it and prints it for
    // those no longer seen.
    faults.push_back({parts[0], parts[1], parts[2], parts[3], number});
    return true;
  });
}

}  // namespace pictures
