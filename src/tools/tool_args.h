#pragma once
// The command line of torchfall-tables: a command, its operands and its options. Options take
// a value, written `--name value` or `--name=value`; `--` ends the options, so an operand may
// start with a dash. A word that starts with a dash and a digit or a point ("-0.5") is an
// operand, not an option.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace torchfall::tool_args {

struct CommandSpec {
  std::string_view name;
  std::vector<std::string_view> operands;  // their names, as the usage writes them
  std::vector<std::string_view> options;   // without the leading "--"
};

// Every command the tool knows, in the order the usage lists them.
const std::vector<CommandSpec>& Commands();

// The usage, for --help.
std::string Usage();

struct Parsed {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  std::string command;
  std::vector<std::string> operands;
  std::map<std::string, std::string, std::less<>> options;
  std::string error;  // a usage error in one line; empty when the line is good
};

Parsed Parse(const std::vector<std::string_view>& args);

}  // namespace torchfall::tool_args
