// The device's message box in a headless run: drawn over the app as a dialog, so screenshots
// show what a user sees, and closed by its OK button.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/host_run.h"

namespace {

using tessary_test::WriteFile;

TEST(MessageDialogRunTest, AFailedLoadShowsItsMessageAsADialogUntilOk) {
  tessary_test::TempDir dir;
  std::filesystem::create_directories(dir.File("assets"));  // without the add-on: the load fails
  WriteFile(dir.File("script.txt"),
            "call /Canvas/Loader AddonLoad\nwait-for 10s native_message\nframes 1\n"
            "screenshot " +
                dir.File("dialog.png") +
                "\ndump /MessageBox\n"
                "tap /MessageBox/Scrim/Panel/Ok\nscreenshot " +
                dir.File("after.png") + "\ndump /MessageBox\n");
  std::string command = std::string(TESSARY_EXE) + " --headless --screen 540x960 --scene '" +
                        TESSARY_SOURCE_DIR + "/tests/e2e/scenes/loader.json' --script '" +
                        dir.File("script.txt") + "' --events '" + dir.File("events.jsonl") +
                        "' --data-dir '" + dir.File("data") + "' --assets-dir '" +
                        dir.File("assets") + "' --open-with ''";
  auto run = tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // A packaged add-on that is missing is the package's fault: the unknown-error message.
  ASSERT_EQ(run.Texts("native_message", "text"), std::vector<std::string>{"\"unknown error\""});

  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["state"]["active"], true);
  EXPECT_EQ(dumps[1]["state"]["active"], false) << "OK closed it";

  // The default phone at half size: 1.3125 pixels a unit, so the 280-unit panel is 367.5 wide
  // around the centre, white, with its text on it; the app around it is dimmed black.
  auto shot = platform::ImageFile::Load(dir.File("dialog.png"));
  auto after = platform::ImageFile::Load(dir.File("after.png"));
  auto at = [](const platform::Texture& t, int x, int yFromBottom) {
    size_t i = (static_cast<size_t>(t.height - 1 - yFromBottom) * t.width + x) * 4;
    return std::array<int, 3>{t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
  };
  const std::array<int, 3> white{255, 255, 255}, black{0, 0, 0};
  EXPECT_EQ(at(*shot, 95, 480), white) << "the panel's left margin";
  EXPECT_EQ(at(*shot, 445, 480), white) << "the panel's right margin";
  EXPECT_EQ(at(*shot, 80, 480), black) << "outside the panel";
  EXPECT_EQ(at(*after, 95, 480), black) << "gone after OK";
}

}  // namespace
