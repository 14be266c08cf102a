// tessary-tools: the content tools on the command line.
//
//   tessary-tools describe FILE [--by-language]   paragraphs of a description file as JSON
//   tessary-tools pack FOLDER [-o FILE]           the folder's add-on files in one .mcaddon
//   tessary-tools zip-pack FOLDER [-o FILE]       one pack folder as a .mcpack
//   tessary-tools import [--game-dir DIR] FILE    the game's import, stood in for on the desktop
//   tessary-tools new NAME [--behavior] [--resource] [--content-dir DIR]   a new add-on's folder
//   tessary-tools records [--content-dir DIR] [--archives DIR] [--catalogue FILE] [--check]
//                                                  the catalogue file made from the folders
//   tessary-tools check FILE|FOLDER                what to mend before shipping
//
// The commands' work is in app/editor_tools; this file and content_commands.cpp read the command
// line and print.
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
#include "hosts/tools/command_line.h"
#include "hosts/tools/content_commands.h"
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
using namespace tools;

// Help() puts the build's content folder in place of @ARCHIVES@. Keep that marker in the text
// exactly once: without it the replacement throws, and a second one would be printed as it stands.
constexpr const char* kHelp = R"(Usage: tessary-tools COMMAND [OPTION]... [OPERAND]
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
  new NAME           Make the folder DIR/addons/NAME of a new add-on (NAME:
                     lower-case letters and digits, in parts joined by single
                     hyphens) and print its full path: a behaviour pack and a
                     resource pack, each a manifest.json with fresh uuids (the
                     two depending on each other) and a pack_icon.png (256 x
                     256); description.txt, title.txt and versions.txt whose
                     lines starting with TODO are to be written; and
                     placeholder drawings pictures/1.png to 3.png (1080 x 608)
                     and icon.png (256 x 256). A NAME that is there already is
                     left as it is.
    --behavior       new: make the behaviour pack (alone, unless --resource).
    --resource       new: make the resource pack (alone, unless --behavior).
  records            Bring the catalogue file (DIR/scenes/catalogue.json) up
                     to date with the add-on folders DIR/addons/*: each
                     record's paragraphs, pictures, versions, size and SHA-256
                     of the built NAME.mcaddon, and each entry's title and
                     icon. A folder without a record gets a packaged record and
                     an entry at the end of the catalogue. What the publisher
                     sets stays: IsLoadFromServer, ServerPathToMod, the order.
                     Prints a line a change.
    --archives=DIR   records: where the built NAME.mcaddon files are: DIR,
                     DIR/assets or DIR/server/addons (default: the content
                     folder of this program's build,
                     @ARCHIVES@).
    --catalogue=FILE records: the catalogue file to bring up to date.
    --check          records: write nothing; print a line a difference and
                     exit with 1 when there is one.
    --content-dir=DIR  new, records: the content folder (default: ./content).
  check FILE|FOLDER  Check what a publisher ships and print a line a finding,
                     naming its file; exit with 1 on any. An add-on file or a
                     pack folder goes through the import check. An add-on
                     folder, or every one of a content folder (DIR/addons/*):
                     each pack through the import check; uuids unique across
                     all add-ons; every dependency by uuid met by a pack of
                     the same add-on (the game's own modules, by module_name,
                     pass); pack icons present; description.txt and title.txt
                     in the app's six languages, every paragraph in each, a
                     title one line; versions.txt one line; at least three
                     pictures at 1080 x 608; icon.png at 256 x 256; no TODO
                     line or placeholder drawing left from new; and in the
                     catalogue file, every ModName an extension the game
                     imports.
  help               Print this help.

Options:
  -o, --output=FILE  pack, zip-pack: write the archive to FILE instead,
                     replacing an earlier FILE.
  -h, --help         Print this help and exit.
      --version      Print the version and exit.

Exit status: 0 on success, 1 when the tool fails, 2 on a usage error.
)";

// ---- describe -------------------------------------------------------------------------------

// An error that quotes a whole wrong file (a file with no section breaks is all one "language
// code") would flood the terminal: its first line says enough.
std::string FirstLineOf(const std::string& message) {
  size_t end = message.find('\n');
  if (end == std::string::npos) return message;
  // Newlines at the end are dropped before counting, so a message that merely ends in a line break
  // is not reported as having more lines.
  std::string rest = message.substr(end + 1);
  while (!rest.empty() && rest.back() == '\n') rest.pop_back();
  if (rest.empty()) return message.substr(0, end);
  // The last line has no newline after the trimming, hence the + 1. For "bad code\nb\nc\n" the
  // rest is "b\nc" with one newline, so the result is "bad code [2 more lines not shown]".
  size_t lines = static_cast<size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1;
  return message.substr(0, end) + " [" + std::to_string(lines) + " more line" +
         (lines == 1 ? "" : "s") + " not shown]";
}

// Keeps the order of the parsed paragraphs and of the texts within each. OrderedJson matters here:
// it writes keys in insertion order, so "Language" comes before "Item", where plain nlohmann::json
// would sort them.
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

// The keys come out in the order in which GetByLanguage yields its languages, because OrderedJson
// keeps insertion order.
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
  // Run has checked this command against the content commands' options only, so -o and --game-dir
  // have to be refused here.
  if (line.output) throw UsageError{"option '-o' is only for pack and zip-pack"};
  if (line.gameDir) throw UsageError{"option '--game-dir' is only for import"};
  const std::string& file = line.operands[1];
  OrderedJson output;
  try {
    // The whole document is built before anything is printed, so a file that cannot be read or
    // parsed leaves standard output empty.
    output = line.byLanguage ? DescribeByLanguage(file) : DescribeAsParagraphs(file);
  } catch (const platform::IOError& error) {
    PrintError(FirstLineOf(error.what()));  // names the file already
    return kExitFailure;
  } catch (const platform::AccessDeniedError& error) {
    PrintError(FirstLineOf(error.what()));
    return kExitFailure;
  } catch (const platform::Error& error) {
    // Other errors get the file name in front, since their text is not taken to contain it.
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
    // When disabled, _open stays false as well, so End() prints nothing and callers need not know
    // whether progress is shown.
    if (!_enabled) return;
    const char* verb = stage == McaddonCreator::Stage::Copying ? "copying" : "writing";
    // The escape sequence \033[K clears from the cursor to the end of the line, so a shorter text
    // leaves no remains of a longer one.
    std::cerr << '\r' << kProgram << ": " << verb << ' ' << done << " of " << total
              << " files\033[K" << std::flush;
    _open = true;
  }
  // Can be called at any time and more than once: a newline is written only if a progress line is
  // open. A later Show() starts a new line.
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
  // Works on the text of the path alone, so the folder need not exist and symbolic links are not
  // resolved. In /home/me, "a/./pack/" becomes "/home/me/a/pack". Trailing slashes have to go
  // because ZipPack appends ".mcpack" to the result, which would otherwise name a file inside the
  // folder; the size test keeps "/" itself.
  std::string full = std::filesystem::absolute(folder).lexically_normal().string();
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

// An archive named on the command line is written under a temporary name beside it and then
// renamed over it, so an earlier file stays whole until the new one is complete.
class OutputFile {
 public:
  // For the target "/w/out.mcpack" the temporary is "/w/.out.mcpack.RANDOM.part". It lies in the
  // same folder so that Commit can rename it without crossing file systems, and the random part
  // keeps two runs with the same target apart.
  explicit OutputFile(const std::string& target)
      : _target(FullFolderPath(target)),
        _temporary(std::filesystem::path(_target).parent_path() /
                   ("." + std::filesystem::path(_target).filename().string() + "." +
                    platform::FileOps::RandomFileName() + ".part")) {}
  // A copy would hold the same temporary name, and its destructor could remove the file while the
  // other object still needs it.
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Cleans up on every path that did not reach a successful Commit, early returns and exceptions
  // included. The error_code overload keeps a failed removal from throwing out of a destructor,
  // and a temporary that was never created is no error.
  ~OutputFile() {
    std::error_code ignored;
    if (!_committed) std::filesystem::remove(_temporary, ignored);
  }

  const std::string& Target() const { return _target; }
  std::string Temporary() const { return _temporary.string(); }

  // Before anything is made: the folder the archive goes into must be there.
  void RequireFolder() const {
    // The temporary shares its parent folder with the target, so one test covers both names.
    std::string folder = _temporary.parent_path().string();
    if (!platform::Paths::DirectoryExists(folder)) {
      throw platform::DirectoryNotFoundError("Could not write archive '" + _target +
                                             "': there is no folder " + folder);
    }
  }

  // Call this only when the archive is complete and closed, since the rename puts it in place of
  // an earlier target in one step. If the rename fails, _committed stays false, so the earlier
  // file remains and the destructor removes the temporary.
  void Commit() {
    std::error_code error;
    std::filesystem::rename(_temporary, _target, error);
    if (error) platform::ThrowFileError(error.value(), "Could not write archive", _target);
    _committed = true;
  }

  // Errors about the temporary name are about the target to the user.
  std::string Mention(std::string message) const {
    std::string temporary = Temporary();
    // The search goes on behind the inserted target, so replaced text is not scanned again and the
    // loop ends whatever the target's name contains.
    for (size_t at = message.find(temporary); at != std::string::npos;
         at = message.find(temporary, at + _target.size())) {
      message.replace(at, temporary.size(), _target);
    }
    return message;
  }

 private:
  // Has to be declared before _temporary: members are initialised in declaration order, and the
  // temporary name is derived from this one.
  std::string _target;
  std::filesystem::path _temporary;
  bool _committed = false;
};

// The checks shared by pack and zip-pack. The content commands' options have been refused in Run
// by now, which leaves --by-language and --game-dir to refuse here.
void RequireOperand(const CommandLine& line, const std::string& command) {
  if (line.byLanguage) throw UsageError{"option '--by-language' is only for describe"};
  if (line.gameDir) throw UsageError{"option '--game-dir' is only for import"};
  if (line.operands.size() < 2) throw UsageError{command + ": missing FOLDER operand"};
  if (line.operands.size() > 2) {
    throw UsageError{command + ": extra operand '" + line.operands[2] + "'"};
  }
  // Refused before OutputFile turns the value into an absolute path, where the empty name could no
  // longer be told apart.
  if (line.output && line.output->empty()) throw UsageError{"option '-o' needs a file name"};
}

// Platform log lines reach stderr in the tool's own error format instead of the log's.
void LogToStderr(ProgressLine& progress) {
  // The log's own output is silenced so that a message appears once, in the form PrintError gives
  // it.
  platform::Log::SetQuiet(true);
  // The observer holds a reference, not a copy, so it works on the same open-line state as Pack;
  // `progress` has to outlive the records that reach it.
  platform::EventLog::Instance().SetObserver([&progress](const nlohmann::json& record) {
    // The event log carries other records too, and value() supplies the default where a key is
    // missing, so a record without "event" is passed over without an exception.
    if (record.value("event", "") != "log") return;
    // Ends an open progress line first, or the message would be appended to "copying 3 of 9
    // files".
    progress.End();
    PrintError(record.value("text", ""));
  });
}

int Pack(const CommandLine& line) {
  RequireOperand(line, "pack");
  ProgressLine progress(::isatty(STDERR_FILENO) == 1);
  LogToStderr(progress);

  // Declared outside the try block so that the catch can still use Mention(), and so that leaving
  // the function by any return removes an uncommitted temporary.
  std::optional<OutputFile> output;
  if (line.output) output.emplace(*line.output);
  McaddonCreator::Options options;
  options.check = [](const std::string& file) { platform::ZipProbe::RequireReadableArchive(file); };
  options.progress = [&progress](McaddonCreator::Stage stage, size_t done, size_t total) {
    progress.Show(stage, done, total);
  };
  // With -o the creator writes to the temporary name, so it is told about the target separately:
  // an earlier archive of that name may lie in FOLDER itself. Without -o neither option is set,
  // and the path the creator returns is the one printed.
  if (output) {
    options.target = output->Temporary();
    options.leaveOut = output->Target();
  }

  std::optional<std::string> archive;
  try {
    // Comes before the packing so that a mistyped output folder is reported before any file is
    // touched.
    if (output) output->RequireFolder();
    archive = McaddonCreator::PileUpAddonsInOneAddon(FullFolderPath(line.operands[1]), options);
    // An empty result means that no archive was made, so there is nothing to rename and an earlier
    // target stays.
    if (archive && output) {
      output->Commit();
      // After the rename the temporary name no longer exists, so the target's name is the one to
      // print.
      archive = output->Target();
    }
  } catch (const platform::Error& error) {
    progress.End();
    // Mention() swaps the temporary name for the one the user typed; without -o there is no
    // temporary of this kind and the text is printed unchanged.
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
  // Unlike pack, the default name goes through OutputFile too, so an earlier FOLDER.mcpack
  // survives a failed run. The folder "/w/stones/" gives "/w/stones.mcpack", beside the folder and
  // therefore not part of what is zipped.
  OutputFile output(line.output ? *line.output : folder + ".mcpack");
  try {
    output.RequireFolder();
    // The callback only reports the link; it has no way to stop the zipping, so a skipped link
    // does not change the exit status.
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
  // Leaving --game-dir out means the current folder, but an explicit empty value is an error, so
  // that an unset shell variable does not import into the current folder.
  if (line.gameDir && line.gameDir->empty()) throw UsageError{"option '--game-dir' needs a folder"};
  const std::string& file = line.operands[1];
  AddonImporter::Result result;
  try {
    // Two kinds of failure are kept apart: an exception means the import could not be carried out,
    // while a refusal by the check comes back in the result as findings.
    result = AddonImporter::Import(file, line.gameDir.value_or("."));
  } catch (const platform::Error& error) {
    PrintError(error.what());
    return kExitFailure;
  }
  // Runs before the refusal test because an import that succeeds may carry warnings as well. They
  // go to standard error, which leaves standard output to the lines of the imported packs and
  // worlds.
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

std::string Help() {
  std::string help = kHelp;
  const std::string marker = "@ARCHIVES@";
  // Replaces the first marker only. If the marker were missing, find() would give npos and
  // replace() would throw std::out_of_range, which main would report with status 1.
  help.replace(help.find(marker), marker.size(), TESSARY_BUILT_CONTENT_DIR);
  return help;
}

// Picks the command and hands it the whole line, with the command word still at operands[0]; the
// commands therefore find their own operand at index 1.
int Run(int argc, char** argv) {
  CommandLine line = Parse(argc, argv);
  // Tested before the version, the command and its options, so "pack --by-language --help" prints
  // the help although pack does not take that option. An error found by Parse itself still comes
  // first.
  if (line.help || (!line.operands.empty() && line.operands[0] == "help")) {
    std::cout << Help();
    return FinishOutput();
  }
  if (line.version) {
    std::cout << kProgram << ' ' << TESSARY_VERSION << '\n';
    return FinishOutput();
  }
  // Must precede the read of operands[0] below, which would be out of bounds for an empty list.
  if (line.operands.empty()) throw UsageError{"missing command"};
  const std::string& command = line.operands[0];
  // The first commands check their own options, with messages of their own.
  if (command == "describe" || command == "pack" || command == "zip-pack" || command == "import")
    RequireOptionsOf(line, command, ContentCommandOptions());
  // No `among` set is passed, so every option given is checked: "new -o x" is refused here, and
  // the content commands need no such tests of their own.
  if (command == "new" || command == "records" || command == "check")
    RequireOptionsOf(line, command);
  if (command == "describe") return Describe(line);
  if (command == "pack") return Pack(line);
  if (command == "zip-pack") return ZipPack(line);
  if (command == "import") return Import(line);
  if (command == "new") return NewAddon(line);
  if (command == "records") return Records(line);
  if (command == "check") return Check(line);
  // The options of an unknown command have not been checked, so a misspelt command is reported as
  // such and not as a wrong option.
  throw UsageError{"unknown command '" + command + "'"};
}

}  // namespace

// The one place where exceptions become exit statuses. UsageError does not derive from
// std::exception, so it needs its own handler, which gives status 2. The second handler gives
// status 1 to what the commands let through, for example from Records, which has no try block
// around its update.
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
