/*
 * Splits a tool's arguments into options and operands, driven by two tables that tie an option's
 * name to a CommandLine member. Parse knows nothing of commands; it records which options were
 * given, and RequireOptionsOf later holds that set against the chosen command. Misuse is thrown as
 * UsageError, which the caller has to catch.
 */
#include "hosts/tools/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>

namespace tools {

namespace {

// An option with a value: its shown name and where the value goes.
struct ValueOption {
  const char* name;
  const char* shortName;
  // A pointer to member, so that one loop in Parse can fill whichever field the row names.
  std::optional<std::string> CommandLine::*value;
};

const ValueOption kValueOptions[] = {
    {"--output", "-o", &CommandLine::output},
    {"--game-dir", nullptr, &CommandLine::gameDir},
    {"--content-dir", nullptr, &CommandLine::contentDir},
    {"--archives", nullptr, &CommandLine::archivesDir},
    {"--catalogue", nullptr, &CommandLine::catalogue},
};

struct FlagOption {
  const char* name;
  bool CommandLine::*flag;
};

const FlagOption kFlagOptions[] = {
    {"--help", &CommandLine::help},
    {"--version", &CommandLine::version},
    {"--by-language", &CommandLine::byLanguage},
    {"--behavior", &CommandLine::behaviourPack},
    {"--resource", &CommandLine::resourcePack},
    {"--check", &CommandLine::check},
};

// The commands each option is for; the rest (--help, --version) are for all.
const std::map<std::string, std::vector<std::string>>& OptionCommands() {
  // Keys must be spelled as Parse records them: the short name where there is one, so -o and not
  // --output.
  static const std::map<std::string, std::vector<std::string>> kCommands = {
      {"-o", {"pack", "zip-pack"}},    {"--game-dir", {"import"}},
      {"--by-language", {"describe"}}, {"--behavior", {"new"}},
      {"--resource", {"new"}},         {"--content-dir", {"new", "records"}},
      {"--archives", {"records"}},     {"--catalogue", {"records"}},
      {"--check", {"records"}},
  };
  return kCommands;
}

}  // namespace

CommandLine Parse(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone - is an operand, and so is everything after --, even a second --.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      line.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h") arg = "--help";
    bool done = false;
    for (const auto& option : kFlagOptions) {
      if (arg == option.name) {
        line.*option.flag = true;
        line.given.insert(option.name);
        done = true;
      } else if (arg.starts_with(std::string(option.name) + "=")) {
        throw UsageError{"option '" + std::string(option.name) + "' doesn't allow an argument"};
      }
    }
    for (const auto& option : kValueOptions) {
      if (done) break;
      std::string shown = option.shortName ? option.shortName : option.name;
      if (arg == option.name || (option.shortName && arg == option.shortName)) {
        // The next argument is taken whatever it looks like: `-o --check` sets the output to
        // --check.
        if (i + 1 >= argc) throw UsageError{"option '" + arg + "' requires an argument"};
        line.*option.value = argv[++i];
      } else if (arg.starts_with(std::string(option.name) + "=")) {
        // `--output=a` gives a, and `--output=` gives an empty value that still counts as given.
        line.*option.value = arg.substr(std::string(option.name).size() + 1);
      } else if (option.shortName && !arg.starts_with("--") && arg.starts_with(option.shortName)) {
        // The value may follow the short name directly: `-oa` gives a.
        line.*option.value = arg.substr(std::string(option.shortName).size());
      } else {
        continue;
      }
      line.given.insert(shown);
      done = true;
    }
    if (done) continue;
    if (arg.starts_with("--")) throw UsageError{"unrecognized option '" + arg + "'"};
    // Only the first letter is named, so `-xyz` is reported as x.
    throw UsageError{"invalid option -- '" + arg.substr(1, 1) + "'"};
  }
  return line;
}

void RequireOptionsOf(const CommandLine& line, const std::string& command,
                      const std::set<std::string>& among) {
  for (const auto& option : line.given) {
    // An empty `among` means that each given option is checked; otherwise those outside it are
    // passed over.
    if (!among.empty() && !among.contains(option)) continue;
    auto it = OptionCommands().find(option);
    // An option without an entry is accepted with every command.
    if (it == OptionCommands().end()) continue;
    const auto& commands = it->second;
    if (std::find(commands.begin(), commands.end(), command) != commands.end()) continue;
    // Two commands read as "pack and zip-pack", a single one as its bare name.
    std::string list;
    for (size_t i = 0; i < commands.size(); ++i)
      list += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ") + commands[i];
    throw UsageError{"option '" + option + "' is only for " + list};
  }
}

void PrintError(const std::string& message) {
  std::cerr << kProgram << ": " << message << std::endl;
}

int FinishOutput() {
  // Buffered output may fail only at the flush, so this belongs after the last write. EIO fills in
  // when the stream failed but errno is 0.
  std::cout.flush();
  if (!std::cout) {
    PrintError(std::string("write error: ") + std::strerror(errno ? errno : EIO));
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace tools
