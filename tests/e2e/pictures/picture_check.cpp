// Checks the pictures the screen scripts wrote: each against its reference, the pairs a
// script says must match (a view that hid leaves nothing), and the rules on every frame with
// its labels and its backdrop. Faults of the known-faults list are printed as "known: ...".
//
//   picture_check --scripts DIR --out DIR --reference DIR --known FILE --not-read FILE [--remake]
//
// OUT holds what scripts/pictures left: NAME.stdout of each script and its pictures. With
// --remake the pictures become the references (the rules are checked all the same). Exit 0
// when nothing unknown failed, 1 when something did, 2 on bad input.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "picture_rules.h"

namespace fs = std::filesystem;
using pictures::Finding;

namespace {

constexpr pictures::Tolerance kReference = pictures::kReferenceTolerance;
constexpr pictures::Tolerance kGone = pictures::kGoneTolerance;

// One screenshot line of a script. A labels_block of -1 or an empty backdrop means that the script
// asked for none, and then the reading rules are not run on the picture.
struct Shot {
  std::string name;  // the picture's file name without .png
  std::string script;
  int labels_block = -1;  // which "labels" block of the script's output belongs to it
  std::string backdrop;
};

// One "# equals AFTER BEFORE: why" line: the picture `after` must look like `before`, and `why`
// opens the message when it does not.
struct Pair {
  std::string after;
  std::string before;
  std::string why;
  std::string script;
};

// Takes a path down to its bare name, so "shots/menu.png" gives "menu". Pictures, backdrops and
// .stdout files are all found by this name.
std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }

struct Options {
  fs::path scripts, out, reference, known, not_read;
  bool remake = false;
};

// Returns false for an unknown argument, an option without its value, or when one of the five
// paths is missing or empty; --remake alone may be left out.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and moves `i` onto it, so the loop does not read the
    // value as an option of its own.
    const auto value = [&](fs::path& into) {
      if (i + 1 >= argc) {
        return false;
      }
      into = argv[++i];
      return true;
    };
    // In the chain below, && calls value() only for the option whose name matched. A matched
    // option at the end of the line makes value() false, the other names do not match either, and
    // the whole parse fails.
    if (arg == "--remake") {
      options.remake = true;
    } else if (!((arg == "--scripts" && value(options.scripts)) || (arg == "--out" && value(options.out)) ||
                 (arg == "--reference" && value(options.reference)) ||
                 (arg == "--known" && value(options.known)) ||
                 (arg == "--not-read" && value(options.not_read)))) {
      return false;
    }
  }
  return !options.scripts.empty() && !options.out.empty() && !options.reference.empty() &&
         !options.known.empty() && !options.not_read.empty();
}

// The "labels N" blocks of a script's output, in order.
std::vector<std::vector<std::string>> LabelBlocks(const fs::path& stdout_file) {
  std::vector<std::vector<std::string>> blocks;
  std::ifstream in(stdout_file);
  std::string line;
  while (std::getline(in, line)) {
    // rfind with position 0 tests the start of the line only, so a line that merely contains
    // "labels " elsewhere opens no block.
    if (line.rfind("labels ", 0) == 0) {
      std::vector<std::string> block{line};
      // The count stands after the seven characters of "labels ": "labels 3" takes the next three
      // lines whatever they hold. The header stays as element 0 of the block, which ParseLabels
      // skips. If the output ends early, the block keeps the lines that were there.
      const long count = std::strtol(line.c_str() + 7, nullptr, 10);
      for (long k = 0; k < count && std::getline(in, line); ++k) {
        block.push_back(line);
      }
      blocks.push_back(std::move(block));
    }
  }
  return blocks;
}

int Check(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: picture_check --scripts DIR --out DIR --reference DIR --known FILE --not-read FILE "
                 "[--remake]\n";
    return 2;
  }
  // Shared by all the readers below. Each fills it when it fails, so it must be used before
  // another read can overwrite it, and it says nothing after a success.
  std::string error;
  pictures::NotRead not_read;
  std::vector<pictures::KnownFault> known;
  if (!pictures::ReadNotRead(options.not_read.string(), not_read, error) ||
      !pictures::ReadKnownFaults(options.known.string(), known, error)) {
    std::cerr << "picture_check: " << error << '\n';
    return 2;
  }

  // What the scripts take and ask for.
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(options.scripts)) {
    if (entry.path().extension() == ".play") {
      scripts.push_back(entry.path());
    }
  }
  // A directory is listed in no fixed order; sorting makes the order of shots, findings and
  // printed lines the same from run to run.
  std::ranges::sort(scripts);
  std::vector<Shot> shots;
  std::vector<Pair> pairs;
  // "# equals a b: the view hid" gives a, b and "the view hid". A line without a reason after the
  // colon does not match and is passed over as a plain comment.
  const std::regex equals(R"(^#\s*equals\s+(\S+)\s+(\S+)\s*:\s*(.+)$)");
  // "# moving NAME: why": the picture is caught in a transition, so a view may still be fading.
  const std::regex moving(R"(^#\s*moving\s+(\S+)\s*:\s*(.+)$)");
  std::set<std::string> in_transition;
  // "# uncovered NAME: why": no view is open over the frame, so nothing may cover a text.
  const std::regex uncovered(R"(^#\s*uncovered\s+(\S+)\s*:\s*(.+)$)");
  std::set<std::string> open_boards;
  for (const fs::path& script : scripts) {
    std::ifstream in(script);
    std::string line;
    // Counts the labels lines of this script alone, because each script has its own .stdout file.
    int blocks = 0;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch match;
      // The three directives live inside comments, so they are matched on the raw line before
      // everything from # on is cut away below.
      if (std::regex_match(line, match, equals)) {
        pairs.push_back({match[1], match[2], match[3], script.filename().string()});
        continue;
      }
      if (std::regex_match(line, match, moving)) {
        in_transition.insert(match[1]);
        continue;
      }
      if (std::regex_match(line, match, uncovered)) {
        open_boards.insert(match[1]);
        continue;
      }
      // With no # in the line, find gives npos and substr keeps the whole line. A blank or pure
      // comment line leaves `verb` empty and matches nothing.
      std::istringstream words(line.substr(0, line.find('#')));
      std::string verb;
      std::string path;
      words >> verb >> path;
      if (verb == "screenshot") {
        shots.push_back({Stem(path), script.filename().string(), -1, ""});
      } else if (verb == "labels" || verb == "backdrop") {
        // labels and backdrop belong to the last screenshot above them in the same script. `shots`
        // runs on across scripts, so without the test of the script's name a line could attach to
        // the last picture of the script before.
        if (shots.empty() || shots.back().script != script.filename().string()) {
          std::cerr << script.string() << ":" << number << ": " << verb << " before any screenshot\n";
          return 2;
        }
        if (verb == "labels") {
          // The n-th labels line pairs with the n-th block of the output: the first gets 0, the
          // second 1. This holds only while the script prints one block for each labels line, in
          // order.
          shots.back().labels_block = blocks++;
        } else {
          shots.back().backdrop = Stem(path);
        }
      }
    }
  }

  std::vector<Finding> findings;
  std::set<std::string> names;
  fs::create_directories(options.out / "diff");
  if (options.remake) {
    fs::create_directories(options.reference);
  }
  std::map<std::string, std::vector<std::vector<std::string>>> outputs;
  for (const Shot& shot : shots) {
    // Two screenshots of one name would write the same file, and the later would hide the earlier,
    // so this counts as bad input and not as a finding.
    if (!names.insert(shot.name).second) {
      std::cerr << shot.script << ": the picture " << shot.name << " is written by another screenshot too\n";
      return 2;
    }
    const fs::path taken = options.out / (shot.name + ".png");
    const fs::path reference = options.reference / (shot.name + ".png");
    pictures::Picture frame;
    if (!pictures::ReadPng(taken.string(), frame, error)) {
      // A missing picture becomes a finding and the loop goes on, so one script that broke does
      // not keep the other pictures from being checked.
      findings.push_back({shot.name, "reference", shot.name, "no picture was taken: " + error});
      continue;
    }
    if (options.remake) {
      // The copy happens only after the frame was read, so a file that cannot be decoded never
      // replaces a reference.
      fs::copy_file(taken, reference, fs::copy_options::overwrite_existing);
    } else {
      pictures::Picture expected;
      if (!pictures::ReadPng(reference.string(), expected, error)) {
        findings.push_back(
            {shot.name, "reference", shot.name,
             "no reference picture " + reference.string() + " (scripts/pictures --remake makes it)"});
      } else if (const pictures::Difference d = pictures::Compare(expected, frame, kReference.channel);
                 !d.Within(kReference)) {
        // The picture of the difference is an aid: if it cannot be written the finding below is
        // reported all the same.
        const fs::path diff = options.out / "diff" / (shot.name + ".png");
        std::string ignored;
        pictures::WritePng(diff.string(), pictures::DiffPicture(expected, frame, kReference.channel),
                           ignored);
        findings.push_back({shot.name, "reference", shot.name,
                            "differs from " + reference.filename().string() + ": " + d.Describe() +
                                "; where, in " + diff.string()});
      }
    }
    if (shot.labels_block < 0 || shot.backdrop.empty()) {
      continue;
    }
    auto& blocks = outputs[shot.script];
    // The output is read at the first shot that needs it and kept under the script's name for its
    // later shots.
    if (blocks.empty()) {
      blocks = LabelBlocks(options.out / (Stem(shot.script) + ".stdout"));
    }
    pictures::Picture backdrop;
    std::vector<pictures::Label> labels;
    // The order matters: the index is tested before the block is taken, and the labels and the
    // backdrop are read only when that holds.
    if (shot.labels_block >= static_cast<int>(blocks.size()) ||
        !pictures::ParseLabels(blocks[static_cast<std::size_t>(shot.labels_block)], labels, error) ||
        !pictures::ReadPng((options.out / (shot.backdrop + ".png")).string(), backdrop, error)) {
      // When the block is missing no reader has run here, and `error` may be empty or left from an
      // earlier picture, so that case has words of its own.
      findings.push_back(
          {shot.name, "labels", shot.name,
           "its labels or backdrop cannot be read: " + (shot.labels_block >= static_cast<int>(blocks.size())
                                                            ? "the script printed no labels"
                                                            : error)});
      continue;
    }
    // A picture counts as at rest unless a moving line names it, and as uncovered only when an
    // uncovered line does. The empty braces take the default reading rules.
    for (Finding& finding : pictures::CheckFrame(
             shot.name, labels, frame, backdrop, not_read, {},
             {.at_rest = !in_transition.contains(shot.name), .uncovered = open_boards.contains(shot.name)})) {
      findings.push_back(std::move(finding));
    }
  }
  std::map<std::string, std::string> backdrops;
  for (const Shot& shot : shots) {
    backdrops[shot.name] = shot.backdrop;
  }
  // Each pair as drawn, and again without texts when both have a backdrop.
  const auto compare_pair = [&](const Pair& pair, const std::string& after_name,
                                const std::string& before_name, const pictures::Tolerance& tolerance,
                                const std::string& how) {
    pictures::Picture after;
    pictures::Picture before;
    if (!pictures::ReadPng((options.out / (after_name + ".png")).string(), after, error) ||
        !pictures::ReadPng((options.out / (before_name + ".png")).string(), before, error)) {
      // A picture that cannot be read is reported under the rule "gone" too, so an entry of the
      // known faults can name it like a failed comparison.
      findings.push_back({pair.after, "gone", pair.after, pair.script + ": " + error});
      return;
    }
    const pictures::Difference d = pictures::Compare(before, after, tolerance.channel);
    if (d.Within(tolerance)) {
      std::cout << "ok: " << pair.after << " is " << pair.before << how << " (" << d.differing
                << " pixels differ, " << 100.0 * d.Fraction() << "%)\n";
      return;
    }
    // The ".gone" keeps this file apart from the difference against the reference, which has the
    // same name in the same folder.
    const fs::path diff = options.out / "diff" / (after_name + ".gone.png");
    std::string ignored;
    pictures::WritePng(diff.string(), pictures::DiffPicture(before, after, tolerance.channel), ignored);
    findings.push_back({pair.after, "gone", pair.after + " against " + pair.before + how,
                        pair.why + ": but it is not " + pair.before + how + ": " + d.Describe() +
                            "; where, in " + diff.string()});
  };
  for (const Pair& pair : pairs) {
    compare_pair(pair, pair.after, pair.before, kGone, "");
    // A name that no screenshot took gets an empty entry here, so its bare comparison is skipped.
    // The second lookup may insert as well; references into a std::map stay valid through that.
    const std::string& after_bare = backdrops[pair.after];
    const std::string& before_bare = backdrops[pair.before];
    if (!after_bare.empty() && !before_bare.empty()) {
      compare_pair(pair, after_bare, before_bare, pictures::kGoneBareTolerance, " without texts");
    }
  }

  int failed = 0;
  int known_seen = 0;
  std::set<int> used;
  for (const Finding& finding : findings) {
    // The first entry that matches takes the finding. An entry further down that would match too
    // is not marked as used by it.
    const auto match =
        std::ranges::find_if(known, [&](const pictures::KnownFault& k) { return k.Matches(finding); });
    if (match != known.end()) {
      used.insert(match->line);
      ++known_seen;
      std::cout << "known: " << finding.screen << ": " << finding.rule << ": " << finding.subject << ": "
                << finding.message << " (waits for: " << match->fault << ")\n";
    } else {
      ++failed;
      std::cout << "FAIL " << finding.screen << ": " << finding.rule << ": " << finding.subject << ": "
                << finding.message << '\n';
    }
  }
  // Entries that matched nothing are only printed, as a hint to tidy the list; they do not change
  // the exit code.
  for (const pictures::KnownFault& k : known) {
    if (!used.contains(k.line)) {
      std::cout << "no longer seen, its entry can go: " << options.known.filename().string() << ":" << k.line
                << " " << k.screen << " | " << k.rule << " | " << k.subject << '\n';
    }
  }
  std::cout << shots.size() << " pictures" << (options.remake ? " made into references" : " checked") << ", "
            << pairs.size() << " pairs, " << failed << " failing, " << known_seen << " known\n";
  // Known faults do not fail the run: 0 failing and 3 known still gives 0.
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Check(argc, argv);
  } catch (const std::exception& error) {
    // A folder that cannot be read or written, a picture that cannot be copied.
    std::cerr << "picture_check: " << error.what() << '\n';
    return 2;
  }
}
