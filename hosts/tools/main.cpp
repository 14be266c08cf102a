// tessary-tools: the content tools on the command line.
//
//   tessary-tools describe FILE [--by-language]   paragraphs of a description file as JSON
//   tessary-tools pack FOLDER [-o FILE]           the folder's add-on files in one .mcaddon
//   tessary-tools zip-pack FOLDER [-o FILE]       one pack folder as a .mcpack
//   tessary-tools import [--game-dir DIR] FILE    the game's import, stood in for on the desktop
//
// GNU conventions: options and operands in any order, "--" ends the options, --help and
// --version anywhere.
// Exit status 0 on success, 1 when the tool fails, 2 on a usage error; errors go to stderr as
// "tessary-tools: ...".
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/editor_tools/addon_importer.h"
#include "app/editor_tools/localized_texts_from_file.h"
#include "app/editor_tools/mcaddon_creator.h"
#include "app/editor_tools/mcpack_creator.h"
#include "app/language/language_id.h"
#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/files/file_ops.h"
#include "platform/files/paths.h"
#include "platform/files/zip_probe.h"

namespace {

using EditorScripts::AddonPageScripts::AddonImporter;
using EditorScripts::AddonPageScripts::LocalizedTextsFromFile;
using EditorScripts::AddonPageScripts::McaddonCreator;
using EditorScripts::AddonPageScripts::McpackCreator;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kProgram = "tessary-tools";
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kHelp = R"(Usage: tessary-tools COMMAND [OPTION]... OPERAND
Prepare add-on content for Tessary, and stand in for the game's import.

Commands:
  describe FILE      Print the paragraphs of the description file FILE as JSON
                     on standard output: an array of paragraphs, each an array
                     of {"Language": NAME, "Item": TEXT} in the file's section
                     order, ready to paste into a scene as localized texts.
    --by-language    Print an object from language name to that language's
                     paragraphs instead.
  pack FOLDER        Pack the add-on files directly inside FOLDER (.mcpack,
                     .mcaddon, .mcworld; a name ending in one of these plus
                     .zip is renamed first), each a readable ZIP archive, into
                     a new .mcaddon archive in FOLDER and print its full path.
                     Shows progress on standard error when that is a terminal.
  zip-pack FOLDER    Zip the pack folder FOLDER (the game's manifest.json at
                     its root) with everything under it into FOLDER.mcpack
                     beside it and print its full path. Symbolic links are
                     skipped with a warning.
  import FILE        Stand in for the game's import of the add-on file FILE
                     (.mcaddon, .mcpack, .mcworld, .mctemplate) on the desktop:
                     check it, then unpack each pack into DIR/behavior_packs/,
                     DIR/resource_packs/ or DIR/skin_packs/ as UUID_VERSION/
                     and each world into DIR/worlds/NAME/, printing a line a
                     pack or world. One already there is skipped. The check
                     refuses, naming the rule, what the game is known to
                     refuse: no manifest.json; a manifest that is not a JSON
                     object; no header, header uuid or version; no modules; a
                     uuid that is no UUID; a world without level.dat; an
                     entry name that is absolute or climbs out with '..', a
                     link, an entry of more than 512 MiB or a file of more
                     than 4 GiB unpacked, archives nested more than two deep.
                     A module type the game does not know is a warning. A
                     refused file imports nothing, and nothing is ever
                     written outside DIR. Passing the check does not prove
                     that the game takes the file. The rules are listed in
                     docs/content-tools.md.
    --game-dir=DIR   import: the game folder, which must exist (default: the
                     current folder).

Options:
  -o, --output=FILE  pack, zip-pack: write the archive to FILE instead,
                     replacing an earlier FILE.
  -h, --help         Print this help and exit.
      --version      Print the version and exit.

Exit status: 0 on success, 1 when the tool fails, 2 on a usage error.
)";

// Thrown for a command line that does not make sense; reported with a pointer to --help.
struct UsageError {
  std::string message;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool byLanguage = false;
  std::optional<std::string> output;
  std::optional<std::string> gameDir;
  std::vector<std::string> operands;
};

CommandLine Parse(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      line.operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--by-language") {
      line.byLanguage = true;
    } else if (arg == "-o" || arg == "--output") {
      if (i + 1 >= argc) throw UsageError{"option '" + arg + "' requires an argument"};
      line.output = argv[++i];
    } else if (arg == "--game-dir") {
      if (i + 1 >= argc) throw UsageError{"option '" + arg + "' requires an argument"};
      line.gameDir = argv[++i];
    } else if (arg.starts_with("--game-dir=")) {
      line.gameDir = arg.substr(std::string("--game-dir=").size());
    } else if (arg.starts_with("--output=")) {
      line.output = arg.substr(std::string("--output=").size());
    } else if (arg.starts_with("-o")) {
      line.output = arg.substr(2);
    } else if (arg.starts_with("--help=") || arg.starts_with("--version=") ||
               arg.starts_with("--by-language=")) {
      throw UsageError{"option '" + arg.substr(0, arg.find('=')) + "' doesn't allow an argument"};
    } else if (arg.starts_with("--")) {
      throw UsageError{"unrecognized option '" + arg + "'"};
    } else {
      throw UsageError{"invalid option -- '" + arg.substr(1, 1) + "'"};
    }
  }
  return line;
}

void PrintError(const std::string& message) {
  std::cerr << kProgram << ": " << message << std::endl;
}

// Standard output failing (a full disk, a closed pipe) is a failure of the tool, not a success.
int FinishOutput() {
  std::cout.flush();
  if (!std::cout) {
    PrintError(std::string("write error: ") + std::strerror(errno ? errno : EIO));
    return kExitFailure;
  }
  return kExitSuccess;
}

// ---- describe -------------------------------------------------------------------------------

// An error that quotes a whole wrong file (a file with no section breaks is all one "language
// code") would flood the terminal: its first line says enough.
std::string FirstLineOf(const std::string& message) {
  size_t end = message.find('\n');
  if (end == std::string::npos) return message;
  std::string rest = message.substr(end + 1);
  while (!rest.empty() && rest.back() == '\n') rest.pop_back();
  if (rest.empty()) return message.substr(0, end);
  size_t lines = static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1;
  return message.substr(0, end) + " [" + std::to_string(lines) + " more line" +
         (lines == 1 ? "" : "s") + " not shown]";
}

OrderedJson DescribeAsParagraphs(const std::string& file) {
  OrderedJson paragraphs = OrderedJson::array();
  for (const auto& paragraph : LocalizedTextsFromFile::Get(file).LocalizedTexts) {
    OrderedJson entries = OrderedJson::array();
    for (const auto& text : paragraph.LocalizedDescription) {
      entries.push_back(
          {{"Language", Language::LanguageIdToString(text.Language)}, {"Item", text.Item}});
    }
    paragraphs.push_back(std::move(entries));
  }
  return paragraphs;
}

OrderedJson DescribeByLanguage(const std::string& file) {
  OrderedJson languages = OrderedJson::object();
  for (const auto& [language, paragraphs] : LocalizedTextsFromFile::GetByLanguage(file)) {
    languages[Language::LanguageIdToString(language)] = paragraphs;
  }
  return languages;
}

int Describe(const CommandLine& line) {
  if (line.operands.size() < 2) throw UsageError{"describe: missing FILE operand"};
  if (line.operands.size() > 2) {
    throw UsageError{"describe: extra operand '" + line.operands[2] + "'"};
  }
  if (line.output) throw UsageError{"option '-o' is only for pack and zip-pack"};
  if (line.gameDir) throw UsageError{"option '--game-dir' is only for import"};
  const std::string& file = line.operands[1];
  OrderedJson output;
  try {
    output = line.byLanguage ? DescribeByLanguage(file) : DescribeAsParagraphs(file);
  } catch (const platform::IOError& error) {
    PrintError(FirstLineOf(error.what()));  // names the file already
    return kExitFailure;
  } catch (const platform::AccessDeniedError& error) {
    PrintError(FirstLineOf(error.what()));
    return kExitFailure;
  } catch (const platform::Error& error) {
    PrintError(file + ": " + FirstLineOf(error.what()));
    return kExitFailure;
  }
  std::cout << output.dump(2, ' ', false, OrderedJson::error_handler_t::replace) << '\n';
  return FinishOutput();
}

// ---- pack -----------------------------------------------------------------------------------

// A progress line that \r rewrites in place; ended before anything else goes to stderr.
class ProgressLine {
 public:
  explicit ProgressLine(bool enabled) : _enabled(enabled) {}
  void Show(McaddonCreator::Stage stage, size_t done, size_t total) {
    if (!_enabled) return;
    const char* verb = stage == McaddonCreator::Stage::Copying ? "copying" : "writing";
    std::cerr << '\r' << kProgram << ": " << verb << ' ' << done << " of " << total
              << " files\033[K" << std::flush;
    _open = true;
  }
  void End() {
    if (_open) std::cerr << '\n' << std::flush;
    _open = false;
  }

 private:
  bool _enabled;
  bool _open = false;
};

// The folder as an absolute, tidy path, so the printed archive path is a full one.
std::string FullFolderPath(const std::string& folder) {
  std::string full = std::filesystem::absolute(folder).lexically_normal().string();
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

// An archive named on the command line is written under a temporary name beside it and then
// renamed over it, so an earlier file stays whole until the new one is complete.
class OutputFile {
 public:
  explicit OutputFile(const std::string& target)
      : _target(FullFolderPath(target)),
        _temporary(std::filesystem::path(_target).parent_path() /
                   ("." + std::filesystem::path(_target).filename().string() + "." +
                    platform::FileOps::RandomFileName() + ".part")) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    std::error_code ignored;
    if (!_committed) std::filesystem::remove(_temporary, ignored);
  }

  const std::string& Target() const { return _target; }
  std::string Temporary() const { return _temporary.string(); }

  // Before anything is made: the folder the archive goes into must be there.
  void RequireFolder() const {
    std::string folder = _temporary.parent_path().string();
    if (!platform::Paths::DirectoryExists(folder)) {
      throw platform::DirectoryNotFoundError("Could not write archive '" + _target +
                                             "': there is no folder " + folder);
    }
  }

  void Commit() {
    std::error_code error;
    std::filesystem::rename(_temporary, _target, error);
    if (error) platform::ThrowFileError(error.value(), "Could not write archive", _target);
    _committed = true;
  }

  // Errors about the temporary name are about the target to the user.
  std::string Mention(std::string message) const {
    std::string temporary = Temporary();
    for (size_t at = message.find(temporary); at != std::string::npos;
         at = message.find(temporary, at + _target.size())) {
      message.replace(at, temporary.size(), _target);
    }
    return message;
  }

 private:
  std::string _target;
  std::filesystem::path _temporary;
  bool _committed = false;
};

void RequireOperand(const CommandLine& line, const std::string& command) {
  if (line.byLanguage) throw UsageError{"option '--by-language' is only for describe"};
  if (line.gameDir) throw UsageError{"option '--game-dir' is only for import"};
  if (line.operands.size() < 2) throw UsageError{command + ": missing FOLDER operand"};
  if (line.operands.size() > 2) {
    throw UsageError{command + ": extra operand '" + line.operands[2] + "'"};
  }
  if (line.output && line.output->empty()) throw UsageError{"option '-o' needs a file name"};
}

// Platform log lines reach stderr in the tool's own error format instead of the log's.
void LogToStderr(ProgressLine& progress) {
  platform::Log::SetQuiet(true);
  platform::EventLog::Instance().SetObserver([&progress](const nlohmann::json& record) {
    if (record.value("event", "") != "log") return;
    progress.End();
    PrintError(record.value("text", ""));
  });
}

int Pack(const CommandLine& line) {
  RequireOperand(line, "pack");
  ProgressLine progress(::isatty(STDERR_FILENO) == 1);
  LogToStderr(progress);

  std::optional<OutputFile> output;
  if (line.output) output.emplace(*line.output);
  McaddonCreator::Options options;
  options.check = [](const std::string& file) { platform::ZipProbe::RequireReadableArchive(file); };
  options.progress = [&progress](McaddonCreator::Stage stage, size_t done, size_t total) {
    progress.Show(stage, done, total);
  };
  if (output) {
    options.target = output->Temporary();
    options.leaveOut = output->Target();
  }

  std::optional<std::string> archive;
  try {
    if (output) output->RequireFolder();
    archive = McaddonCreator::PileUpAddonsInOneAddon(FullFolderPath(line.operands[1]), options);
    if (archive && output) {
      output->Commit();
      archive = output->Target();
    }
  } catch (const platform::Error& error) {
    progress.End();
    PrintError(output ? output->Mention(error.what()) : error.what());
    return kExitFailure;
  }
  progress.End();
  if (!archive) return kExitFailure;  // the log line has said why
  std::cout << *archive << '\n';
  return FinishOutput();
}

int ZipPack(const CommandLine& line) {
  RequireOperand(line, "zip-pack");
  std::string folder = FullFolderPath(line.operands[1]);
  OutputFile output(line.output ? *line.output : folder + ".mcpack");
  try {
    output.RequireFolder();
    McpackCreator::ZipPackFolder(folder, output.Temporary(), [](const std::string& link) {
      PrintError("warning: skipping symbolic link " + link);
    });
    output.Commit();
  } catch (const platform::Error& error) {
    PrintError(output.Mention(error.what()));
    return kExitFailure;
  }
  std::cout << output.Target() << '\n';
  return FinishOutput();
}

// ---- import ---------------------------------------------------------------------------------

int Import(const CommandLine& line) {
  if (line.byLanguage) throw UsageError{"option '--by-language' is only for describe"};
  if (line.output) throw UsageError{"option '-o' is only for pack and zip-pack"};
  if (line.operands.size() < 2) throw UsageError{"import: missing FILE operand"};
  if (line.operands.size() > 2) {
    throw UsageError{"import: extra operand '" + line.operands[2] + "'"};
  }
  if (line.gameDir && line.gameDir->empty()) throw UsageError{"option '--game-dir' needs a folder"};
  const std::string& file = line.operands[1];
  AddonImporter::Result result;
  try {
    result = AddonImporter::Import(file, line.gameDir.value_or("."));
  } catch (const platform::Error& error) {
    PrintError(error.what());
    return kExitFailure;
  }
  for (const auto& finding : result.findings) {
    PrintError((finding.IsRefusal() ? "refused: " : "warning: ") + finding.Text());
  }
  if (result.Refused()) {
    PrintError(file + " was not imported");
    return kExitFailure;
  }
  for (const auto& text : result.lines) std::cout << text << '\n';
  return FinishOutput();
}

int Run(int argc, char** argv) {
  CommandLine line = Parse(argc, argv);
  if (line.help) {
    std::cout << kHelp;
    return FinishOutput();
  }
  if (line.version) {
    std::cout << kProgram << ' ' << TESSARY_VERSION << '\n';
    return FinishOutput();
  }
  if (line.operands.empty()) throw UsageError{"missing command"};
  const std::string& command = line.operands[0];
  if (command == "describe") return Describe(line);
  if (command == "pack") return Pack(line);
  if (command == "zip-pack") return ZipPack(line);
  if (command == "import") return Import(line);
  throw UsageError{"unknown command '" + command + "'"};
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const UsageError& error) {
    PrintError(error.message);
    std::cerr << "Try '" << kProgram << " --help' for more information." << std::endl;
    return kExitUsage;
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kExitFailure;
  }
}
