// The tessary binary drawing frames: headless screenshots checked by pixel facts, the pointer
// commands of the script, and the window mode on SDL's display-less dummy video driver.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/scene_builders.h"

namespace {

using nlohmann::json;
using tessary_test::ReadFile;
using tessary_test::WriteFile;

using RunResult = tessary_test::HostRun;

using tessary_test::Box;
using tessary_test::Solid;

// A 16-bit mono WAV of a quarter second.
std::string Wav() {
  // A quarter of 22050 in integer division is 5512 samples, so the data chunk holds 11024 bytes.
  const uint32_t rate = 22050, samples = rate / 4;
  std::string out = "RIFF";
  // Both helpers append the value's bytes as they lie in memory. RIFF wants the low byte first, so
  // the result is a valid WAV on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows this field: 36 bytes of headers and 11024 of samples, 11060
  // in all.
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  // The 16-byte format chunk: PCM, one channel, the sample rate, bytes per second (22050 * 2 =
  // 44100), bytes per sample frame, bits per sample. These must agree with the mono 16-bit samples
  // written below.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out += "data";
  u32(samples * 2);
  // The amplitude of 6000 stays well inside the 16-bit range. Each sample is made signed first and
  // then unsigned, which keeps its bit pattern for u16.
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.07))));
  return out;
}

// googletest builds the fixture anew for each test, so each test has its own folder. Several runs
// within one test share that folder, stored data included.
class RenderRunTest : public ::testing::Test {
 protected:
  // The scene's sound asset names tap.wav, and Tessary passes this folder as --assets-dir, so the
  // file is written before a run can ask for it.
  void SetUp() override {
    std::filesystem::create_directories(dir.File("assets"));
    WriteFile(dir.File("assets/tap.wav"), Wav());
  }

  // A 200 x 100 screen whose canvas has the same reference resolution: one unit, one pixel.
  //   Bar     a red bar at (20, 60), 100 x 20, filled to a half
  //   Page    a group at half alpha holding a white panel at (0, 0), 100 x 50
  //   Button  a button at (120, 0), 80 x 50, that plays the tap sound
  //   List    a scroll view at (120, 50), 80 x 50, whose content is 80 x 200
  std::string WriteScene() {
    // Positions are relative to the parent. Content starts 150 below the view's bottom and is 200
    // high, so its top meets the view's top and its lower part hangs over the button's area, where
    // it must not show. Inertia is off so that a drag's end position can be worked out exactly.
    // The button's click calls Play on the button itself, whose AudioSource plays $tap.
    json canvas = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {Box("Bar", 20, 60, 100, 20, {Solid("#FF0000", {{"fillAmount", 0.5}})}),
          Box("Page", 0, 0, 100, 50, {{{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.5}}}}},
              {Box("Panel", 0, 0, 100, 50, {Solid("#FFFFFF")})}),
          Box("Button", 120, 0, 80, 50,
              {Solid("#0000FF"),
               {{"type", "Button"},
                {"fields", {{"onClick", {{{"target", "/Canvas/Button"}, {"method", "Play"}}}}}}},
               {{"type", "AudioSource"}, {"fields", {{"clip", "$tap"}}}}}),
          Box("List", 120, 50, 80, 50,
              {Solid("#000000"),
               {{"type", "ScrollRect"},
                {"fields",
                 {{"content", "/Canvas/List/Content"},
                  {"horizontal", false},
                  {"inertia", false},
                  {"movementType", "Unrestricted"}}}}},
              {Box("Content", 0, -150, 80, 200, {Solid("#00FF00")})})}}};
    // The key "tap" under sounds is what the clip "$tap" refers to. The reference resolution
    // equals the 200 x 100 screen, which lets the tests use scene units as pixel positions.
    json scene = {{"format", 1},
                  {"canvas", {{"referenceResolution", {200, 100}}}},
                  {"assets", {{"sounds", {{"tap", {{"file", "tap.wav"}}}}}}},
                  {"objects", {canvas}}};
    WriteFile(dir.File("scene.json"), scene.dump(2));
    return dir.File("scene.json");
  }

  // Writes the script and scene, runs the host and returns its exit status, events and error text.
  // `env` stands before the program in the shell command, so it may hold variable assignments or a
  // whole `env -u NAME` prefix; `flags` come last.
  RunResult Tessary(const std::string& script, const std::string& flags,
                    const std::string& env = "") {
    WriteFile(dir.File("script.txt"), script);
    // A test may call this several times. Without the removal, a run that ends before it writes a
    // log could be judged by the events of the run before.
    std::remove(dir.File("events.jsonl").c_str());
    std::string command = env + " " + TESSARY_EXE + " --scene '" + WriteScene() + "' --script '" +
                          dir.File("script.txt") + "' --events '" + dir.File("events.jsonl") +
                          "' --data-dir '" + dir.File("data") + "' --assets-dir '" +
                          dir.File("assets") + "' --open-with '' --clock manual " + flags;
    return tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  }

  tessary_test::TempDir dir;
};

struct Shot {
  std::shared_ptr<platform::Texture> png;
  // x, y from the bottom-left corner.
  std::array<int, 3> At(int x, int y) const {
    // Rows are stored from the top down with four bytes a pixel, so y is flipped: (160, 75) in a
    // 200 x 100 picture is row 24, byte (24 * 200 + 160) * 4 = 19840. The point must lie inside
    // the picture.
    size_t i = (static_cast<size_t>(png->height - 1 - y) * png->width + x) * 4;
    return {png->rgba[i], png->rgba[i + 1], png->rgba[i + 2]};
  }
};

// The expected values follow from WriteScene: the fill ends at x = 20 + 100 * 0.5 = 70, and white
// at half alpha over black gives 127.5, hence the tolerance around 128.
TEST_F(RenderRunTest, HeadlessScreenshotShowsFillAndGroupAlpha) {
  auto run = Tessary("screenshot " + dir.File("shot.png") + "\n", "--headless --screen 200x100");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(run.Of("screenshot").size(), 1u);
  EXPECT_EQ(run.Of("screenshot")[0]["width"], 200);
  Shot shot{platform::ImageFile::Load(dir.File("shot.png"))};
  ASSERT_EQ(shot.png->width, 200);
  ASSERT_EQ(shot.png->height, 100);
  // The half-filled bar covers half its width.
  for (int x = 20; x < 70; ++x) EXPECT_EQ(shot.At(x, 70), (std::array<int, 3>{255, 0, 0})) << x;
  // x = 70 is the first column past the fill. Nothing draws a track behind the bar, so the black
  // background shows.
  for (int x = 70; x < 120; ++x) EXPECT_EQ(shot.At(x, 70), (std::array<int, 3>{0, 0, 0})) << x;
  // The faded page is blended half way with the black behind it.
  for (int c : shot.At(50, 25)) EXPECT_NEAR(c, 128, 2);
  // The scroll content shows only inside its view.
  EXPECT_EQ(shot.At(160, 75), (std::array<int, 3>{0, 255, 0}));
  // Content reaches from y = -100 to 100, so without clipping at the view's lower edge, y = 50,
  // this pixel would be green.
  EXPECT_EQ(shot.At(160, 45), (std::array<int, 3>{0, 0, 255})) << "the button below the view";
}

// Taps and drags are spread over frames, and the next script line must wait for them. The frame
// numbers in the events show that order.
TEST_F(RenderRunTest, TapClicksDragScrollsAndTheScriptGoesOnAfterwards) {
  auto run = Tessary(
      "tap /Canvas/Button\n"
      "tap /Canvas/Button\n"
      "dump /Canvas/List/Content\n"
      "drag /Canvas/List 0 40\n"
      "dump /Canvas/List/Content\n"
      "back\n"
      "screenshot " +
          dir.File("after.png") + "\n",
      "--headless --screen 200x100");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(run.Of("error").empty()) << run.Of("error")[0].dump();
  auto sounds = run.Of("sound");
  ASSERT_EQ(sounds.size(), 2u) << "one sound per tap";
  EXPECT_EQ(sounds[1]["frame"].get<int>() - sounds[0]["frame"].get<int>(), 2)
      << "press and release take a frame each";
  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_GT(dumps[0]["frame"].get<int>(), sounds[1]["frame"].get<int>()) << "after the click ran";
  // Element 1 of worldRect is the bottom edge. It should rise by 40 - 13.33 = 26.67, from -100 to
  // about -73.3.
  float before = dumps[0]["state"]["worldRect"][1].get<float>();
  float after = dumps[1]["state"]["worldRect"][1].get<float>();
  // The view follows the pointer from where the drag began, once past the 10 px threshold: at
  // the second of six 40 / 6 px steps.
  EXPECT_NEAR(after - before, 40 - 2 * 40.0 / 6, 0.5) << "the content followed the pointer up";
  Shot shot{platform::ImageFile::Load(dir.File("after.png"))};
  // Two pixels above the view's lower edge; the moved content still covers the whole view.
  EXPECT_EQ(shot.At(160, 52), (std::array<int, 3>{0, 255, 0}));
}

// A command that fails while running is logged and the script continues, so both bad lines must be
// reported. A malformed script line or flag ends with status 1 or 2 instead, as the table below
// checks.
TEST_F(RenderRunTest, ScriptErrorsAreReportedTheRunGoesOnAndEndsWithStatus3) {
  const std::string script = "tap /Canvas/Nothing\nscreenshot /no/such/folder/x.png\nframes 1\n";
  // --keep-going changes only the exit status.
  for (auto [flags, exitCode] : {std::pair{"--headless --screen 200x100", 3},
                                 std::pair{"--headless --screen 200x100 --keep-going", 0}}) {
    auto run = Tessary(script, flags);
    EXPECT_EQ(run.exitCode, exitCode) << flags << run.stderrText;
    auto errors = run.Of("error");
    ASSERT_EQ(errors.size(), 2u) << flags;
    // The place once, then what went wrong.
    EXPECT_EQ(errors[0]["message"], dir.File("script.txt") + ":1: no object at /Canvas/Nothing");
    EXPECT_NE(errors[1]["message"].get<std::string>().find("/no/such/folder/x.png"),
              std::string::npos);
    // The failed save leaves an error event and no screenshot event.
    EXPECT_EQ(run.Of("screenshot").size(), 0u);
    EXPECT_NE(run.stderrText.find(dir.File("script.txt") + ":1: no object at /Canvas/Nothing"),
              std::string::npos)
        << run.stderrText;
  }

  // `says` is a part of the error text that must appear. The rows cover words in place of numbers,
  // nan, a number too large for a double, a missing argument, and flag values that are incomplete,
  // out of range or written with a decimal comma.
  struct Case {
    std::string script, flags;
    int exitCode;
    std::string says;
  } cases[] = {
      {"drag /Canvas/List up 3\n", "--headless", 1, "drag PATH DX DY"},
      {"drag /Canvas/List nan 3\n", "--headless", 1, "script.txt:1: drag PATH DX DY"},
      {"drag /Canvas/List 0 1e400\n", "--headless", 1, "script.txt:1: drag PATH DX DY"},
      {"tap\n", "--headless", 1, "'tap' needs 1"},
      {"", "--headless --screen 200", 2, "--screen"},
      {"", "--headless --screen 0x100", 2, "--screen"},
      {"", "--headless --safe-area 0,0,100", 2, "--safe-area"},
      {"", "--headless --density 0", 2, "--density"},
      {"", "--headless --density 9", 2, "--density"},
      {"", "--headless --density 2,6", 2, "--density"},
  };
  for (const auto& c : cases) {
    auto bad = Tessary(c.script, c.flags);
    EXPECT_EQ(bad.exitCode, c.exitCode) << c.script << c.flags;
    EXPECT_NE(bad.stderrText.find(c.says), std::string::npos) << bad.stderrText;
  }
}

// The pixels at x = 30 and x = 90 lie on either side of the fill's end at 70, as in the headless
// picture.
TEST_F(RenderRunTest, WindowModeDrawsTheSameFrameOnADisplaylessDriver) {
  auto run =
      Tessary("frames 2\nscreenshot " + dir.File("window.png") + "\ntap /Canvas/Button\nquit\n",
              "--screen 200x100", "SDL_VIDEODRIVER=dummy");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(run.Of("screenshot").size(), 1u);
  EXPECT_EQ(run.Of("sound").size(), 1u) << "script input reaches a window run too";
  Shot shot{platform::ImageFile::Load(dir.File("window.png"))};
  ASSERT_EQ(shot.png->width, 200);
  EXPECT_EQ(shot.At(30, 70), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(shot.At(90, 70), (std::array<int, 3>{0, 0, 0}));
}

// The scale is the smaller of 400 / 200 and 100 / 100, so 1, which leaves a bar of 100 pixels on
// each side. The screenshot holds the scene's area without the bars.
TEST_F(RenderRunTest, AWiderWindowKeepsTheScenesShapeWithBarsOnTheSides) {
  // The scene is 200 x 100; a 400 x 100 window shows it 200 x 100 in the middle.
  auto run = Tessary("frames 2\nscreenshot " + dir.File("wide.png") +
                         "\ndump /Canvas/Button\ntap /Canvas/Button\nquit\n",
                     "--screen 400x100", "SDL_VIDEODRIVER=dummy");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  ASSERT_EQ(run.Of("screenshot").size(), 1u);
  EXPECT_EQ(run.Of("screenshot")[0]["width"], 200);
  EXPECT_EQ(run.Of("screenshot")[0]["height"], 100);
  ASSERT_EQ(run.Of("dump").size(), 1u);
  EXPECT_EQ(run.Of("dump")[0]["state"]["worldRect"], (nlohmann::json{120, 0, 80, 50}))
      << "laid out at the scene's own scale, not stretched to the window's width";
  // The tap is aimed by object path and must still hit the button although the scene is shifted
  // within the window.
  EXPECT_EQ(run.Of("sound").size(), 1u);
  Shot shot{platform::ImageFile::Load(dir.File("wide.png"))};
  EXPECT_EQ(shot.At(30, 70), (std::array<int, 3>{255, 0, 0}));
}

// Both display variables are unset and SDL is held to x11, so opening a window fails even on a
// desktop machine. The error must name both ways to run without a display.
TEST_F(RenderRunTest, WindowModeWithoutADisplayPointsToHeadlessAndXvfb) {
  auto run = Tessary("quit\n", "", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.stderrText.find("--headless"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("xvfb-run"), std::string::npos) << run.stderrText;
}

}  // namespace
