// The tessary-tools program as a user runs it: exit codes, output streams and JSON shapes.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/editor_tools/localized_texts_from_file.h"
#include "app/ui/states/addon_page/list_of_localized_texts.h"
#include "platform/core/describer.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/platform/files/scratch_disk.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;
const std::string kTryHelp = "Try 'tessary-tools --help' for more information.\n";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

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
    std::string command = cwd.empty() ? "" : "cd " + Quote(cwd) + " && ";
    command += Quote(TESSARY_TOOLS_EXE);
    for (const auto& arg : args) command += " " + Quote(arg);
    std::string out = stdoutTarget.empty() ? _io.File("stdout") : stdoutTarget;
    command += " <" + Quote("/dev/null") + " >" + Quote(out) + " 2>" + Quote(_io.File("stderr"));
    Result result;
    int status = std::system(command.c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (stdoutTarget.empty()) result.out = ReadFile(_io.File("stdout"));
    result.err = ReadFile(_io.File("stderr"));
    return result;
  }

  std::string Description(const std::string& content) {
    std::string path = dir.File("description.txt");
    WriteFile(path, content);
    return path;
  }

  TempDir dir;

 private:
  TempDir _io;
};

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
  EXPECT_EQ(ordered_json::parse(result.out), expected);
  EXPECT_EQ(result.out.back(), '\n');
}

// What the demo's add-on pages paste into their scene reads back as the same paragraph list.
TEST_F(ToolsCommandTest, DescribeOutputOfTheSampleReadsBackAsASceneField) {
  std::string sample = std::string(TESSARY_SOURCE_DIR) + "/content/descriptions/tessary-demo.txt";
  Result result = Tool({"describe", sample});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  nlohmann::json field = {{"LocalizedTexts", nlohmann::json::array()}};
  for (auto& paragraph : nlohmann::json::parse(result.out)) {
    field["LocalizedTexts"].push_back({{"LocalizedDescription", paragraph}});
  }
  UI::UIStates::AddonPageScripts::ListOfLocalizedTexts read;
  platform::ReadContext context("describe output");
  platform::FieldTraits<UI::UIStates::AddonPageScripts::ListOfLocalizedTexts>::Read(read, field,
                                                                                    context);
  EXPECT_EQ(read, EditorScripts::AddonPageScripts::LocalizedTextsFromFile::Get(sample));
  EXPECT_EQ(read.LocalizedTexts.at(0).LocalizedDescription.size(), 6u);
}

TEST_F(ToolsCommandTest, DescribeByLanguageKeepsTheSectionOrder) {
  Result result = Tool({"--by-language", "describe", Description(kTwoLanguages)});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  ordered_json expected = ordered_json::parse(R"({
    "Russian": ["Первый абзац.", "Второй абзац."],
    "English": ["First paragraph.", "Second paragraph."]})");
  EXPECT_EQ(ordered_json::parse(result.out), expected);
}

TEST_F(ToolsCommandTest, DescribeFailuresGoToStderrWithExitOne) {
  std::string unknown = Description("en\n\n\nA\n\n---\nxx\n\n\nB");
  Result bad = Tool({"describe", unknown});
  EXPECT_EQ(bad.status, kFailure);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "tessary-tools: " + unknown + ": Неизвестный язык xx\n");

  Result missing = Tool({"describe", dir.File("none.txt")});
  EXPECT_EQ(missing.status, kFailure);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err.rfind("tessary-tools: ", 0), 0u) << missing.err;
  EXPECT_NE(missing.err.find(dir.File("none.txt")), std::string::npos) << missing.err;

  // A short later section only troubles the paragraph list.
  std::string shorter = Description("en\n\n\nOne\n\n\nTwo\n\n---\nde\n\n\nEins");
  EXPECT_EQ(Tool({"describe", shorter}).status, kFailure);
  EXPECT_EQ(Tool({"describe", "--by-language", shorter}).status, kSuccess);
}

TEST_F(ToolsCommandTest, UsageErrorsExitTwoWithAHint) {
  std::string file = Description(kTwoLanguages);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Result result = Tool(c.args);
    EXPECT_EQ(result.status, kUsage);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tessary-tools: " + c.error + "\n" + kTryHelp);
  }
}

TEST_F(ToolsCommandTest, HelpAnywhereWinsAndDoubleDashEndsOptions) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"describe", "--help"}, {"pack", "no-such-folder", "--help"}}) {
    Result result = Tool(args);
    EXPECT_EQ(result.status, kSuccess);
    EXPECT_EQ(result.out.rfind("Usage: tessary-tools", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
  }
  WriteFile(dir.File("--help"), "en\n\n\nDashing");
  Result result = Tool({"describe", "--", "--help"}, dir.Path());
  ASSERT_EQ(result.status, kSuccess) << result.err;
  EXPECT_EQ(ordered_json::parse(result.out)[0][0]["Item"], "Dashing");
}

TEST_F(ToolsCommandTest, AFailedWriteToStdoutIsAFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Result result = Tool({"describe", Description(kTwoLanguages)}, "", "/dev/full");
  EXPECT_EQ(result.status, kFailure);
  EXPECT_EQ(result.err.rfind("tessary-tools: write error", 0), 0u) << result.err;
}

TEST_F(ToolsCommandTest, PackPrintsTheArchivesFullPath) {
  fs::create_directory(dir.File("addons"));
  WriteFile(dir.File("addons/pack.mcpack"), "pack");
  Result result = Tool({"pack", "addons/"}, dir.Path());  // relative, trailing slash
  ASSERT_EQ(result.status, kSuccess) << result.err;
  EXPECT_EQ(result.err, "");  // no terminal, so no progress
  ASSERT_FALSE(result.out.empty());
  std::string archive = result.out.substr(0, result.out.size() - 1);
  EXPECT_EQ(result.out.back(), '\n');
  EXPECT_EQ(fs::path(archive).parent_path(), fs::path(dir.File("addons")));
  EXPECT_EQ(fs::path(archive).extension(), ".mcaddon");
  EXPECT_TRUE(fs::is_regular_file(archive));
}

TEST_F(ToolsCommandTest, PackSkipsSymbolicLinksWithAWarning) {
  fs::create_directory(dir.File("addons"));
  WriteFile(dir.File("addons/real.mcpack"), "real add-on");
  WriteFile(dir.File("outside.txt"), "OUTSIDE-SECRET");
  fs::create_symlink(dir.File("outside.txt"), dir.File("addons/out.mcworld"));
  fs::create_symlink("/etc/hostname", dir.File("addons/host.mcpack"));
  fs::create_symlink(dir.File("outside.txt"), dir.File("addons/zipped.mcpack.zip"));
  Result result = Tool({"pack", dir.File("addons")});
  ASSERT_EQ(result.status, kSuccess) << result.err;
  for (const char* name : {"host.mcpack", "out.mcworld", "zipped.mcpack.zip"})
    EXPECT_NE(result.err.find("tessary-tools: warning: skipping symbolic link " +
                              dir.File(std::string("addons/") + name) + "\n"),
              std::string::npos)
        << result.err;
  std::string archive = ReadFile(result.out.substr(0, result.out.size() - 1));
  EXPECT_NE(archive.find("real add-on"), std::string::npos);
  for (const char* absent : {"OUTSIDE-SECRET", "host.mcpack", "out.mcworld", "zipped"})
    EXPECT_EQ(archive.find(absent), std::string::npos) << absent;
  EXPECT_TRUE(fs::is_symlink(dir.File("addons/zipped.mcpack.zip"))) << "links are left as they are";
}

TEST_F(ToolsCommandTest, PackWithoutAddonsSaysSoAndExitsOne) {
  WriteFile(dir.File("readme.txt"), "no add-ons here");
  Result result = Tool({"pack", dir.Path()});
  EXPECT_EQ(result.status, kFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "tessary-tools: None addon is exist in folder " + dir.Path() + "\n");

  Result missing = Tool({"pack", dir.File("none")});
  EXPECT_EQ(missing.status, kFailure);
  EXPECT_EQ(missing.err.rfind("tessary-tools: ", 0), 0u) << missing.err;
}

TEST_F(ToolsCommandTest, PackShowsProgressOnATerminal) {
  if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  for (const char* name : {"a.mcpack", "b.mcworld"}) WriteFile(dir.File(name), name);
  // script(1) gives the tool a terminal for its standard streams.
  std::string command = "script -qec " +
                        Quote(Quote(TESSARY_TOOLS_EXE) + " pack " + Quote(dir.Path())) +
                        " /dev/null </dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kSuccess) << output;
  EXPECT_NE(output.find("copying 2 of 2 files"), std::string::npos) << output;
  EXPECT_NE(output.find("writing 2 of 2 files"), std::string::npos) << output;
}

TEST_F(ToolsCommandTest, PackOnAFullDiskFailsWithTheReason) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  tessary_test::ScratchDisk disk("64k");
  WriteFile(disk.File("big.mcworld"), std::string(40 * 1024, 'w'));
  Result result = Tool({"pack", disk.Path()});  // the copy into the working folder overflows
  EXPECT_EQ(result.status, kFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("tessary-tools: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
}

}  // namespace
