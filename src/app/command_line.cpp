/*
 * Turns the program's arguments into an Options value, and turns a command back into text a shell
 * can run. ParseCommandLine walks the arguments from left to right, looks each name up in kFlags
 * and lets that entry's apply function check and store the value. CheckCombination then judges the
 * finished set, so the order of flags doesn't matter to it, and it may fill in a frame count. The
 * first failure ends the parse: its text goes to `error` and no options come back.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/core/edit_distance.h"

namespace app {
namespace {

// Succeeds only if the whole text is one number that fits T. std::from_chars skips no spaces,
// takes no plus sign and stops at the first foreign character, so "12a" is caught by ptr == end
// and an overflow by ec. For "12a", `out` already holds 12 when this returns false, so use it only
// after true.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "540x960" (or "540X960") within the accepted range.
bool ParseWindowSize(const std::string& text, WindowSize& size, std::string& error) {
  // Splits at the first x: "540x960x2" leaves "960x2" for the height, which ParseNumber refuses
  // because it doesn't end at the digits.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos || !ParseNumber(std::string_view(text).substr(0, x), size.width) ||
      !ParseNumber(std::string_view(text).substr(x + 1), size.height)) {
    error = "--window needs WIDTHxHEIGHT in points (for example 540x960), not " + Quoted(text);
    return false;
  }
  // Negative sides parse as int, so "-5x200" gets past the shape check and is refused here as out
  // of range.
  if (size.width < kSmallestWindow.width || size.height < kSmallestWindow.height ||
      size.width > kLargestWindowSide || size.height > kLargestWindowSide) {
    error = "--window " + text + " is out of range: from " + std::to_string(kSmallestWindow.width) + "x" +
            std::to_string(kSmallestWindow.height) + " to " + std::to_string(kLargestWindowSide) + "x" +
            std::to_string(kLargestWindowSide);
    return false;
  }
  return true;
}

using Apply = bool (*)(Options& options, const std::string& value, std::string& error);

// One row of the option table. value_name also decides how the parser reads the flag: null means a
// switch, whose apply gets an empty value. An apply that returns false must have set `error`,
// since the parser adds no text of its own.
struct Flag {
  const char* name;        // "--frames"
  const char* short_name;  // "-h", or null
  const char* value_name;  // "N"; null for a switch
  Apply apply;
};

// Every option the game takes; the help text lists them in the same order.
const Flag kFlags[] = {
    {"--help", "-h", nullptr,
     [](Options& o, const std::string&, std::string&) { return o.show_help = true; }},
    {"--version", nullptr, nullptr,
     [](Options& o, const std::string&, std::string&) { return o.show_version = true; }},
    {"--headless", nullptr, nullptr,
     [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
    {"--frames", nullptr, "N",
     [](Options& o, const std::string& v, std::string& error) {
       long frames = 0;
       // Zero is allowed here; the sign needs its own test because a long parses "-5" without
       // complaint.
       if (!ParseNumber(v, frames) || frames < 0) {
         error = "--frames needs a whole number of frames, not " + Quoted(v);
         return false;
       }
       o.frames = frames;
       return true;
     }},
    {"--screenshot", nullptr, "PATH",
     [](Options& o, const std::string& v, std::string&) {
       o.screenshot = v;
       return true;
     }},
    {"--play", nullptr, "FILE",
     [](Options& o, const std::string& v, std::string&) {
       o.play = v;
       return true;
     }},
    {"--scene", nullptr, "NAME",
     [](Options& o, const std::string& v, std::string&) {
       o.scene = v;
       return true;
     }},
    {"--window", nullptr, "WxH",
     [](Options& o, const std::string& v, std::string& error) {
       // Parsed into a local first, so a refused size leaves options.window unset.
       WindowSize size;
       if (!ParseWindowSize(v, size, error)) {
         return false;
       }
       o.window = size;
       return true;
     }},
    {"--seed", nullptr, "N",
     [](Options& o, const std::string& v, std::string& error) {
       // An unsigned parse accepts no minus sign, so "-1" is an error and doesn't wrap round to
       // the largest seed.
       std::uint64_t seed = 0;
       if (!ParseNumber(v, seed)) {
         error = "--seed needs a whole number from 0 to 18446744073709551615, not " + Quoted(v);
         return false;
       }
       o.seed = seed;
       return true;
     }},
    {"--autoplay", nullptr, nullptr,
     [](Options& o, const std::string&, std::string&) { return o.autoplay = true; }},
    {"--actions", nullptr, "K",
     [](Options& o, const std::string& v, std::string& error) {
       std::int32_t actions = 0;
       if (!ParseNumber(v, actions) || actions < 1 || actions > kMostAutoplayActions) {
         error = "--actions needs a whole number of actions from 1 to " +
                 std::to_string(kMostAutoplayActions) + ", not " + Quoted(v);
         return false;
       }
       o.actions = actions;
       return true;
     }},
    {"--report", nullptr, "FILE",
     [](Options& o, const std::string& v, std::string&) {
       o.report = v;
       return true;
     }},
    {"--trace", nullptr, "FILE",
     [](Options& o, const std::string& v, std::string&) {
       o.trace = v;
       return true;
     }},
    {"--check", nullptr, nullptr,
     [](Options& o, const std::string&, std::string&) { return o.check_every_action = true; }},
    {"--assets", nullptr, "DIR",
     [](Options& o, const std::string& v, std::string&) {
       o.assets_dir = v;
       return true;
     }},
    {"--data-dir", nullptr, "DIR",
     [](Options& o, const std::string& v, std::string&) {
       o.data_dir = v;
       return true;
     }},
    {"--verbose", "-v", nullptr,
     [](Options& o, const std::string&, std::string&) { return o.verbose = true; }},
};

// Matches the whole name, case included, with no abbreviations: "--frame" doesn't find "--frames".
// The pointer returned refers to the static table, so it stays valid and nobody frees it; null
// means no such option.
const Flag* FindFlag(std::string_view name) {
  for (const Flag& flag : kFlags) {
    if (name == flag.name || (flag.short_name != nullptr && name == flag.short_name)) {
      return &flag;
    }
  }
  return nullptr;
}

// Builds the message for a name FindFlag did not know, with a hint when a long name is close.
// "--frame" is one edit from "--frames", so that is suggested. The strict comparison keeps the
// earlier table row on a tie, and short names are not compared.
std::string UnknownOption(const std::string& name) {
  std::string message = "unknown option " + Quoted(name);
  const Flag* nearest = nullptr;
  std::size_t best = 3;  // farther than two edits is a different word, not a typo
  for (const Flag& flag : kFlags) {
    const std::size_t distance = engine::EditDistance(name, flag.name);
    if (distance < best) {
      best = distance;
      nearest = &flag;
    }
  }
  if (nearest != nullptr) {
    message += std::string(" (did you mean ") + nearest->name + "?)";
  }
  return message;
}

// What can end a run that has no window to close; a headless run without any of them would
// never stop.
struct RunEnd {
  const char* usage;
  bool given;
};

// Both the test and the wording of the --headless error come from this list, so a new way to end a
// run needs adding only here for that check. The order here is the order in the message.
std::vector<RunEnd> HeadlessRunEnds(const Options& options) {
  return {{"--frames N", options.frames.has_value()},
          {"--play FILE", options.play.has_value()},
          {"--autoplay", options.autoplay}};
}

// Options that parse one by one but cannot run together.
bool CheckCombination(Options& options, std::string& error) {
  // These checks run in sequence and report only the first conflict. --play comes before
  // --autoplay, so a script with both --frames and --autoplay is told about --frames.
  if (options.play) {
    // The script says when the run ends and when to take a picture; with a window it drives
    // the window the player would see.
    if (options.frames || options.screenshot) {
      error = std::string("--play cannot be used with ") + (options.frames ? "--frames" : "--screenshot") +
              " (the script ends the run; its screenshot command takes pictures)";
      return false;
    }
  }
  if (options.autoplay) {
    if (!options.seed) {
      error = "--autoplay needs --seed N (the same seed plays the same game)";
      return false;
    }
    // The autoplayer ends the run by its action count or the game over.
    const char* other = options.play         ? "--play"
                        : options.frames     ? "--frames"
                        : options.screenshot ? "--screenshot"
                                             : nullptr;
    if (other != nullptr) {
      error = std::string("--autoplay cannot be used with ") + other +
              " (the autoplayer plays and ends the run by itself)";
      return false;
    }
  } else {
    // Without --autoplay these options would have no effect, so they are refused; the chain names
    // the first one present.
    const char* needs = options.actions              ? "--actions"
                        : options.report             ? "--report"
                        : options.check_every_action ? "--check"
                        : options.trace              ? "--trace"
                                                     : nullptr;
    if (needs != nullptr) {
      error = std::string(needs) + " only works with --autoplay";
      return false;
    }
  }
  if (options.screenshot) {
    if (options.frames && *options.frames == 0) {
      error = "--screenshot needs at least one frame, and --frames 0 renders none";
      return false;
    }
    // A screenshot without a frame count means one frame, in a window too. This has to come before
    // the headless check below: it is what lets "--headless --screenshot a.png" pass, as frames is
    // then 1. It is also why this function takes the options by non-const reference.
    if (!options.frames) {
      options.frames = 1;
    }
  }
  if (options.headless) {
    const std::vector<RunEnd> ends = HeadlessRunEnds(options);
    if (std::none_of(ends.begin(), ends.end(), [](const RunEnd& end) { return end.given; })) {
      std::string choices;
      for (std::size_t i = 0; i < ends.size(); ++i) {
        // Puts " or " before the last entry and a comma before the ones between, giving "--frames
        // N, --play FILE or --autoplay".
        choices += (i == 0 ? "" : i + 1 == ends.size() ? " or " : ", ") + std::string(ends[i].usage);
      }
      error = "--headless needs " + choices + " to know when to stop (there is no window to close)";
      return false;
    }
  }
  return true;
}

// Lists the characters that may stay bare; whatever is not listed, bytes outside ASCII included,
// gets quotes. Empty text needs them as well, because a shell would drop a bare empty word.
bool NeedsNoQuotes(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_./=:,+@%").find(c) != std::string_view::npos;
  });
}

// Within single quotes a POSIX shell treats nothing as special but the closing quote. So each
// quote in the text closes the string, adds an escaped quote and opens the string again: it's
// becomes 'it'\''s'.
std::string ShellQuoted(std::string_view text) {
  if (NeedsNoQuotes(text)) {
    return std::string(text);
  }
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace

// Works by index because a flag may also consume the argument after it. When a value flag is
// repeated the later one wins, as each apply overwrites the field.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  options.args = args;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    // After "--" nothing more is accepted, though a trailing "--" by itself does no harm. A lone
    // "-" is refused here as an option, yet it can still be a value, as in "--play -".
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      error = "unexpected argument " + Quoted(arg) + " (the game takes only options)";
      return std::nullopt;
    }
    // Only long names are split at "=", so "-h=1" is looked up whole and is unknown. The first "="
    // counts: "--report=a=b.json" gives the value "a=b.json". With no "=", npos makes substr take
    // the whole argument.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const Flag* flag = FindFlag(name);
    if (flag == nullptr) {
      error = UnknownOption(name);
      return std::nullopt;
    }
    std::string value;
    if (flag->value_name == nullptr) {
      if (equals != std::string::npos) {
        error = std::string(flag->name) + " takes no value, not " + Quoted(arg.substr(equals + 1));
        return std::nullopt;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      // The next argument serves as the value unless it starts with two dashes, so "--frames -5"
      // reaches the check in the --frames entry. A value that does start with two dashes has to be
      // written as --name=value. The increment keeps the loop from reading the value as an option.
      value = args[++i];
    } else {
      error = std::string(flag->name) + " needs a value: " + flag->name + " " + flag->value_name;
      return std::nullopt;
    }
    // Catches "--report=" and an empty argument given as the value; both count as a missing value.
    if (flag->value_name != nullptr && value.empty()) {
      error = std::string(flag->name) + " needs a value: " + flag->name + " " + flag->value_name;
      return std::nullopt;
    }
    if (!flag->apply(options, value, error)) {
      return std::nullopt;
    }
  }
  // Help and version skip the combination check, so "--help --actions 5" still gets its help. A
  // bad flag or value anywhere on the line has already failed by now.
  if (options.show_help || options.show_version) {
    return options;
  }
  if (!CheckCombination(options, error)) {
    return std::nullopt;
  }
  return options;
}

// This text is written by hand, not generated from kFlags: a new or changed flag needs its line
// edited here too.
std::string HelpText(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "\n"
         "A turn-based roguelike on a seven-column board with gravity.\n"
         "\n"
         "Options (--name=value works as well as --name value; -- ends the options):\n"
         "  -h, --help           show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --headless           run without a window or sound (tests, bots); needs --frames,\n"
         "                       --play or --autoplay\n"
         "  --frames N           stop after N frames\n"
         "  --screenshot PATH    write a PNG of the last frame (offscreen with --headless; one frame\n"
         "                       unless --frames says more)\n"
         "  --play FILE          run the script FILE (- for standard input), one command a line,\n"
         "                       answers on standard output; in a window unless --headless\n"
         "  --scene NAME         start in a scene of Scenes/BuildSettings.json, by name in any case\n"
         "                       (demo) or by build index (3)\n"
         "  --window WxH         open the window at this size in points (default: the largest\n"
         "                       9:16 window the screen holds)\n"
         "  --seed N             seed the random generator (same seed, same game)\n"
         "  --autoplay           the autoplayer plays from the title, by taps, holds and drags;\n"
         "                       in a window at the animations' speed unless --headless\n"
         "  --actions K          --autoplay: play K actions, starting again from the title after\n"
         "                       each game over (without it: one run, to its game over)\n"
         "  --report FILE        --autoplay: write what happened as JSON to FILE\n"
         "  --check              --autoplay: check the board, health, fire, nodes and handlers\n"
         "                       after every action; stop at the first fault\n"
         "  --trace FILE         --autoplay: after every action, append to FILE the action's number,\n"
         "                       the runner's board, stats, player, powers, fire and random answers\n"
         "                       and whether a run is saved\n"
         "  --assets DIR         read the built-in resources from DIR\n"
         "  --data-dir DIR       keep saved tables and the log in DIR (also: TORCHFALL_DATA_DIR)\n"
         "  -v, --verbose        show information lines on standard error, not only warnings and\n"
         "                       errors (the log file torchfall.log in the data folder has them all)\n"
         "\n"
         "Exit status: 0 after a normal end, 1 when the run failed, 2 for a usage error or when\n"
         "there is no display for a window.\n";
}

// An empty variable counts as unset, and a null or empty argv[0] falls back to a fixed name, so
// the result is not empty.
std::string InvokedAs(const char* argv0) {
  const char* invoked = std::getenv("TORCHFALL_INVOKED_AS");
  if (invoked != nullptr && *invoked != '\0') {
    return invoked;
  }
  return argv0 != nullptr && *argv0 != '\0' ? argv0 : "torchfall";
}

// Quotes each word separately, so spaces inside an argument survive: the arguments --scene and "my
// demo" with the extra --headless give --scene 'my demo' --headless after the program.
std::string CommandLineFor(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& extra) {
  std::string command = ShellQuoted(program);
  for (const std::string& arg : args) {
    command += " " + ShellQuoted(arg);
  }
  for (const std::string& arg : extra) {
    command += " " + ShellQuoted(arg);
  }
  return command;
}

std::optional<std::uint64_t> RunSeed(const Options& options, const std::function<std::uint64_t()>& entropy) {
  if (options.seed) {
    return options.seed;
  }
  // An empty `entropy` is tested here because calling an empty std::function throws. A given seed
  // has already returned above, whatever the mode.
  if (options.headless || options.play || options.autoplay || !entropy) {
    return std::nullopt;
  }
  return entropy();
}

}  // namespace app
