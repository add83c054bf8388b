/*
 * Turns the words after the program name into a command, its operands and its options, or into one
 * error line. Parse first scans for help and version, then looks the first word up in the command
 * table and reads the rest against that entry. The table thus decides how many operands and which
 * options are accepted, while the usage text is written by hand beside it. Parse stops at the
 * first error it finds and prints nothing, so its caller must look at `action` and `error` before
 * using the operands.
 */
#include "tools/tool_args.h"

#include <algorithm>

namespace torchfall::tool_args {

// Built on the first call and never changed, so the iterator Parse keeps into it stays valid.
const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = {
      {"build", {"SRC_DIR", "OUT_DIR"}, {}},
      {"check", {"SRC_DIR"}, {"assets"}},
      {"dump", {"FILE"}, {"format", "record"}},
      {"settings-read", {"FILE"}, {}},
      {"settings-write", {"FILE", "GLOBAL", "BGM", "EFFECT"}, {}},
  };
  return commands;
}

// Not generated from Commands(), so a change to a command has to be made in both places.
std::string Usage() {
  return "usage:\n"
         "  torchfall-tables build SRC_DIR OUT_DIR\n"
         "      compile the table sources (<Record>.tsv) into binary tables\n"
         "  torchfall-tables check SRC_DIR [--assets DIR]\n"
         "      check the sources; with --assets also every resource the rows name\n"
         "  torchfall-tables dump FILE [--format tsv|json] [--record NAME]\n"
         "      print a binary table (the record comes from the file name unless named)\n"
         "  torchfall-tables settings-read FILE\n"
         "      print the stored volumes\n"
         "  torchfall-tables settings-write FILE GLOBAL BGM EFFECT\n"
         "      store three volumes, each a decimal from 0 to 1\n"
         "  torchfall-tables --help | --version\n"
         "Options take their value as --name VALUE or --name=VALUE; -- ends the options.\n";
}

namespace {

// A lone "-" is an operand, as are "-5" and "-.5"; "-x" and "--format" are options. "--" would
// count as an option too, which is why Parse tests for it first.
bool IsOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') {
    return false;
  }
  const char next = arg[1];
  return !(next >= '0' && next <= '9') && next != '.';
}

std::string Join(const std::vector<std::string_view>& names, std::string_view prefix) {
  std::string out;
  for (auto name : names) {
    out += (out.empty() ? "" : ", ") + std::string(prefix) + std::string(name);
  }
  return out;
}

}  // namespace

Parsed Parse(const std::vector<std::string_view>& args) {
  Parsed out;
  // --help and --version win wherever they stand before "--", so "check --help" helps too.
  for (auto arg : args) {
    if (arg == "--") {
      break;
    }
    if (arg == "--help" || arg == "-h") {
      out.action = Parsed::Action::Help;
      return out;
    }
    if (arg == "--version") {
      out.action = Parsed::Action::Version;
      return out;
    }
  }
  std::vector<std::string_view> names;
  for (const auto& c : Commands()) {
    names.push_back(c.name);
  }
  if (args.empty()) {
    out.error = "no command given (one of " + Join(names, "") + ")";
    return out;
  }
  const auto first = args.front();
  const auto found = std::find_if(Commands().begin(), Commands().end(),
                                  [&](const CommandSpec& c) { return c.name == first; });
  if (found == Commands().end()) {
    out.error = (IsOption(first) ? "unknown option " + std::string(first) + " before the command"
                                 : "unknown command \"" + std::string(first) + "\"") +
                " (the commands are " + Join(names, "") + ")";
    return out;
  }
  out.command = std::string(found->name);
  const std::string where = out.command + ": ";
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto arg = args[i];
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    if (options_end || !IsOption(arg)) {
      if (out.operands.size() == found->operands.size()) {
        out.error = where + "unexpected argument \"" + std::string(arg) + "\" (it takes " +
                    (found->operands.empty() ? std::string("none") : Join(found->operands, "")) + ")";
        return out;
      }
      out.operands.emplace_back(arg);
      continue;
    }
    // One dash is stripped as well, so that the name can be split off, but the test below still
    // refuses "-format".
    std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
    std::string_view value;
    bool has_value = false;
    // Splits at the first "=": "--record=a=b" has the value "a=b", and "--record=" has an empty
    // value and does not take the next word.
    if (const auto eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    if (!arg.starts_with("--") ||
        std::find(found->options.begin(), found->options.end(), name) == found->options.end()) {
      out.error = where + "unknown option " + std::string(arg.substr(0, arg.find('='))) +
                  (found->options.empty() ? std::string(" (it takes none)")
                                          : " (it takes " + Join(found->options, "--") + ")");
      return out;
    }
    if (!has_value) {
      if (i + 1 == args.size()) {
        out.error = where + "--" + std::string(name) + " needs a value";
        return out;
      }
      // The next word is taken whatever it looks like, dash or not, and skipped so that it is not
      // read again as an operand.
      value = args[++i];
    }
    // emplace keeps the first value and reports the clash, so a repeated option is an error and
    // not an override.
    if (!out.options.emplace(std::string(name), std::string(value)).second) {
      out.error = where + "--" + std::string(name) + " is given twice";
      return out;
    }
  }
  if (out.operands.size() < found->operands.size()) {
    // Names the operands from the first absent one on: settings-write with a file and one volume
    // gives "missing BGM, EFFECT".
    out.error = where + "missing " +
                Join({found->operands.begin() + static_cast<std::ptrdiff_t>(out.operands.size()),
                      found->operands.end()},
                     "");
  }
  return out;
}

}  // namespace torchfall::tool_args
