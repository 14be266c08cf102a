// Packing the add-on files of real folders into one .mcaddon archive.
#include "app/editor_tools/mcaddon_creator.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/shell_quote.h"

namespace EditorScripts::AddonPageScripts {
namespace {

namespace fs = std::filesystem;
using tessary_test::ReadFile;
using tessary_test::WriteFile;

using tessary_test::Quote;

// Packs folders of real files with PileUpAddonsInOneAddon and reads the archives back with the
// external unzip program, so the packer is not judged by its own code. The helper below runs a
// shell command with stderr folded into the text it returns, and reports status -1 when the
// command did not exit normally. The fixture gives each test its own temporary folder and gathers
// event log records through an observer, which LogLines later filters by level. Tests that expect
// an error line quiet the log first, and TearDown turns it back on.
std::string Output(const std::string& command, int* status = nullptr) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  int result = ::pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

class McaddonCreatorTest : public ::testing::Test {
 protected:
  // The skip returns from here before the observer is set. GoogleTest still runs TearDown after a
  // skip, which then just clears an observer that was not set.
  void SetUp() override {
    if (std::system("unzip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
    platform::EventLog::Instance().SetObserver(
        [this](const nlohmann::json& record) { _events.push_back(record); });
  }
  // The event log outlives the fixture and the observer holds `this`, so it must be cleared before
  // the fixture is destroyed.
  void TearDown() override {
    platform::EventLog::Instance().SetObserver(nullptr);
    platform::Log::SetQuiet(false);
  }

  std::string Folder() const { return dir.Path(); }
  std::string File(const std::string& name) const { return dir.File(name); }

  // Names in the folder: files and folders apart.
  std::set<std::string> Files() const { return Entries(false); }
  std::set<std::string> Folders() const { return Entries(true); }

  // Looks at the top level only, so a file inside "nested" does not show up in Files().
  std::set<std::string> Entries(bool folders) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      if (entry.is_directory() == folders) names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Sorted, so that tests compare which entries there are and not the order they were packed in.
  static std::vector<std::string> ArchiveEntries(const std::string& archive) {
    int status = 0;
    std::string listing = Output("unzip -Z1 " + Quote(archive), &status);
    // EXPECT and not ASSERT, because ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_EQ(status, 0) << listing;
    std::vector<std::string> names;
    size_t start = 0;
    while (start < listing.size()) {
      size_t end = listing.find('\n', start);
      names.push_back(listing.substr(start, end - start));
      start = end + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> LogLines(const std::string& level) const {
    std::vector<std::string> lines;
    for (const auto& record : _events) {
      if (record["event"] == "log" && record["level"] == level) lines.push_back(record["text"]);
    }
    return lines;
  }

  tessary_test::TempDir dir;

 private:
  std::vector<nlohmann::json> _events;
};

TEST_F(McaddonCreatorTest, PacksAddonFilesRenamingZippedOnesAndIgnoringTheRest) {
  WriteFile(File("pack.mcpack"), "resource pack");
  WriteFile(File("world.mcworld.zip"), "a world");
  WriteFile(File("bundle.mcaddon"), "an add-on");
  WriteFile(File("notes.txt"), "not an add-on");
  // A .zip ending alone is not enough: the name left after dropping it must itself end in an
  // add-on extension, as with world.mcworld.zip.
  WriteFile(File("archive.zip"), "a plain zip");
  fs::create_directory(File("nested"));
  WriteFile(File("nested/deep.mcpack"), "subfolders are not searched");

  std::optional<std::string> archive = McaddonCreator::PileUpAddonsInOneAddon(Folder());

  ASSERT_TRUE(archive.has_value());
  EXPECT_EQ(fs::path(*archive).parent_path(), fs::path(Folder()));
  // The name is eight and then three random-looking characters, as in "ab12cd34.x7z.mcaddon", so
  // the test pins its shape and not its text.
  EXPECT_TRUE(std::regex_match(fs::path(*archive).filename().string(),
                               std::regex("[a-z0-9]{8}\\.[a-z0-9]{3}\\.mcaddon")))
      << *archive;
  EXPECT_EQ(ArchiveEntries(*archive),
            (std::vector<std::string>{"bundle.mcaddon", "pack.mcpack", "world.mcworld"}));
  int status = 0;
  std::string details = Output("unzip -Z -v " + Quote(*archive), &status);
  ASSERT_EQ(status, 0) << details;
  std::regex methodLine("compression method: *(.*)");
  // Counts the matched lines too. If unzip's wording did not match the pattern, the loop would
  // check nothing and still pass, but the count would be 0 and not 3.
  size_t stored = 0;
  for (auto it = std::sregex_iterator(details.begin(), details.end(), methodLine);
       it != std::sregex_iterator(); ++it, ++stored) {
    EXPECT_EQ((*it)[1].str(), "none (stored)");
  }
  EXPECT_EQ(stored, 3u);
  EXPECT_EQ(Output("unzip -p " + Quote(*archive) + " world.mcworld"), "a world");

  // The zipped world was renamed in place; sources stay; no working folder is left behind.
  EXPECT_EQ(Files(),
            (std::set<std::string>{"archive.zip", "bundle.mcaddon", "notes.txt", "pack.mcpack",
                                   "world.mcworld", fs::path(*archive).filename().string()}));
  EXPECT_EQ(ReadFile(File("world.mcworld")), "a world");
  EXPECT_EQ(Folders(), (std::set<std::string>{"nested"}));
}

TEST_F(McaddonCreatorTest, ExtensionsCompareCaseSensitively) {
  platform::Log::SetQuiet(true);  // the "none" line below is expected
  // Each name misses by one detail: letter case in the extension, in the .zip suffix or in the
  // extension before it, no dot at all, a trailing dot, or a further extension.
  for (const char* name : {"upper.MCPACK", "mixed.McWorld", "zipped.mcpack.ZIP",
                           "zipped.MCADDON.zip", "mcpack", "dot.mcpack.", "pack.mcpack.bak"}) {
    WriteFile(File(name), name);
  }
  // Taken before packing, because a wrongly accepted zipped name would show up as a rename in the
  // folder.
  std::set<std::string> before = Files();

  EXPECT_EQ(McaddonCreator::PileUpAddonsInOneAddon(Folder()), std::nullopt);

  EXPECT_EQ(Files(), before);  // nothing renamed, nothing created
  EXPECT_TRUE(Folders().empty());
  EXPECT_EQ(LogLines("error"),
            std::vector<std::string>{"None addon is exist in folder " + Folder()});
}

TEST_F(McaddonCreatorTest, EmptyFolderLogsAndGivesNothing) {
  platform::Log::SetQuiet(true);
  EXPECT_EQ(McaddonCreator::PileUpAddonsInOneAddon(Folder()), std::nullopt);
  EXPECT_EQ(LogLines("error"),
            std::vector<std::string>{"None addon is exist in folder " + Folder()});
  EXPECT_TRUE(Files().empty());
}

TEST_F(McaddonCreatorTest, PackingTwiceIncludesTheFirstArchive) {
  WriteFile(File("pack.mcpack"), "resource pack");
  // The folder holds an add-on, so the optional has a value to dereference. The result ends in
  // .mcaddon and lies in the same folder, which makes it an input of the second call.
  std::string first = *McaddonCreator::PileUpAddonsInOneAddon(Folder());
  std::string second = *McaddonCreator::PileUpAddonsInOneAddon(Folder());

  EXPECT_NE(first, second);
  std::vector<std::string> entries = ArchiveEntries(second);
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()),
            (std::set<std::string>{fs::path(first).filename().string(), "pack.mcpack"}));
  // The first archive must sit inside the second byte for byte. Its generated name has only
  // lower-case letters, digits and dots, so it needs no shell quoting.
  EXPECT_EQ(Output("unzip -p " + Quote(second) + " " + fs::path(first).filename().string()),
            ReadFile(first));
}

TEST_F(McaddonCreatorTest, ARenameOntoAnExistingNameFailsTheTool) {
  WriteFile(File("world.mcworld"), "kept");
  // Dropping .zip from this name gives world.mcworld, which is taken. Both files are read
  // afterwards to show that the failed rename overwrote neither.
  WriteFile(File("world.mcworld.zip"), "zipped");
  EXPECT_THROW(McaddonCreator::PileUpAddonsInOneAddon(Folder()), platform::IOError);
  EXPECT_EQ(ReadFile(File("world.mcworld")), "kept");
  EXPECT_EQ(ReadFile(File("world.mcworld.zip")), "zipped");
  EXPECT_EQ(Files().size(), 2u);
  // The failure must not leave a working folder behind either.
  EXPECT_TRUE(Folders().empty());
}

TEST_F(McaddonCreatorTest, MissingFolderFails) {
  EXPECT_THROW(McaddonCreator::PileUpAddonsInOneAddon(File("none")),
               platform::DirectoryNotFoundError);
}

TEST_F(McaddonCreatorTest, ProgressCopiesThenWritesEveryFile) {
  for (const char* name : {"a.mcpack", "b.mcpack", "c.mcworld"}) WriteFile(File(name), name);
  std::vector<std::string> steps;
  // The callback gets the stage, the number of files done and the total. The returned archive path
  // is not needed here.
  McaddonCreator::PileUpAddonsInOneAddon(
      Folder(), [&](McaddonCreator::Stage stage, size_t done, size_t total) {
        steps.push_back(std::string(stage == McaddonCreator::Stage::Copying ? "copy " : "write ") +
                        std::to_string(done) + "/" + std::to_string(total));
      });
  // Guards the `begin() + 3` below. Three copy steps and at least one write step are required, but
  // just the last write step is pinned, so the writer is free in how often it reports.
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 3),
            (std::vector<std::string>{"copy 1/3", "copy 2/3", "copy 3/3"}));
  EXPECT_EQ(steps.back(), "write 3/3");
}

}  // namespace
}  // namespace EditorScripts::AddonPageScripts
