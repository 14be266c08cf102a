// The example services scene in the host: rate-us reviews once, then opens the store page, also
// in a second run on the same data folder; the link button opens its link; analytics starts;
// every tap sets off a particle effect and plays the tap sound; the mute toggle switches its label
// and picture, and the next run starts as it was left.
#include <gtest/gtest.h>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::WriteFile;

const char* kStorePage = "https://store.invalid/store/apps/details?id=com.velthorn.tessary";

class ServicesSceneTest : public ::testing::Test {
 protected:
  tessary_test::HostRun Run(const std::string& script, const std::string& flags) {
    WriteFile(dir.File("script.txt"), script);
    std::string source = TESSARY_SOURCE_DIR;
    std::string command = std::string(TESSARY_EXE) + " --headless --clock manual --scene '" +
                          source + "/content/scenes/services.json' --script '" +
                          dir.File("script.txt") + "' --events '" + dir.File("events.jsonl") +
                          "' --data-dir '" + dir.File("data") + "' --open-url-with '' " + flags;
    return tessary_test::RunHost(command, dir.File("events.jsonl"), dir.File("stderr.txt"));
  }
  static std::vector<std::string> Field(const tessary_test::HostRun& run, const char* event,
                                        const char* field) {
    std::vector<std::string> out;
    for (auto& e : run.events)
      if (e["event"] == event) out.push_back(e[field].dump());
    return out;
  }
  tessary_test::TempDir dir;
};

TEST_F(ServicesSceneTest, RateUsOnceThenTheStorePageAcrossRuns) {
  auto first =
      Run("frames 2\ntap /Canvas/RateUs\nwait-for 5s review what=launch\nframes 5\n"
          "tap /Canvas/Website\nframes 2\nquit\n",
          "--review-latency 0.05");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_EQ(Field(first, "review", "what"),
            (std::vector<std::string>{"\"request\"", "\"launch\""}));
  size_t rated = 0;
  for (auto& key : Field(first, "prefs_set", "key")) rated += key == "\"UserRatedUs\"";
  EXPECT_EQ(rated, 1u);
  EXPECT_EQ(Field(first, "open_url", "url"),
            std::vector<std::string>{"\"https://tessary.invalid/\""});
  // Each tap sets off one pooled effect.
  std::vector<std::string> plays;
  for (auto& e : first.Of("particle"))
    if (e["what"] == "play") plays.push_back(e["object"].get<std::string>());
  EXPECT_EQ(plays.size(), 2u);
  EXPECT_EQ(first.Count("log"), 0u) << first.stderrText;
  EXPECT_EQ(Field(first, "analytics", "what"),
            (std::vector<std::string>{"\"check\"", "\"collection\""}));

  auto second = Run("frames 2\ntap /Canvas/RateUs\nframes 2\nquit\n", "--analytics Missing");
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_TRUE(Field(second, "review", "what").empty());
  EXPECT_EQ(Field(second, "open_url", "url"),
            std::vector<std::string>{std::string("\"") + kStorePage + "\""});
  EXPECT_EQ(Field(second, "crash_report", "condition"), std::vector<std::string>{"\"Missing\""});
}

// The pool's copies are named apart, so each effect's record and a dump reach that copy; a path
// with blanks is quoted in the script.
TEST_F(ServicesSceneTest, EachPooledEffectHasAPathOfItsOwn) {
  auto run =
      Run("frames 2\ntap /Canvas/Background\ntap /Canvas/Background\nframes 2\n"
          "dump /Canvas/ParticlePool\ndump \"/Canvas/ParticlePool/ParticleTemplate (4)\"\nquit\n",
          "");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  auto dumps = run.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  std::vector<std::string> names;
  for (auto& child : dumps[0]["state"]["children"]) names.push_back(child["path"]);
  const std::string pool = "/Canvas/ParticlePool/";
  EXPECT_EQ(names,
            (std::vector<std::string>{pool + "ParticleTemplate", pool + "ParticleTemplate (1)",
                                      pool + "ParticleTemplate (2)", pool + "ParticleTemplate (3)",
                                      pool + "ParticleTemplate (4)"}));
  EXPECT_EQ(dumps[1]["state"]["path"], "/Canvas/ParticlePool/ParticleTemplate (4)");
  std::vector<std::string> plays;
  for (auto& e : run.Of("particle"))
    if (e["what"] == "play") plays.push_back(e["object"].get<std::string>());
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NE(plays[0], plays[1]);
  for (auto& path : plays) EXPECT_TRUE(path.starts_with("/Canvas/ParticlePool/")) << path;
}

// The dumped state of the mute toggle: its label's text and its icon's picture.
std::pair<std::string, std::string> MuteShown(const nlohmann::json& dump) {
  std::pair<std::string, std::string> shown;
  for (auto& child : dump["state"]["children"])
    for (auto& component : child["components"]) {
      if (component["type"] == "Text") shown.first = component["fields"]["text"];
      if (component["type"] == "Image") shown.second = component["fields"]["sprite"];
    }
  return shown;
}

TEST_F(ServicesSceneTest, ATapMutesTheLabelFollowsAndTheNextRunStartsMuted) {
  const std::string script =
      "frames 2\ndump /Canvas/Mute\ntap /Canvas/Mute\nframes 2\ndump /Canvas/Mute\n"
      "tap /Canvas/Website\nframes 2\nquit\n";
  auto first = Run(script, "");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  auto dumps = first.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(MuteShown(dumps[0]), (std::pair<std::string, std::string>{"Sound on", "soundOn"}));
  EXPECT_EQ(MuteShown(dumps[1]), (std::pair<std::string, std::string>{"Sound off", "soundOff"}));
  std::vector<std::string> stored;
  for (auto& e : first.Of("prefs_set"))
    if (e["key"] == "IsMute") stored.push_back(e["value"].dump());
  EXPECT_EQ(stored, (std::vector<std::string>{"0", "0", "1"}));
  // The press on the toggle plays before its release mutes; the next tap is silent.
  auto sounds = first.Of("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["volume"], 1.0);
  EXPECT_EQ(sounds[1]["volume"], 0.0);
  EXPECT_EQ(sounds[1]["clip"], "tap");
  EXPECT_EQ(first.Count("log"), 0u) << first.stderrText;

  auto second = Run(script, "");
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  dumps = second.Of("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(MuteShown(dumps[0]), (std::pair<std::string, std::string>{"Sound off", "soundOff"}));
  EXPECT_EQ(MuteShown(dumps[1]), (std::pair<std::string, std::string>{"Sound on", "soundOn"}));
  sounds = second.Of("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["volume"], 0.0);
  EXPECT_EQ(sounds[1]["volume"], 1.0);
}

}  // namespace
