// The desktop standing in for the system when it hands a file or an address to an opener: how
// the opener ended is watched without blocking a frame, and one that cannot start or that fails
// is told in the message dialog, naming the file or address and why, in the device's language.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/device/java_bridge.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using tessary_test::WriteFile;

class OpenerTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform::Device::SetMessagePresenter(
        [this](const std::string& text) { shown.push_back(text); });
  }
  void TearDown() override {
    platform::Device::SetMessagePresenter(nullptr);
    AppFixture::TearDown();
  }

  std::string Script(const std::string& name, const std::string& body) {
    std::string path = data.File(name);
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
  }
  void UseOpeners(const std::string& command, const std::string& language = "en") {
    auto settings = platform::Device::GetSettings();
    settings.openWith = command;
    settings.openUrlWith = command;
    settings.deviceLanguage = language;
    platform::Device::Configure(settings);
  }
  void OpenFile(const std::string& path) {
    platform::JavaClass player(platform::kPlayerClassName);
    platform::Device::OpenFileWithHandler(player.GetStaticObjectField("currentActivity"), path);
    player.Dispose();
  }
  // The opener's end, once it has come.
  nlohmann::json End() {
    EXPECT_TRUE(FramesUntil([&] { return !Events("opener_end").empty(); }));
    return Events("opener_end").empty() ? nlohmann::json() : Events("opener_end")[0];
  }

  std::vector<std::string> shown;
};

TEST_F(OpenerTest, AFailedOpenerIsToldNamingTheFileOrAddressAndWhy) {
  const std::string file = data.File("data/cosy-cabin.mcaddon");
  const std::string url = "https://tessary.invalid/privacy";
  struct Case {
    const char* what;
    std::string command;
    const char* field;  // of the event: status, signal or error
    std::string fileMessage;
  };
  const Case cases[] = {
      {"missing", data.File("no-such-opener"), "error",
       "Could not open “cosy-cabin.mcaddon”: the program “" + data.File("no-such-opener") +
           "” could not be started (not found)."},
      {"exits 1", Script("fails.sh", "exit 1"), "status",
       "Could not open “cosy-cabin.mcaddon”: “" + data.File("fails.sh") +
           "” ended with exit status 1."},
      {"killed", Script("killed.sh", "kill -9 $$"), "signal",
       "Could not open “cosy-cabin.mcaddon”: “" + data.File("killed.sh") +
           "” was stopped by signal 9."},
  };
  for (const auto& c : cases) {
    for (bool isUrl : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (isUrl ? " url" : " file"));
      events.clear();
      shown.clear();
      UseOpeners(c.command);
      if (isUrl)
        EXPECT_TRUE(platform::Device::OpenUrl(url));
      else
        OpenFile(file);
      nlohmann::json end = End();
      EXPECT_EQ(end["target"], isUrl ? url : file);
      EXPECT_TRUE(end.contains(c.field)) << end.dump();
      std::string expected = c.fileMessage;
      if (isUrl) expected.replace(expected.find("cosy-cabin.mcaddon"), 18, url);
      EXPECT_EQ(end["message"], expected);
      EXPECT_EQ(shown, std::vector<std::string>{expected});
      EXPECT_TRUE(unhandled.empty());
    }
  }
}

TEST_F(OpenerTest, AnOpenerThatSucceedsShowsNothingAndGetsTheTargetLast) {
  std::string args = data.File("args");
  UseOpeners(Script("ok.sh", "printf '%s\\n' \"$@\" > " + args) + " --flag");
  OpenFile(data.File("data/x y.mcaddon"));
  nlohmann::json end = End();
  EXPECT_EQ(end["status"], 0);
  EXPECT_FALSE(end.contains("message"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(tessary_test::ReadFile(args), "--flag\n" + data.File("data/x y.mcaddon") + "\n");
}

// A slow opener is watched while the frames go on; the frame never waits for it.
TEST_F(OpenerTest, FramesRunWhileTheOpenerRuns) {
  std::string go = data.File("go");
  UseOpeners(Script("slow.sh", "while [ ! -e " + go + " ]; do sleep 0.01; done; exit 3"));
  OpenFile(data.File("data/a.mcaddon"));
  Frames(30);
  EXPECT_TRUE(Events("opener_end").empty());
  WriteFile(go, "");
  EXPECT_EQ(End()["status"], 3);
  EXPECT_EQ(shown.size(), 1u);
}

// The six languages the app speaks each have their own words; another language gets English.
TEST_F(OpenerTest, TheMessageIsInTheDevicesLanguage) {
  std::string fails = Script("fails.sh", "exit 2");
  std::set<std::string> texts;
  for (const char* language : {"en", "ru", "de", "id", "pt_BR", "es"}) {
    SCOPED_TRACE(language);
    events.clear();
    shown.clear();
    UseOpeners(fails, language);
    OpenFile(data.File("data/cosy-cabin.mcaddon"));
    std::string text = End()["message"];
    EXPECT_NE(text.find("cosy-cabin.mcaddon"), std::string::npos) << text;
    EXPECT_NE(text.find(fails), std::string::npos) << text;
    EXPECT_NE(text.find('2'), std::string::npos) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 6u);
  events.clear();
  UseOpeners(fails, "fr");
  OpenFile(data.File("data/cosy-cabin.mcaddon"));
  EXPECT_EQ(End()["message"],
            "Could not open “cosy-cabin.mcaddon”: “" + fails + "” ended with exit status 2.");
}

}  // namespace
