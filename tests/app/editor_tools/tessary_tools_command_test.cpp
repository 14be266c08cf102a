// The tessary-tools program as a user runs it: exit codes, output streams and JSON shapes.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/editor_tools/localized_texts_from_file.h"
#include "app/ui/states/addon_page/list_of_localized_texts.h"
#include "platform/core/describer.h"
#include "platform/files/zip_writer.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/shell_quote.h"
#include "tests/platform/files/scratch_disk.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;

// Starts the tessary-tools program through the shell and checks its exit code, stdout and stderr
// for the describe, pack and zip-pack commands. Tool sends the streams to files in a private
// folder and hands them back in a Result, while the inputs live in a second folder that the tests
// may count and search. WriteAddon makes small real archives as input, and EntriesOf lists results
// with unzip. ZipPackTest adds a ready pack folder on top of the same fixture. The exit codes
// below are the contract with the tool's callers.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;
// Closes each usage error; the tests compare the whole of stderr, so a change to this text breaks
// them.
const std::string kTryHelp = "Try 'tessary-tools --help' for more information.\n";

using tessary_test::Quote;

// A status of -1 means that the tool did not exit by itself, for example because a signal ended
// it.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

class ToolsCommandTest : public ::testing::Test {
 protected:
  // Runs the tool with no terminal and no input, in `cwd` when given.
  Result Tool(const std::vector<std::string>& args, const std::string& cwd = "",
              const std::string& stdoutTarget = "") {
    // Changing folder inside the command leaves the test process where it is. With `&&`, a failed
    // cd keeps the tool from running in the wrong folder.
    std::string command = cwd.empty() ? "" : "cd " + Quote(cwd) + " && ";
    command += Quote(TESSARY_TOOLS_EXE);
    // Each argument is quoted by itself, so spaces, an empty string or shell characters reach the
    // tool unchanged.
    for (const auto& arg : args) command += " " + Quote(arg);
    std::string out = stdoutTarget.empty() ? _io.File("stdout") : stdoutTarget;
    command += " <" + Quote("/dev/null") + " >" + Quote(out) + " 2>" + Quote(_io.File("stderr"));
    Result result;
    int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A target given by the caller is not read back: reading /dev/full gives zero bytes without
    // end.
    if (stdoutTarget.empty()) result.out = ReadFile(_io.File("stdout"));
    result.err = ReadFile(_io.File("stderr"));
    return result;
  }

  // Uses the same file name each time, so a second call in a test replaces the first description.
  std::string Description(const std::string& content) {
    std::string path = dir.File("description.txt");
    WriteFile(path, content);
    return path;
  }

  TempDir dir;

 private:
  // Kept apart from `dir`, so that the captured streams do not turn up in folders that the tests
  // pack, list or count.
  TempDir _io;
};

// A real add-on file: a stored archive whose one entry holds `content`, visible in its bytes.
void WriteAddon(const std::string& path, const std::string& content) {
  // Lives until WriteFolder has read it; the archive itself goes to `path`, outside this folder.
  TempDir source;
  WriteFile(source.File("entry.txt"), content);
  platform::ZipWriter::WriteFolder(source.Path(), path);
}

// The entry names of an archive, one a line, as unzip lists them.
std::string EntriesOf(const std::string& archive) {
  // Folds stderr into the text and drops the exit status: if unzip fails, its message lands in the
  // comparison and shows why.
  std::string command = "unzip -Z1 " + Quote(archive) + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  ::pclose(pipe);
  return output;
}

// Sections are parted by a "---" line. Each begins with a language code, and two blank lines come
// before each paragraph. Both sections have two paragraphs, so they can be paired up by position.
const char* const kTwoLanguages =
    "ru\n\n\nПервый абзац.\n\n\nВторой абзац.\n\n---\n"
    "en\n\n\nFirst paragraph.\n\n\nSecond paragraph.";

TEST_F(ToolsCommandTest, DescribePrintsParagraphsAsSceneLists) {
  Result result = Tool({"describe", Description(kTwoLanguages)});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  EXPECT_EQ(result.err, "");
  // Order matters: ordered_json compares keys in order, so "Language" must precede "Item".
  ordered_json expected = ordered_json::parse(R"([
    [{"Language": "Russian", "Item": "Первый абзац."},
     {"Language": "English", "Item": "First paragraph."}],
    [{"Language": "Russian", "Item": "Второй абзац."},
     {"Language": "English", "Item": "Second paragraph."}]])");
  // Compared as parsed JSON, so indentation is free while key order still counts.
  EXPECT_EQ(ordered_json::parse(result.out), expected);
  EXPECT_EQ(result.out.back(), '\n');
}

// What the demo's add-on pages paste into their scene reads back as the same paragraph list.
TEST_F(ToolsCommandTest, DescribeOutputOfTheSampleReadsBackAsASceneField) {
  std::string sample = std::string(TESSARY_SOURCE_DIR) + "/content/descriptions/tessary-demo.txt";
  Result result = Tool({"describe", sample});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  // describe prints a list of paragraphs, each a list of language and text pairs. The scene field
  // wants every paragraph wrapped in an object under LocalizedDescription, so the loop adds that
  // layer.
  nlohmann::json field = {{"LocalizedTexts", nlohmann::json::array()}};
  for (auto& paragraph : nlohmann::json::parse(result.out)) {
    field["LocalizedTexts"].push_back({{"LocalizedDescription", paragraph}});
  }
  UI::UIStates::AddonPageScripts::ListOfLocalizedTexts read;
  platform::ReadContext context("describe output");
  platform::FieldTraits<UI::UIStates::AddonPageScripts::ListOfLocalizedTexts>::Read(read, field,
                                                                                    context);
  // The same file read directly by the library must equal what went through the program, JSON and
  // the field reader.
  EXPECT_EQ(read, EditorScripts::AddonPageScripts::LocalizedTextsFromFile::Get(sample));
  // Keeps two equally empty lists from passing: the first paragraph must exist and come in six
  // languages.
  EXPECT_EQ(read.LocalizedTexts.at(0).LocalizedDescription.size(), 6u);
}

TEST_F(ToolsCommandTest, DescribeByLanguageKeepsTheSectionOrder) {
  // The option stands before the command here and after it in a later test; both places must work.
  Result result = Tool({"--by-language", "describe", Description(kTwoLanguages)});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  ordered_json expected = ordered_json::parse(R"({
    "Russian": ["Первый абзац.", "Второй абзац."],
    "English": ["First paragraph.", "Second paragraph."]})");
  EXPECT_EQ(ordered_json::parse(result.out), expected);
}

TEST_F(ToolsCommandTest, DescribeFailuresGoToStderrWithExitOne) {
  // The first section is valid and the second has an unknown code. Empty stdout then shows that
  // nothing is printed for the good part before the failure.
  std::string unknown = Description("en\n\n\nA\n\n---\nxx\n\n\nB");
  Result bad = Tool({"describe", unknown});
  EXPECT_EQ(bad.status, kFailure);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "tessary-tools: " + unknown + ": Неизвестный язык xx\n");

  Result missing = Tool({"describe", dir.File("none.txt")});
  EXPECT_EQ(missing.status, kFailure);
  EXPECT_EQ(missing.out, "");
  // Only the program name and the path are pinned, since the rest of the message may come from the
  // system.
  EXPECT_EQ(missing.err.rfind("tessary-tools: ", 0), 0u) << missing.err;
  EXPECT_NE(missing.err.find(dir.File("none.txt")), std::string::npos) << missing.err;

  // A short later section only troubles the paragraph list.
  std::string shorter = Description("en\n\n\nOne\n\n\nTwo\n\n---\nde\n\n\nEins");
  // English has two paragraphs and German one, so the second paragraph has no German text to pair
  // with. Grouped by language, each list stands alone and its length does not matter.
  EXPECT_EQ(Tool({"describe", shorter}).status, kFailure);
  EXPECT_EQ(Tool({"describe", "--by-language", shorter}).status, kSuccess);
}

// A file with no section break is all one "language code": the error shows its first line only.
TEST_F(ToolsCommandTest, DescribeCutsAnErrorQuotingAWholeFileToItsFirstLine) {
  struct Case {
    std::string content;
    std::string shown;
  };
  // The quoted text comes back in lower case. Blank lines at the end are not counted: "Two
  // lines\nhere\n\n" has one more line, and "One line\n\n" has none and gets no note.
  const Case cases[] = {
      {"Just some notes\nabout the pack\nand more", "just some notes [2 more lines not shown]"},
      {"Two lines\nhere\n\n", "two lines [1 more line not shown]"},
      {"One line\n\n", "one line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    std::string file = Description(c.content);
    Result result = Tool({"describe", file});
    EXPECT_EQ(result.status, kFailure);
    EXPECT_EQ(result.err, "tessary-tools: " + file + ": Неизвестный язык " + c.shown + "\n");
  }
}

TEST_F(ToolsCommandTest, UsageErrorsExitTwoWithAHint) {
  // A valid file, so that in the cases using it the arguments are the one thing wrong.
  std::string file = Description(kTwoLanguages);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Covers missing and extra operands, unknown options, and options that exist but belong to
  // another command. The last kind has its own message naming the commands that accept it.
  const Case cases[] = {
      {{}, "missing command"},
      {{"frob"}, "unknown command 'frob'"},
      {{"describe"}, "describe: missing FILE operand"},
      {{"describe", file, "more"}, "describe: extra operand 'more'"},
      {{"describe", "--pretty", file}, "unrecognized option '--pretty'"},
      {{"describe", "--by-language=yes", file}, "option '--by-language' doesn't allow an argument"},
      {{"-x", "describe", file}, "invalid option -- 'x'"},
      {{"pack"}, "pack: missing FOLDER operand"},
      {{"pack", "--by-language", dir.Path()}, "option '--by-language' is only for describe"},
      {{"pack", dir.Path(), "-o"}, "option '-o' requires an argument"},
      {{"describe", "-o", "x.json", file}, "option '-o' is only for pack and zip-pack"},
      {{"zip-pack"}, "zip-pack: missing FOLDER operand"},
      {{"zip-pack", dir.Path(), "more"}, "zip-pack: extra operand 'more'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Result result = Tool(c.args);
    EXPECT_EQ(result.status, kUsage);
    EXPECT_EQ(result.out, "");
    // Compares the full text, so a usage error prints its one line and the hint and nothing else.
    EXPECT_EQ(result.err, "tessary-tools: " + c.error + "\n" + kTryHelp);
  }
}

TEST_F(ToolsCommandTest, HelpAnywhereWinsAndDoubleDashEndsOptions) {
  // The last case names a folder that does not exist: help must win before the operand is looked
  // at.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"describe", "--help"}, {"pack", "no-such-folder", "--help"}}) {
    Result result = Tool(args);
    EXPECT_EQ(result.status, kSuccess);
    EXPECT_EQ(result.out.rfind("Usage: tessary-tools", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
  // Run from this folder, the file's name is exactly "--help". Without the "--" before it, the
  // tool would take it for the option and print the usage text.
  WriteFile(dir.File("--help"), "en\n\n\nDashing");
  Result result = Tool({"describe", "--", "--help"}, dir.Path());
  ASSERT_EQ(result.status, kSuccess) << result.err;
  EXPECT_EQ(ordered_json::parse(result.out)[0][0]["Item"], "Dashing");
}

TEST_F(ToolsCommandTest, AFailedWriteToStdoutIsAFailure) {
  // A write to /dev/full fails as it would on a full disk. The device is not present on every
  // system, hence the skip.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Result result = Tool({"describe", Description(kTwoLanguages)}, "", "/dev/full");
  EXPECT_EQ(result.status, kFailure);
  EXPECT_EQ(result.err.rfind("tessary-tools: write error", 0), 0u) << result.err;
}

TEST_F(ToolsCommandTest, PackPrintsTheArchivesFullPath) {
  fs::create_directory(dir.File("addons"));
  WriteAddon(dir.File("addons/pack.mcpack"), "pack");
  Result result = Tool({"pack", "addons/"}, dir.Path());  // relative, trailing slash
  ASSERT_EQ(result.status, kSuccess) << result.err;
  EXPECT_EQ(result.err, "");  // no terminal, so no progress
  // Must be fatal: on an empty string, size() - 1 below would wrap around and back() would be
  // undefined.
  ASSERT_FALSE(result.out.empty());
  std::string archive = result.out.substr(0, result.out.size() - 1);
  EXPECT_EQ(result.out.back(), '\n');
  // Equality with the absolute path shows that the relative operand was resolved and its trailing
  // slash dropped.
  EXPECT_EQ(fs::path(archive).parent_path(), fs::path(dir.File("addons")));
  EXPECT_EQ(fs::path(archive).extension(), ".mcaddon");
  EXPECT_TRUE(fs::is_regular_file(archive));
}

TEST_F(ToolsCommandTest, PackSkipsSymbolicLinksWithAWarning) {
  fs::create_directory(dir.File("addons"));
  WriteAddon(dir.File("addons/real.mcpack"), "real add-on");
  // The marker text would be readable in the archive's bytes if a link were followed, because the
  // entries are stored uncompressed.
  WriteFile(dir.File("outside.txt"), "OUTSIDE-SECRET");
  fs::create_symlink(dir.File("outside.txt"), dir.File("addons/out.mcworld"));
  fs::create_symlink("/etc/hostname", dir.File("addons/host.mcpack"));
  // This link has a name that packing would otherwise rename. It has to be skipped before that
  // step, and the last check confirms that it still has its old name.
  fs::create_symlink(dir.File("outside.txt"), dir.File("addons/zipped.mcpack.zip"));
  Result result = Tool({"pack", dir.File("addons")});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  for (const char* name : {"host.mcpack", "out.mcworld", "zipped.mcpack.zip"})
    EXPECT_NE(result.err.find("tessary-tools: warning: skipping symbolic link " +
                              dir.File(std::string("addons/") + name) + "\n"),
              std::string::npos)
        << result.err;
  std::string archive = ReadFile(result.out.substr(0, result.out.size() - 1));
  // Finding the real add-on's text first proves that a plain byte search works on this archive;
  // without that, the absences below would mean little.
  EXPECT_NE(archive.find("real add-on"), std::string::npos);
  // Entry names are plain bytes in a ZIP file too, so this search covers the links' names as well
  // as the text behind them.
  for (const char* absent : {"OUTSIDE-SECRET", "host.mcpack", "out.mcworld", "zipped"})
    EXPECT_EQ(archive.find(absent), std::string::npos) << absent;
  EXPECT_TRUE(fs::is_symlink(dir.File("addons/zipped.mcpack.zip"))) << "links are left as they are";
}

TEST_F(ToolsCommandTest, PackWithoutAddonsSaysSoAndExitsOne) {
  WriteFile(dir.File("readme.txt"), "no add-ons here");
  Result result = Tool({"pack", dir.Path()});
  EXPECT_EQ(result.status, kFailure);
  EXPECT_EQ(result.out, "");
  // The library's own message, with the program name in front. The whole of stderr is compared, so
  // it must not be printed twice.
  EXPECT_EQ(result.err, "tessary-tools: None addon is exist in folder " + dir.Path() + "\n");

  Result missing = Tool({"pack", dir.File("none")});
  EXPECT_EQ(missing.status, kFailure);
  EXPECT_EQ(missing.err.rfind("tessary-tools: ", 0), 0u) << missing.err;
}

TEST_F(ToolsCommandTest, PackShowsProgressOnATerminal) {
  if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  // These must be real archives, because pack refuses add-on files that it can't read as ZIP.
  for (const char* name : {"a.mcpack", "b.mcworld"}) WriteAddon(dir.File(name), name);
  // script(1) gives the tool a terminal for its standard streams.
  std::string command = "script -qec " +
                        Quote(Quote(TESSARY_TOOLS_EXE) + " pack " + Quote(dir.Path())) +
                        " /dev/null </dev/null";
  // The command was quoted twice: the inner quotes are for the shell that script starts for -c,
  // the outer ones for the shell that popen starts. The -e option passes on the tool's exit
  // status, and the first /dev/null takes the session record.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kSuccess) << output;
  // Just the final count of each stage is looked for, since a terminal also gets the earlier
  // counts and control characters.
  EXPECT_NE(output.find("copying 2 of 2 files"), std::string::npos) << output;
  EXPECT_NE(output.find("writing 2 of 2 files"), std::string::npos) << output;
}

TEST_F(ToolsCommandTest, PackOnAFullDiskFailsWithTheReason) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  tessary_test::ScratchDisk disk("64k");
  // The 40 KiB source fits on the 64 KiB disk, but a copy beside it would bring the total to 80
  // KiB.
  WriteAddon(disk.File("big.mcworld"), std::string(40 * 1024, 'w'));
  Result result = Tool({"pack", disk.Path()});  // the copy into the working folder overflows
  EXPECT_EQ(result.status, kFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tessary-tools: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
}

// What pack refuses, it refuses before making anything: no archive, no working folder.
TEST_F(ToolsCommandTest, PackRefusesAnAddonFileThatIsNotAReadableArchive) {
  // Lies outside the folders being packed; it only supplies the bytes for the damaged files.
  std::string good = dir.File("good.zip");
  WriteAddon(good, std::string(2000, 'g'));
  std::string whole = ReadFile(good);
  struct Case {
    const char* name;
    std::string content;
  };
  // A ZIP file ends with the record that locates its entries, so cutting off the second half loses
  // it. In the patched case "JUNK" replaces exactly four bytes, which keeps all offsets right and
  // spoils just the first header's signature.
  const Case cases[] = {
      {"page.mcaddon", "<html><body>Please log in</body></html>"},
      {"cut.mcpack", whole.substr(0, whole.size() / 2)},
      {"empty.mcworld", ""},
      // The end record survives, the first local header is overwritten.
      {"patched.mcpack", "JUNK" + whole.substr(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    // A good add-on stands beside each bad file, so one bad file must be enough to refuse the
    // whole folder.
    WriteAddon(folder.File("a-good.mcpack"), "good");
    WriteFile(folder.File(c.name), c.content);
    Result result = Tool({"pack", folder.Path(), "-o", dir.File("out.mcaddon")});
    EXPECT_EQ(result.status, kFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(
        result.err.rfind(
            "tessary-tools: '" + folder.File(c.name) + "' is not a readable ZIP archive: ", 0),
        0u)
        << result.err;
    EXPECT_FALSE(fs::exists(dir.File("out.mcaddon")));
    // The two expected entries are the good add-on and the refused file; a working folder would
    // make three.
    size_t entries = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 2u) << "nothing made beside the files";
  }
}

TEST_F(ToolsCommandTest, PackOutputGoesToTheNamedFileAndReplacesIt) {
  fs::create_directory(dir.File("addons"));
  WriteAddon(dir.File("addons/one.mcpack"), "first pack");
  WriteAddon(dir.File("addons/two.mcworld"), "second world");
  // Not a ZIP file, although its name ends in .mcaddon. The first run can therefore succeed only
  // if the output file is left out before the inputs are checked.
  WriteFile(dir.File("addons/result.mcaddon"), "an earlier result");
  // Twice into the folder itself: the named file is never packed into itself.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Result result = Tool({"pack", "-o", "addons/result.mcaddon", "addons"}, dir.Path());
    ASSERT_EQ(result.status, kSuccess) << result.err;
    // The output was named by a relative path, yet the tool prints the absolute one.
    EXPECT_EQ(result.out, dir.File("addons/result.mcaddon") + "\n");
    EXPECT_EQ(EntriesOf(dir.File("addons/result.mcaddon")), "one.mcpack\ntwo.mcworld\n");
  }
  size_t entries = 0;
  for ([[maybe_unused]] auto& entry : fs::directory_iterator(dir.File("addons"))) ++entries;
  // The two add-ons and the result.
  EXPECT_EQ(entries, 3u) << "no working folder or random archive left in the folder";
}

// Gives each zip-pack test a small valid pack to work on or to spoil: a manifest at the root, an
// icon, a nested texture and an empty folder.
class ZipPackTest : public ToolsCommandTest {
 protected:
  // One test calls this again to restore the pack after deleting it, so it must be able to run
  // more than once in the same `dir`.
  void SetUp() override {
    pack = dir.File("pack");
    fs::create_directories(pack + "/textures/blocks");
    WriteFile(pack + "/manifest.json", R"({"format_version": 2})");
    WriteFile(pack + "/pack_icon.png", "icon");
    WriteFile(pack + "/textures/blocks/stone.png", "stone texture");
    // Has no file in it, so the expected listings do not show it: the archive holds entries for
    // files and none for folders.
    fs::create_directory(pack + "/empty");
  }
  std::string pack;
};

TEST_F(ZipPackTest, ZipsTheWholeTreeWithPathsBelowTheFolder) {
  Result result = Tool({"zip-pack", "pack/"}, dir.Path());  // relative, trailing slash
  ASSERT_EQ(result.status, kSuccess) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, dir.File("pack.mcpack") + "\n") << "beside the folder by default";
  // unzip lists entries in archive order, so this also fixes the order in which they are written.
  EXPECT_EQ(EntriesOf(dir.File("pack.mcpack")),
            "manifest.json\npack_icon.png\ntextures/blocks/stone.png\n");
  std::string unpacked = dir.File("unpacked");
  // Unpacking with another program checks the contents and not just the names. It goes to a folder
  // outside the pack, which is zipped again below.
  ASSERT_EQ(std::system(
                ("unzip -q " + Quote(dir.File("pack.mcpack")) + " -d " + Quote(unpacked)).c_str()),
            0);
  EXPECT_EQ(ReadFile(unpacked + "/textures/blocks/stone.png"), "stone texture");

  // The same tree gives the same bytes, so a rebuild changes nothing downstream.
  ASSERT_EQ(Tool({"zip-pack", pack, "-o", dir.File("again.mcpack")}).status, kSuccess);
  EXPECT_EQ(ReadFile(dir.File("again.mcpack")), ReadFile(dir.File("pack.mcpack")));
}

TEST_F(ZipPackTest, SkipsSymbolicLinksWithAWarning) {
  WriteFile(dir.File("outside.txt"), "OUTSIDE-SECRET");
  fs::create_directory(dir.File("outside-folder"));
  WriteFile(dir.File("outside-folder/inner.txt"), "INNER-SECRET");
  fs::create_symlink(dir.File("outside.txt"), pack + "/textures/linked.png");
  // A link to a folder needs its own case: following it would bring in inner.txt without any link
  // among the packed files themselves.
  fs::create_directory_symlink(dir.File("outside-folder"), pack + "/sounds");
  Result result = Tool({"zip-pack", pack, "--output=" + dir.File("out.mcpack")});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  for (const char* link : {"/textures/linked.png", "/sounds"}) {
    EXPECT_NE(
        result.err.find("tessary-tools: warning: skipping symbolic link " + pack + link + "\n"),
        std::string::npos)
        << result.err;
  }
  std::string archive = ReadFile(dir.File("out.mcpack"));
  // Searches the raw bytes for the names, and the listing below then confirms that exactly the
  // three real files were packed.
  EXPECT_EQ(archive.find("linked"), std::string::npos);
  EXPECT_EQ(archive.find("inner"), std::string::npos);
  EXPECT_EQ(EntriesOf(dir.File("out.mcpack")),
            "manifest.json\npack_icon.png\ntextures/blocks/stone.png\n");
}

// A refused folder leaves an earlier archive of the same name as it was.
TEST_F(ZipPackTest, RefusesAFolderWithoutAManifestAtItsRoot) {
  // Each case damages a freshly built pack through `spoil` and names the exact message that should
  // follow.
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string error;
  };
  const Case cases[] = {
      {"manifest only in a subfolder",
       [&] { fs::rename(pack + "/manifest.json", pack + "/textures/manifest.json"); },
       "No manifest.json at the root of the pack folder " + pack},
      {"manifest is a link",
       [&] {
         // The link points to the valid manifest that was just moved away, so being a link is the
         // only reason for the refusal.
         fs::rename(pack + "/manifest.json", dir.File("real-manifest.json"));
         fs::create_symlink(dir.File("real-manifest.json"), pack + "/manifest.json");
       },
       "No manifest.json at the root of the pack folder " + pack},
      {"manifest is not JSON", [&] { WriteFile(pack + "/manifest.json", "format_version: 2"); },
       pack + "/manifest.json is not a JSON object, so not a pack manifest"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The damage of the previous case would otherwise carry over. Without the manifest rebuilt,
    // for instance, the next rename would throw.
    fs::remove_all(pack);
    SetUp();
    // Written anew for each case, so that a run which replaced it can't be hidden by an earlier
    // one.
    WriteFile(dir.File("out.mcpack"), "earlier archive");
    c.spoil();
    Result result = Tool({"zip-pack", pack, "-o", dir.File("out.mcpack")});
    EXPECT_EQ(result.status, kFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tessary-tools: " + c.error + "\n");
    EXPECT_EQ(ReadFile(dir.File("out.mcpack")), "earlier archive");
    // An archive half written under a temporary name would be seen here, since the output goes
    // directly into this folder.
    for (auto& entry : fs::directory_iterator(dir.Path()))
      EXPECT_NE(entry.path().extension(), ".part") << "a temporary file left behind";
  }
}

// A path that is no folder says what it is instead, and nothing is made.
TEST_F(ZipPackTest, AMissingFolderOrAFileIsSaidSo) {
  WriteFile(dir.File("pack.txt"), "a file");
  struct Case {
    std::string path;
    std::string error;
  };
  // Both paths fail, but with different messages, so a caller can tell a mistyped path from a file
  // given by mistake.
  const Case cases[] = {
      {dir.File("none"), "No such pack folder " + dir.File("none")},
      {dir.File("pack.txt"), dir.File("pack.txt") + " is a file, not a pack folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Result result = Tool({"zip-pack", c.path, "-o", dir.File("out.mcpack")});
    EXPECT_EQ(result.status, kFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tessary-tools: " + c.error + "\n");
    // Neither path may leave an output file behind, even though its folder exists and could be
    // written to.
    EXPECT_FALSE(fs::exists(dir.File("out.mcpack")));
  }
}

// An output folder that is not there fails pack and zip-pack before they make anything: no
// working folder in the source folder, no archive.
TEST_F(ZipPackTest, AnOutputIntoAMissingFolderFailsBeforeMakingAnything) {
  fs::create_directory(dir.File("addons"));
  WriteAddon(dir.File("addons/one.mcpack"), "first pack");
  // The folder "missing" is never created, so the target's parent is absent for both commands.
  std::string target = dir.File("missing/out.mcaddon");
  // Both commands get valid input, which leaves the output path as the one cause of failure, and
  // both must word it the same way.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"pack", dir.File("addons"), "-o", target}, {"zip-pack", pack, "-o", target}}) {
    SCOPED_TRACE(args[0]);
    Result result = Tool(args);
    EXPECT_EQ(result.status, kFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tessary-tools: Could not write archive '" + target +
                              "': there is no folder " + dir.File("missing") + "\n");
  }
  // The tool must report the absent folder and not create it.
  EXPECT_FALSE(fs::exists(dir.File("missing")));
  std::vector<std::string> left;
  for (auto& entry : fs::directory_iterator(dir.File("addons")))
    left.push_back(entry.path().filename().string());
  // Lists names and not just a count, so that a leftover working folder would be shown by name in
  // the failure.
  EXPECT_EQ(left, std::vector<std::string>{"one.mcpack"});
}

}  // namespace
