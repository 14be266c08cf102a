// The file watch on a real folder: plain writes, an editor's rename over the file, a file made
// after the watch began, a link, the settle time that keeps a file still being written unreported.
#include "platform/files/file_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/fixtures/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Files = std::vector<std::string>;
using tessary_test::WriteFile;

constexpr auto kSettle = 300ms;
// Long enough for any change to be seen and settle on a loaded machine.
constexpr auto kPatience = 5s;

class FileWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "images");
    WriteFile(scene, "{}");
    WriteFile(picture, "png");
    WriteFile(other, "x");
    watch.Watch({scene, picture});
  }

  tessary_test::TempDir dir;
  const std::string scene = dir / "scene.json";
  const std::string picture = dir / "images/logo.png";
  const std::string other = dir / "notes.txt";
  platform::FileWatch watch{kSettle};
};

TEST_F(FileWatchTest, AWriteOrARenameOverAWatchedFileIsReportedOnceByItsName) {
  WriteFile(other, "not watched");
  EXPECT_EQ(watch.WaitSettled(kSettle * 2), Files{});

  WriteFile(picture, "new picture");
  EXPECT_EQ(watch.WaitSettled(kPatience), Files{picture});
  EXPECT_EQ(watch.WaitSettled(kSettle * 2), Files{}) << "reported twice";

  // As editors save: a copy beside the file, renamed over it.
  WriteFile(dir / ".scene.json.tmp", "{\"format\": 1}");
  std::filesystem::rename(dir / ".scene.json.tmp", scene);
  EXPECT_EQ(watch.WaitSettled(kPatience), Files{scene});
  // And once more: the watch is on the folder, so the new file is watched as the old one was.
  WriteFile(dir / ".scene.json.tmp", "{\"format\": 2}");
  std::filesystem::rename(dir / ".scene.json.tmp", scene);
  EXPECT_EQ(watch.WaitSettled(kPatience), Files{scene});

  // Both at once come as one report.
  WriteFile(scene, "{}");
  WriteFile(picture, "png");
  EXPECT_EQ(watch.WaitSettled(kPatience), (Files{picture, scene}));
}

TEST_F(FileWatchTest, NothingIsReportedWhileTheFileKeepsChanging) {
  using Clock = std::chrono::steady_clock;
  std::string content;
  Clock::time_point lastWrite;
  for (int i = 0; i < 6; ++i) {
    content += "part " + std::to_string(i) + "\n";
    WriteFile(scene, content);
    lastWrite = Clock::now();
    std::this_thread::sleep_for(kSettle / 3);
    // Still being written: a report now would read half a file. (A machine that slept past the
    // settle time proves nothing either way.)
    std::vector<std::string> early = watch.TakeSettled();
    if (Clock::now() - lastWrite < kSettle) {
      EXPECT_EQ(early, Files{}) << "after write " << i;
    }
  }
  EXPECT_EQ(watch.WaitSettled(kPatience), Files{scene});
  EXPECT_GE(Clock::now() - lastWrite, kSettle);
  EXPECT_EQ(tessary_test::ReadFile(scene), content);
}

TEST_F(FileWatchTest, AFileMadeLaterALinksTargetAndANewListAreWatched) {
  const std::string later = dir / "catalogue.json";
  const std::string target = dir / "images/real.png";
  const std::string link = dir / "images/linked.png";
  WriteFile(target, "png");
  std::filesystem::create_symlink(target, link);
  watch.Watch({scene, later, link});

  WriteFile(later, "{}");
  EXPECT_EQ(watch.WaitSettled(kPatience), Files{later});
  WriteFile(target, "new picture");
  EXPECT_EQ(watch.WaitSettled(kPatience), Files{link});
  // The picture is no longer on the list.
  WriteFile(picture, "new picture");
  EXPECT_EQ(watch.WaitSettled(kSettle * 2), Files{});
  std::filesystem::remove(scene);
  EXPECT_EQ(watch.WaitSettled(kPatience), Files{scene});
}

}  // namespace
