#pragma once
// tessary-tools' command line: the options of every command, read in GNU style (options and
// operands in any order, "--" ends the options), the exit statuses and the error format.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tools {

constexpr const char* kProgram = "tessary-tools";
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Thrown for a command line that does not make sense; reported with a pointer to --help.
struct UsageError {
  std::string message;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool byLanguage = false;
  bool behaviourPack = false;
  bool resourcePack = false;
  bool check = false;
  std::optional<std::string> output;
  std::optional<std::string> gameDir;
  std::optional<std::string> contentDir;
  std::optional<std::string> archivesDir;
  std::optional<std::string> catalogue;
  std::vector<std::string> operands;
  // The options given, by their shown names ("-o", "--content-dir").
  std::set<std::string> given;
};

CommandLine Parse(int argc, char** argv);

// A UsageError for any option given that `command` does not take (of `among` only, when given).
void RequireOptionsOf(const CommandLine& line, const std::string& command,
                      const std::set<std::string>& among = {});

// "tessary-tools: MESSAGE" on standard error.
void PrintError(const std::string& message);
// The exit status after writing standard output: a failed write (a full disk, a closed pipe) is a
// failure of the tool, not a success.
int FinishOutput();

}  // namespace tools
