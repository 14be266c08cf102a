// Components that look for a companion on their own object and find none: one error line naming
// the object, no error report, and nothing afterwards, whatever reaches them later.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ads/ui/ads_toggle.h"
#include "app/audio/audio_mute_changer.h"
#include "app/language/now_language.h"
#include "app/language/text_localization.h"
#include "app/particles/particle.h"
#include "app/services/image_controller.h"
#include "app/services/link_in_text.h"
#include "platform/audio/audio.h"
#include "platform/core/scene_loader.h"
#include "platform/input/input_queue.h"
#include "platform/input/pointer.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using nlohmann::json;

// Puts components alone on objects that lack the companion they need, then checks that each logs a
// single error and stays quiet from then on. The test builds one scene from a table of cases, with
// each object named after its component type so that log lines can be matched to cases. It checks
// the log after loading, then taps, changes mute and language, calls the components directly, and
// checks again.
class MissingCompanionTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    platform::Audio::UseDummyDriver(true);
  }
  void TearDown() override {
    // Audio is reached through static functions and outlives the fixture, so full volume is put
    // back for the tests that follow.
    platform::Audio::SetVolume(1);
    platform::Audio::Close();
    AppFixture::TearDown();
  }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    // Lines of other levels are left out, so they cannot upset the counts.
    for (auto& e : Events("log"))
      if (e["level"] == "error") out.push_back(e["text"]);
    return out;
  }

 public:
  // The case's component; public for the cases' lambdas.
  template <class T>
  T* On(const std::string& name) const {
    // `name` must belong to an object of the loaded scene, as the result of Find is used directly.
    return runtime->GetScene().Find("/Canvas/" + name)->GetComponent<T>();
  }
};

TEST_F(MissingCompanionTest, OneErrorLineAtAwakeAndNothingAfterwards) {
  struct Case {
    const char* type;
    const char* companion;
    // Filled in where the component would otherwise have no text to show, so that its silence
    // comes from the missing companion and not from missing data.
    json fields;
    // What other components or the user may do to it later.
    std::function<void(MissingCompanionTest&, const std::string& name)> later;
    // ImageController looks its image up at its first use (Initialize), not at Awake.
    bool atAwake = true;
  };
  const Case cases[] = {
      {"Audio.AudioToggleButton", "Toggle", json::object(), nullptr},
      {"Audio.OnAudioMuteTextChanger",
       "Language.TextLocalization",
       {{"volumeOn", {{{"Language", "English"}, {"Item", "on"}}}}},
       nullptr},
      {"Audio.OnAudioMuteSpriteChanger", "Image", json::object(), nullptr},
      {"Audio.SoundPlayerOnTap", "AudioSource", json::object(), nullptr},
      {"Language.TextLocalization",
       "Text",
       {{"OnAwakeLocalizedTexts", {{{"Language", "English"}, {"Item", "Hello"}}}}},
       [](MissingCompanionTest& t, const std::string& name) {
         // New texts followed by a request to show them: the path that would write to the absent
         // Text.
         auto* text = t.On<Language::TextLocalization>(name);
         text->SetLocales({{Language::LanguageId::English, "again"}});
         text->SetTextToActualLanguage();
       }},
      {"Language.ImageLocalization", "Image", json::object(), nullptr},
      {"Language.LanguageDropdown", "Dropdown", json::object(), nullptr},
      {"LinkInText", "Text", json::object(),
       [](MissingCompanionTest& t, const std::string& name) {
         platform::PointerEventData click;
         click.position = {5, 5};
         t.On<LinkInText>(name)->OnPointerClick(click);
       }},
      {"ImageController", "Image", json::object(),
       [](MissingCompanionTest& t, const std::string& name) {
         auto* controller = t.On<ImageController>(name);
         // Three calls in a row that need the image, yet only one error line may come of them.
         controller->Initialize();
         controller->SetSprite(static_cast<platform::Sprite*>(nullptr));
         controller->SetAutoSize();
       },
       false},
      {"Particles.Particle", "ParticleEffect", json::object(),
       [](MissingCompanionTest& t, const std::string& name) {
         t.On<Particles::Particle>(name)->EnableOnPosition({1, 2, 3});
       }},
      {"AD.UI.AdsToggle", "Toggle", json::object(),
       [](MissingCompanionTest& t, const std::string& name) {
         t.On<AD::UI::AdsToggle>(name)->ApplyToggleStateToAds();
       }},
  };
  json children = json::array();
  for (const Case& c : cases)
    children.push_back(
        {{"name", c.type}, {"components", {{{"type", c.type}, {"fields", c.fields}}}}});
  json scene = {
      {"format", 1},
      {"objects",
       {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
  // The whole scene is loaded at once, and the two frames let starts and updates run before the
  // log is read.
  platform::SceneLoader::LoadJson(scene, "lonely.json", runtime->GetScene());
  Frames(2);

  // Counts the lines naming each object, then compares the total too, so an error that names none
  // of the objects also fails. With 11 cases, one of which waits for its first use, it expects 10
  // lines before use and 11 after.
  auto expectNamed = [&](bool afterUse) {
    auto lines = ErrorLines();
    size_t expected = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.type);
      std::string path = std::string("/Canvas/") + c.type;
      size_t naming = 0;
      // The space after the path keeps an object whose name merely begins with this one from being
      // counted.
      for (auto& line : lines)
        if (line.find(path + " ") != std::string::npos) {
          ++naming;
          EXPECT_NE(line.find(c.companion), std::string::npos) << line;
        }
      bool said = c.atAwake || afterUse;
      EXPECT_EQ(naming, said ? 1u : 0u);
      expected += said;
    }
    EXPECT_EQ(lines.size(), expected);
  };
  expectNamed(false);

  // A tap, a change of both states and whatever others call: no further line, no error.
  platform::InputQueue::PointerDown({5, 5});
  platform::InputQueue::PointerUp({5, 5});
  Frames(1);
  Audio::AudioMuteChanger::Instance().SetIsMute(true);
  // The scene's texts have English entries only, so this also asks for a language they do not
  // hold.
  Language::NowLanguage::Instance().SetLanguage(Language::LanguageId::Russian);
  // A case without a `later` function gets only the tap and the two state changes.
  for (const Case& c : cases)
    if (c.later) c.later(*this, c.type);
  Frames(1);
  expectNamed(true);
  // The message after << is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  EXPECT_TRUE(Events("error").empty());
  EXPECT_TRUE(Events("crash_report").empty());
  // Nor may anything be played, shown or opened without the companion.
  EXPECT_TRUE(Events("sound").empty());
  EXPECT_TRUE(Events("particle").empty());
  EXPECT_TRUE(Events("open_url").empty());
}

}  // namespace
