// The download's temporary files on a real folder: what a killed transfer leaves is tidied,
// and nothing else, nor a file that is still being written.
#include "platform/net/download_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tessary_test::ReadFile;
using tessary_test::WriteFile;

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(DownloadFileTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
  tessary_test::TempDir dir;
  const std::string folder = dir.File("data");
  fs::create_directories(folder);
  auto in = [&](const std::string& name) { return folder + "/" + name; };
  WriteFile(dir.File("outside.txt"), "outside");
  // Removed: a kill left them.
  const std::vector<std::string> staleOwn = {".a.mcaddon.part-0123abcd",
                                             ".a.mcaddon.part-ffffffff"};
  const std::string staleOther = ".b.mcpack.part-12345678";
  // Kept: they only look alike, or are not plain files, or are what the folder is for.
  const std::vector<std::string> kept = {
      ".a.mcaddon.part-0123ABCD",
      ".a.mcaddon.part-0123abc",
      ".a.mcaddon.part-0123abcde",
      "a.mcaddon.part-0123abcd",
      ".a.mcaddon.part-0123abcg",
      ".a.mcaddon.part-0123abcd.x",
      "a.mcaddon",
      "prefs.sqlite",
      "crash-reports.jsonl",
  };
  for (const auto& name : staleOwn) WriteFile(in(name), "partial");
  WriteFile(in(staleOther), "partial");
  for (const auto& name : kept) WriteFile(in(name), "keep");
  fs::create_directory(in(".a.mcaddon.part-deadbeef"));
  fs::create_symlink(dir.File("outside.txt"), in(".a.mcaddon.part-feedf00d"));
  // Another process writing its own download holds the file's lock.
  const std::string lockedName = ".a.mcaddon.part-0000000a";
  WriteFile(in(lockedName), "other process");
  int locked = ::open(in(lockedName).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(locked, 0);
  ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);

  // A transfer to a.mcaddon removes only a.mcaddon's stale files.
  auto running = std::make_unique<platform::DownloadFile>(in("a.mcaddon"));
  ASSERT_TRUE(running->Write("running", 7));
  auto names = Names(folder);
  for (const auto& name : staleOwn) EXPECT_FALSE(Has(names, name)) << name;
  EXPECT_TRUE(Has(names, staleOther)) << "another destination's file waits for the start-up";
  for (const auto& name : kept) EXPECT_TRUE(Has(names, name)) << name;
  EXPECT_TRUE(Has(names, lockedName));
  EXPECT_TRUE(fs::is_directory(in(".a.mcaddon.part-deadbeef")));
  EXPECT_TRUE(fs::is_symlink(in(".a.mcaddon.part-feedf00d")));
  EXPECT_EQ(ReadFile(dir.File("outside.txt")), "outside");

  // A second transfer to the same destination, and the start-up tidy, leave the running one.
  const std::string runningTemp = running->TemporaryPath();
  platform::DownloadFile second(in("a.mcaddon"));
  EXPECT_TRUE(fs::exists(runningTemp));
  EXPECT_EQ(platform::DownloadFile::RemoveStaleTemporaryFiles(folder), 1) << "only b's";
  EXPECT_TRUE(fs::exists(runningTemp));
  EXPECT_TRUE(fs::exists(second.TemporaryPath()));
  EXPECT_FALSE(fs::exists(in(staleOther)));
  EXPECT_TRUE(fs::exists(in(lockedName)));
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(in(name))) << name;

  // Once committed it is the destination; once its writer let go, a lock-held file is stale.
  ASSERT_TRUE(running->Commit());
  EXPECT_EQ(ReadFile(in("a.mcaddon")), "running");
  ::close(locked);
  EXPECT_EQ(platform::DownloadFile::RemoveStaleTemporaryFiles(folder), 1);
  EXPECT_FALSE(fs::exists(in(lockedName)));
  EXPECT_TRUE(fs::exists(second.TemporaryPath()));
}

}  // namespace
