// Sound through SDL_mixer on the dummy driver: the "sounds" table, overlapping one-shots, the
// global volume, the `sound` events that are what a headless run can observe, and a device that
// opens on its thread after the scene has loaded or at the first play.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_loader.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/wav_file.h"

namespace {

using nlohmann::json;

class AudioTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform::Audio::UseDummyDriver(true);
    platform::Audio::SetVolume(1);
    platform::SceneLoader::SetAssetRoot(assets);
    tessary_test::WriteFile(assets + "/tone.wav", tessary_test::SineWav(2));
  }
  void TearDown() override {
    platform::Audio::OpenAtFirstPlay(false);
    platform::Audio::SetVolume(1);
    platform::Audio::Close();
    AppFixture::TearDown();
  }

  // With the device open first, as after the first frame; or `closed`, as a scene loads.
  platform::AudioSource* Load(json fields, bool closed = false) {
    if (!closed) {
      EXPECT_TRUE(platform::Audio::EnsureOpen());
    }
    json scene = {
        {"format", 1},
        {"assets", {{"sounds", {{"tone", {{"file", "tone.wav"}}}}}}},
        {"objects",
         {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"fields", fields}}}}}}}};
    platform::SceneLoader::LoadJson(scene, "sound scene", runtime->GetScene());
    return runtime->GetScene().Find("/Speaker")->GetComponent<platform::AudioSource>();
  }
};

TEST_F(AudioTest, OneShotsOverlapAndEachPlayIsASoundEvent) {
  auto* source = Load({{"clip", "$tone"}});
  ASSERT_TRUE(platform::Audio::IsOpen());
  EXPECT_EQ(platform::Audio::DriverName(), "dummy");
  ASSERT_NE(source->clip, nullptr);
  EXPECT_NEAR(source->clip->Length(), 2, 0.05);

  source->PlayOneShot(source->clip);
  source->PlayOneShot(source->clip);
  source->Play();
  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0]["clip"], "tone");
  EXPECT_EQ(sounds[0]["object"], "/Speaker");
  EXPECT_EQ(sounds[0]["volume"], 1.0);
  // The two-second tone is still playing when the next starts: they overlap.
  EXPECT_EQ(sounds[1]["playing"], 2);
  // Play adds a third voice; it does not cut off the one-shots already sounding.
  EXPECT_EQ(sounds[2]["playing"], 3);
  EXPECT_EQ(platform::Audio::PlayingCount(), 3);

  source->PlayOneShot(nullptr);
  EXPECT_EQ(Events("sound").size(), 3u) << "no clip, no play";
}

TEST_F(AudioTest, TheVolumeHeardIsTheGlobalVolumeTimesTheSources) {
  auto* source = Load({{"clip", "$tone"}, {"volume", 0.5}});
  // With the source at 0.5, heard is the clamped global volume times 0.5 times scale, capped at 1:
  // a scale of 4 gives 2, heard as 1, and a global of 3 counts as 1, heard as 0.5. A silent play
  // still sends its event.
  struct Case {
    float global;
    float scale;
    bool mute;
    double heard;
  } cases[] = {{1, 1, false, 0.5}, {0, 1, false, 0},   {0.5, 1, false, 0.25}, {1, 4, false, 1},
               {1, 1, true, 0},    {3, 1, false, 0.5}, {-1, 1, false, 0}};
  for (const auto& c : cases) {
    events.clear();
    platform::Audio::SetVolume(c.global);
    source->mute = c.mute;
    source->PlayOneShot(source->clip, c.scale);
    ASSERT_EQ(Events("sound").size(), 1u);
    EXPECT_NEAR(Events("sound")[0]["volume"].get<double>(), c.heard, 1e-6)
        << "global " << c.global << " scale " << c.scale << " mute " << c.mute;
  }
  // The last case set the global volume to -1.
  EXPECT_EQ(platform::Audio::Volume(), 0) << "clamped";
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheObjectWakes) {
  Load({{"clip", "$tone"}, {"playOnAwake", true}});
  // Loading alone triggers the play; no frame has run.
  EXPECT_EQ(Events("sound").size(), 1u);
}

// The host opens the device on a thread once its first frame is out: what plays before then
// plays nothing, without an error, and the clips loaded meanwhile play once it is open.
TEST_F(AudioTest, APlayBeforeTheDeviceOpensPlaysNothingThenClipsPlay) {
  auto* source = Load({{"clip", "$tone"}}, true);
  ASSERT_FALSE(platform::Audio::IsOpen()) << "loading a scene opens no device";
  source->Play();
  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 1u) << "the play is still seen";
  EXPECT_EQ(sounds[0]["playing"], 0);
  EXPECT_EQ(platform::Audio::PlayingCount(), 0);
  EXPECT_EQ(source->clip->Length(), 0) << "not decoded without the device";

  platform::Audio::OpenInBackground();
  platform::Audio::OpenInBackground();  // once under way, a second call does nothing
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!platform::Audio::Poll() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(platform::Audio::IsOpen());
  EXPECT_EQ(platform::Audio::DriverName(), "dummy");
  source->Play();
  source->Play();
  sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[1]["playing"], 1);
  EXPECT_EQ(sounds[2]["playing"], 2);
  EXPECT_NEAR(source->clip->Length(), 2, 0.05);
  for (auto& e : Events("log")) EXPECT_NE(e["level"], "error") << e.dump();
}

// A headless host opens the device at the first play instead: the play is heard, and a run that
// plays nothing never opens it.
TEST_F(AudioTest, WhenPlaysOpenTheDeviceTheFirstPlayIsHeard) {
  platform::Audio::OpenAtFirstPlay(true);
  auto* source = Load({{"clip", "$tone"}}, true);
  ASSERT_FALSE(platform::Audio::IsOpen()) << "loading a scene opens no device";
  source->Play();
  ASSERT_TRUE(platform::Audio::IsOpen());
  EXPECT_EQ(platform::Audio::DriverName(), "dummy");
  auto sounds = Events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["playing"], 1);
  EXPECT_NEAR(source->clip->Length(), 2, 0.05);
}

TEST_F(AudioTest, AFileThatIsNotASoundFailsTheSceneAtItsPointer) {
  tessary_test::WriteFile(assets + "/noise.wav", "definitely not RIFF");
  for (auto [file, mentions] :
       {std::pair{"noise.wav", "noise.wav"}, {"absent.ogg", "absent.ogg"}}) {
    platform::Scene scene;
    json document = {{"format", 1}, {"assets", {{"sounds", {{"tap", {{"file", file}}}}}}}};
    try {
      platform::SceneLoader::LoadJson(document, "bad.json", scene);
      ADD_FAILURE() << file << " loaded";
    } catch (const platform::SceneError& e) {
      EXPECT_EQ(e.Pointer(), "/assets/sounds/tap/file");
      EXPECT_NE(e.Expected().find(mentions), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(platform::Audio::IsOpen()) << "the check needs no device";
}

}  // namespace
