// The current language: first choice, storage and the change event.
#include <gtest/gtest.h>

#include <optional>

#include "app/language/localized_sprite.h"
#include "app/language/now_language.h"
#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using Language::LanguageId;
using Language::NowLanguage;

// These tests check how the current language is chosen at launch from the store and the device,
// and how a change is written and announced. They prepare the store and device settings, relaunch,
// and then read NowLanguage and the store.
class NowLanguageTest : public tessary_test::AppFixture {};

TEST_F(NowLanguageTest, FirstChoiceFromStoredValueThenDeviceThenEnglish) {
  struct Case {
    // Empty means that the key is absent, which is the case where the device language is
    // consulted. A stored number that is not a possible language, such as -5, gives English even
    // on a German device.
    std::optional<int> stored;
    const char* device;
    LanguageId expected;
  };
  const Case cases[] = {
      {std::nullopt, "de_DE.UTF-8", LanguageId::German},  // first launch on a German device
      {std::nullopt, "fr", LanguageId::English},          // not a possible language
      {std::nullopt, "xx", LanguageId::English},          // unknown device language
      {std::nullopt, "pt_BR", LanguageId::Portuguese},
      {14, "ru", LanguageId::English},  // stored French is invalid: English, not the device
      {30, "es", LanguageId::Russian},  // a valid stored choice wins
      {-5, "de", LanguageId::English},
      {20, "en", LanguageId::Indonesian},
  };
  for (const auto& c : cases) {
    // The launch writes its choice back, so without this the second row would find the German
    // stored by the first and never reach its own device language.
    prefs->DeleteKey("Language");
    if (c.stored) prefs->SetInt("Language", *c.stored);
    platform::Device::Configure({"", "", c.device});
    Relaunch();
    EXPECT_EQ(NowLanguage::Instance().Language(), c.expected) << c.device;
    // The choice is stored even when it came from the device or replaced an invalid number. The
    // default of -1 makes a missing key fail the check, whereas 0 would read as a language.
    EXPECT_EQ(prefs->GetInt("Language", -1), static_cast<int>(c.expected)) << c.device;
  }
}

TEST_F(NowLanguageTest, StoredAsTextIsNotAnInteger) {
  // A string under the key counts as present but reads as 0 (Afrikaans): not possible, English.
  prefs->SetString("Language", "30");
  // If the text were converted to a number, "30" would give Russian, so English shows that it is
  // not.
  Relaunch();
  EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::English);
}

TEST_F(NowLanguageTest, SetterWritesBeforeCallbacksAndSkipsNoChange) {
  auto& language = NowLanguage::Instance();
  EXPECT_EQ(language.PossibleLanguages(),
            (std::vector<LanguageId>{LanguageId::English, LanguageId::Russian, LanguageId::German,
                                     LanguageId::Indonesian, LanguageId::Portuguese,
                                     LanguageId::Spanish}));
  std::vector<std::string> calls;
  // Reads the store inside the callback: "first:34:stored 34" is possible only if the new value
  // was written before the listeners ran.
  listening.push_back(language.OnLanguageChange.Add([&](LanguageId id) {
    calls.push_back("first:" + std::to_string(static_cast<int>(id)) + ":stored " +
                    std::to_string(prefs->GetInt("Language")));
  }));
  listening.push_back(
      language.OnLanguageChange.Add([&](LanguageId) { calls.push_back("second"); }));
  // Drops the events recorded during setup, so that the prefs_set check sees only what the next
  // call writes.
  events.clear();

  language.SetLanguage(language.Language());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Events("prefs_set").empty()) << "setting the same language writes nothing";

  language.SetLanguage(LanguageId::Spanish);
  // The exact list also fixes that each listener is called once, in the order they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"first:34:stored 34", "second"}));
  // The relaunch shows that Spanish is taken from the store, not just kept in memory.
  Relaunch();
  EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::Spanish);
}

}  // namespace

namespace {

TEST(LocalizedSpriteTest, ListsReadFromASceneWithEmptyEntriesAllowed) {
  platform::Scene scene;
  auto flag = std::make_shared<platform::Sprite>();
  scene.AddAsset("sprites", "flag", flag);
  // The context carries the scene because a "$" reference is resolved by name among its assets.
  platform::ReadContext ctx("sprites.json", &scene);
  std::vector<Language::LocalizedSprite> sprites;
  platform::OpsFor<std::vector<Language::LocalizedSprite>>().read(
      &sprites,
      nlohmann::json::parse(
          R"([{"Language": "Russian", "Item": "$flag"}, {"Language": "English", "Item": null}])"),
      ctx);
  // Comparing with flag.get() checks that the reference gives the very sprite added to the scene.
  // A null item is kept as an entry with a null pointer, not dropped.
  EXPECT_EQ(sprites, (std::vector<Language::LocalizedSprite>{{LanguageId::Russian, flag.get()},
                                                             {LanguageId::English, nullptr}}));
  // Unlike null, a reference to a name that the scene lacks is an error.
  EXPECT_THROW(
      platform::OpsFor<std::vector<Language::LocalizedSprite>>().read(
          &sprites, nlohmann::json::parse(R"([{"Language": "English", "Item": "$missing"}])"), ctx),
      platform::SceneError);
}

}  // namespace
