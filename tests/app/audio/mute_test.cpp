// The sound switch on a loaded scene: the stored "IsMute", the global volume, the toggle, the
// label in the current language, the picture and the tap sound on the real mixer (dummy driver).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/audio/audio_mute_changer.h"
#include "app/language/now_language.h"
#include "platform/audio/audio.h"
#include "platform/core/scene_loader.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/input/input_queue.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/wav_file.h"

namespace {

using Audio::AudioMuteChanger;
using Language::LanguageId;
using Language::NowLanguage;
using nlohmann::json;

class MuteTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform::Audio::UseDummyDriver(true);
    platform::Audio::SetVolume(1);
    ASSERT_TRUE(platform::Audio::EnsureOpen());
    // Long enough to be still playing at the next frame, however slow the machine.
    tessary_test::WriteFile(assets + "/tone.wav", tessary_test::SineWav(5));
    AddPicture();
  }
  void TearDown() override {
    platform::Audio::SetVolume(1);
    platform::Audio::Close();
    AppFixture::TearDown();
  }

  static json Texts(const char* english, const char* russian) {
    return {{{"Language", "English"}, {"Item", english}},
            {{"Language", "Russian"}, {"Item", russian}}};
  }
  // The mute toggle, its label and picture, and the tap sound.
  static json Objects() {
    return {{{"name", "Mute"},
             {"components", {{{"type", "Toggle"}}, {{"type", "Audio.AudioToggleButton"}}}}},
            {{"name", "Label"},
             {"components",
              {{{"type", "Text"}, {"fields", {{"text", "initial"}}}},
               {{"type", "Language.TextLocalization"}},
               {{"type", "Audio.OnAudioMuteTextChanger"},
                {"fields",
                 {{"volumeOn", Texts("Sound on", "Звук включён")},
                  {"volumeOff", Texts("Sound off", "Звук выключен")}}}}}}},
            {{"name", "Icon"},
             {"components",
              {{{"type", "Image"}},
               {{"type", "Audio.OnAudioMuteSpriteChanger"},
                {"fields", {{"volumeOn", "$on"}, {"volumeOff", "$off"}}}}}}},
            {{"name", "Tap"},
             {"components",
              {{{"type", "AudioSource"}},
               {{"type", "Audio.SoundPlayerOnTap"}, {"fields", {{"sound", "$tone"}}}}}}}};
  }
  static json Document(json objects) {
    return {
        {"format", 1},
        {"assets",
         {{"sprites", {{"on", {{"file", "images/p.png"}}}, {"off", {{"file", "images/p.png"}}}}},
          {"sounds", {{"tone", {{"file", "tone.wav"}}}}}}},
        {"objects",
         {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", objects}}}}};
  }
  void Load() {
    platform::SceneLoader::LoadJson(Document(Objects()), "mute.json", runtime->GetScene());
    Frames(1);
  }
  // A new launch on the same data folder: a fresh runtime and scene, the prefs reopened.
  void Restart() {
    runtime.reset();
    runtime = std::make_unique<platform::Runtime>(*clock);
    platform::EventSystem::Install(*runtime);
    // The folders, the device settings and the asset folder are the run's: set again as at the
    // first launch.
    platform::AppFolders::Set(data.File("data"), assets);
    platform::Device::Configure({"", data.File("game"), "en"});
    platform::SceneLoader::SetAssetRoot(assets);
    Relaunch();
    events.clear();
  }
  void Tap() {
    platform::InputQueue::PointerDown({5, 5});
    platform::InputQueue::PointerUp({5, 5});
    Frames(1);
  }

  platform::ScreenObject* Find(const std::string& name) const {
    return runtime->GetScene().Find("/Canvas/" + name);
  }
  platform::Toggle* Toggle() const { return Find("Mute")->GetComponent<platform::Toggle>(); }
  std::string Label() const { return Find("Label")->GetComponent<platform::Text>()->GetText(); }
  platform::Sprite* Picture() const {
    return Find("Icon")->GetComponent<platform::Image>()->GetSprite();
  }
  platform::Sprite* Sprite(const char* name) const {
    return static_cast<platform::Sprite*>(runtime->GetScene().FindAsset("sprites", name));
  }
  size_t MuteWrites() const {
    size_t n = 0;
    for (auto& e : Events("prefs_set"))
      if (e["key"] == "IsMute") ++n;
    return n;
  }
  // Everything that shows the state agrees with `muted`.
  void ExpectShown(bool muted, const char* label) {
    EXPECT_EQ(AudioMuteChanger::Instance().IsMute(), muted);
    EXPECT_EQ(platform::Audio::Volume(), muted ? 0 : 1);
    EXPECT_EQ(prefs->GetInt("IsMute", -1), muted ? 1 : 0);
    EXPECT_EQ(Toggle()->IsOn(), muted);
    EXPECT_EQ(Label(), label);
    EXPECT_EQ(Picture(), Sprite(muted ? "off" : "on"));
  }
};

// Only a stored 1 is muted; the state found is stored back at once.
TEST_F(MuteTest, TheStoredStateAtStart) {
  struct Case {
    const char* name;
    std::function<void(platform::KeyValueStore&)> store;
    bool muted;
  };
  const Case cases[] = {
      {"first run", [](platform::KeyValueStore&) {}, false},
      {"stored 0", [](platform::KeyValueStore& s) { s.SetInt("IsMute", 0); }, false},
      {"stored 1", [](platform::KeyValueStore& s) { s.SetInt("IsMute", 1); }, true},
      {"stored 2", [](platform::KeyValueStore& s) { s.SetInt("IsMute", 2); }, false},
      {"stored as text", [](platform::KeyValueStore& s) { s.SetString("IsMute", "1"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->DeleteKey("IsMute");
    c.store(*prefs);
    Restart();
    Load();
    ExpectShown(c.muted, c.muted ? "Sound off" : "Sound on");
    EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  }
}

// A switch of the toggle writes once; everything follows, and the next launch starts muted.
TEST_F(MuteTest, TheToggleSwitchesEverythingAndTheStateSurvivesARestart) {
  NowLanguage::Instance().SetLanguage(LanguageId::Russian);
  Load();
  ExpectShown(false, "Звук включён");
  events.clear();

  Toggle()->SetIsOn(true);
  ExpectShown(true, "Звук выключен");
  EXPECT_EQ(MuteWrites(), 1u);

  NowLanguage::Instance().SetLanguage(LanguageId::German);
  EXPECT_EQ(Label(), "Sound off") << "the muted texts, in English for lack of German";

  Restart();
  Load();
  ExpectShown(true, "Sound off");
}

// A change from elsewhere moves the toggle, whose callback sets the state once more.
TEST_F(MuteTest, AChangeFromOutsideTheToggleIsWrittenTwiceAndASetWithoutChangeStillCounts) {
  Load();
  std::vector<bool> raised;
  listening.push_back(
      AudioMuteChanger::Instance().OnVolumeChange.Add([&raised](bool m) { raised.push_back(m); }));
  events.clear();

  AudioMuteChanger::Instance().SetIsMute(true);
  ExpectShown(true, "Sound off");
  EXPECT_EQ(MuteWrites(), 2u);
  EXPECT_EQ(raised, (std::vector<bool>{true, true}));

  // The toggle is already on: one round only.
  AudioMuteChanger::Instance().SetIsMute(true);
  EXPECT_EQ(MuteWrites(), 3u);
  EXPECT_EQ(raised.size(), 3u);
}

TEST_F(MuteTest, EveryTapPlaysOneOverlappingClipHeardAtTheGlobalVolume) {
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted ? "muted" : "sound on");
    prefs->SetInt("IsMute", muted ? 1 : 0);
    Restart();
    // Open again after the last round closed it, as the host has it by the time of a tap.
    ASSERT_TRUE(platform::Audio::EnsureOpen());
    Load();
    Tap();
    Tap();
    auto sounds = Events("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1]["frame"].get<int>() - sounds[0]["frame"].get<int>(), 1);
    for (auto& s : sounds) {
      EXPECT_EQ(s["clip"], "tone");
      EXPECT_EQ(s["object"], "/Canvas/Tap");
      EXPECT_EQ(s["volume"].get<double>(), muted ? 0.0 : 1.0);
    }
    // The first clip still sounds when the second starts.
    EXPECT_EQ(sounds[1]["playing"], 2);
    platform::Audio::Close();
  }
}

TEST_F(MuteTest, APressHeldOverFramesPlaysInItsFirstFrameOnly) {
  Load();
  platform::InputQueue::PointerDown({5, 5});
  Frames(4);
  platform::InputQueue::PointerUp({5, 5});
  Frames(1);
  EXPECT_EQ(Events("sound").size(), 1u);
}

// Components that go while the mute and language states live on take their listeners along:
// a change afterwards reaches none of them (the sanitizer would catch a call into one).
TEST_F(MuteTest, ComponentsThatGoTakeTheirListenersAlong) {
  json objects = Objects();
  objects.push_back(
      {{"name", "Flag"},
       {"components",
        {{{"type", "Image"}},
         {{"type", "Language.ImageLocalization"},
          {"fields", {{"localizedImages", {{{"Language", "English"}, {"Item", "$on"}}}}}}}}}});
  objects.push_back(
      {{"name", "Choice"},
       {"components", {{{"type", "Dropdown"}}, {{"type", "Language.LanguageDropdown"}}}}});
  auto& mute = AudioMuteChanger::Instance();
  auto& language = NowLanguage::Instance();
  {
    // A scene of the same run that goes before the run's states.
    platform::Scene scene(&runtime->Context());
    platform::SceneLoader::LoadJson(Document(objects), "gone.json", scene);
    scene.RunPendingStarts();
    EXPECT_EQ(mute.OnVolumeChange.Count(), 3u);        // toggle, label, picture
    EXPECT_EQ(language.OnLanguageChange.Count(), 3u);  // label's text, flag, choice
  }
  EXPECT_EQ(mute.OnVolumeChange.Count(), 0u);
  EXPECT_EQ(language.OnLanguageChange.Count(), 0u);
  mute.SetIsMute(true);
  language.SetLanguage(LanguageId::Russian);
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
}

}  // namespace
