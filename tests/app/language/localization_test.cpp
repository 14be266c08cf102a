// Texts, pictures and the language choice following the current language, on a loaded scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/language/language_dropdown.h"
#include "app/language/now_language.h"
#include "app/language/text_localization.h"
#include "platform/core/errors.h"
#include "platform/core/scene_loader.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using Language::LanguageId;
using Language::NowLanguage;
using nlohmann::json;

// The tests load one scene whose texts, pictures and language dropdown take their data from JSON,
// then read back what the components show. A starting language goes into the store first, because
// the language is chosen from the stored value. Load builds the scene and runs one frame; after
// that a test changes the language through the dropdown or NowLanguage and looks up objects by
// name. NewRuntime drops the scene and opens a store again, which lets one test go through several
// runs.
class LocalizationTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    AddPicture();
  }
  // Starts from json::array(), so an empty list gives an empty JSON array rather than null.
  static json Texts(std::initializer_list<std::pair<const char*, const char*>> texts) {
    json out = json::array();
    for (auto& [language, item] : texts) out.push_back({{"Language", language}, {"Item", item}});
    return out;
  }
  // Both anchors sit at the same corner, so sizeDelta is the box size itself: 400 wide and 1 high.
  // No line of text is that low, so a box that was refitted can be told from one left alone.
  static json Text(const std::string& name, const std::string& initial, json texts,
                   bool bestFit = false) {
    return {{"name", name},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"sizeDelta", {400, 1}}}},
            {"components",
             {{{"type", "Text"}, {"fields", {{"text", initial}, {"bestFit", bestFit}}}},
              {{"type", "Language.TextLocalization"},
               {"fields", {{"OnAwakeLocalizedTexts", texts}}}}}}};
  }
  static json Picture(const std::string& name, json images) {
    return {
        {"name", name},
        {"components",
         {{{"type", "Image"}},
          {{"type", "Language.ImageLocalization"}, {"fields", {{"localizedImages", images}}}}}}};
  }
  // Six sprites, one per possible language, cut from one picture.
  void Load(json more = json::array()) {
    // All six entries name the same file, so the tests tell sprites apart by asset name and
    // pointer, not by pixels.
    json sprites = json::object();
    for (const char* name : {"en", "ru", "de", "id", "pt", "es"})
      sprites[name] = {{"file", "images/p.png"}};
    // The order matches the option indexes used in the tests: English is 0, Russian 1, German 2,
    // Indonesian 3, Portuguese 4 and Spanish 5.
    json flags = json::array();
    for (auto [language, sprite] : {std::pair{"English", "$en"},
                                    {"Russian", "$ru"},
                                    {"German", "$de"},
                                    {"Indonesian", "$id"},
                                    {"Portuguese", "$pt"},
                                    {"Spanish", "$es"}})
      flags.push_back({{"Language", language}, {"Item", sprite}});
    // The children cover the lookup cases: a language with an English fallback, one language
    // without English, and a text with bestFit on. They make seven language listeners, so adding a
    // localized child here also changes the count expected in
    // ComponentsOfAGoneSceneAreNotCalledOnALanguageChange.
    json children = {
        Text("Label", "initial", Texts({{"English", "Hello"}, {"Russian", "Привет"}})),
        Text("OnlyRussian", "kept", Texts({{"Russian", "Только"}})),
        Text("Fitted", "kept", Texts({{"English", "Hello"}}), true),
        Picture("Flag", {{{"Language", "English"}, {"Item", "$en"}},
                         {{"Language", "Russian"}, {"Item", "$ru"}}}),
        Picture("GermanOnly", {{{"Language", "German"}, {"Item", "$de"}}}),
        Picture("SpanishFlag", {{{"Language", "English"}, {"Item", "$en"}},
                                {{"Language", "Spanish"}, {"Item", "$es"}}}),
        {{"name", "Choice"},
         {"components",
          {{{"type", "Dropdown"}},
           {{"type", "Language.LanguageDropdown"}, {"fields", {{"imageForLanguages", flags}}}}}}}};
    for (auto& m : more) children.push_back(m);
    json scene = {
        {"format", 1},
        {"assets", {{"sprites", sprites}}},
        {"objects",
         {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
    platform::SceneLoader::LoadJson(scene, "language.json", runtime->GetScene());
    // One frame has to pass before the checks, because the dropdown's first selection belongs to
    // the start of its component, not to reading the JSON.
    Frames(1);
  }
  // The name must be that of a direct child of Canvas; TextOf, SpriteOf and Choice use the result
  // without a null check.
  platform::ScreenObject* Find(const std::string& name) const {
    return runtime->GetScene().Find("/Canvas/" + name);
  }
  std::string TextOf(const std::string& name) const {
    return Find(name)->GetComponent<platform::Text>()->GetText();
  }
  platform::Sprite* SpriteOf(const std::string& name) const {
    return Find(name)->GetComponent<platform::Image>()->GetSprite();
  }
  // The cast is unchecked, so it relies on the "sprites" group holding nothing but sprites.
  platform::Sprite* Sprite(const std::string& name) const {
    return static_cast<platform::Sprite*>(runtime->GetScene().FindAsset("sprites", name));
  }
  platform::Dropdown* Choice() const { return Find("Choice")->GetComponent<platform::Dropdown>(); }
  // Counts from the start of the recorded events, so a later call in the same test includes the
  // earlier errors: one after loading, two after the next failed lookup.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    for (auto& e : Events("log"))
      if (e["level"] == "error") out.push_back(e["text"]);
    return out;
  }
  // A new runtime, as a second scene in the same process: the folders, the device settings, the
  // asset folder and the store are the run's, set and opened anew.
  void NewRuntime(const std::string& dataFolder = "data") {
    // Destroys the old runtime before the new one is built. With the assignment alone, the new one
    // would be constructed while the old one still existed.
    runtime.reset();
    runtime = std::make_unique<platform::Runtime>(*clock);
    platform::EventSystem::Install(*runtime);
    platform::AppFolders::Set(data.File(dataFolder), assets);
    // The device language is English here, which decides the first choice when the opened store
    // holds no language.
    platform::Device::Configure({"", data.File("game"), "en"});
    platform::SceneLoader::SetAssetRoot(assets);
    // The fixture's pointer must move to the newly opened store, since the tests read and write
    // through it.
    prefs = &platform::KeyValueStore::OpenForRun(data.File(dataFolder + "/prefs.sqlite"));
  }
  void SetStoredLanguage(LanguageId language) {
    // The stored value is the enum's number, not the dropdown index: Spanish is 34 in the store
    // but option 5. The relaunch comes after the write so that the language is chosen from it.
    prefs->SetInt("Language", static_cast<int>(language));
    Relaunch();
  }
};

TEST_F(LocalizationTest, LookupTakesCurrentThenEnglishElseKeepsTheText) {
  struct Case {
    LanguageId language;
    const char* label;
    const char* onlyRussian;
  };
  // German shows both fallbacks: Label has no German text and takes the English "Hello", while
  // OnlyRussian has neither and keeps the "kept" from the scene.
  for (const Case& c :
       {Case{LanguageId::Russian, "Привет", "Только"}, Case{LanguageId::German, "Hello", "kept"},
        Case{LanguageId::English, "Hello", "kept"}}) {
    SCOPED_TRACE(Language::LanguageIdToString(c.language));
    SetStoredLanguage(c.language);
    // A fresh runtime for each pass leaves only one Canvas, so Find cannot reach a Label from the
    // pass before. The default folder is the one just written to, so the stored language carries
    // over.
    NewRuntime();
    Load();
    EXPECT_EQ(TextOf("Label"), c.label);
    EXPECT_EQ(TextOf("OnlyRussian"), c.onlyRussian);
  }
}

TEST_F(LocalizationTest, BoxHeightIsRefittedUnlessTheFontSizesItself) {
  Load();
  // The short text comes first and the wrapping one second, so the height must be fitted again on
  // the second pass, not just once.
  for (const char* text : {"One line",
                           "A much longer text that has to wrap over several lines "
                           "inside a box only four hundred units wide"}) {
    auto* label = Find("Label")->GetComponent<Language::TextLocalization>();
    label->SetLocales({{LanguageId::English, text}});
    label->SetTextToActualLanguage();
    auto* t = Find("Label")->GetComponent<platform::Text>();
    // The expected height comes from the text's own measurement at the box width of 400, so the
    // check does not depend on particular font metrics.
    EXPECT_FLOAT_EQ(platform::RectTransforms::Size(*Find("Label")).y,
                    t->PreferredHeightForWidth(400));
  }
  // Fitted has bestFit on and still has the height of 1 given in the scene.
  EXPECT_FLOAT_EQ(platform::RectTransforms::Size(*Find("Fitted")).y, 1);
}

TEST_F(LocalizationTest, SetLocalesKeepsTheOldTextsOnEmptyAndOnADuplicate) {
  Load();
  auto* label = Find("Label")->GetComponent<Language::TextLocalization>();
  // An empty list is ignored rather than clearing the texts, so the next update still finds
  // "Hello".
  label->SetLocales({});
  label->SetTextToActualLanguage();
  EXPECT_EQ(TextOf("Label"), "Hello");
  try {
    label->SetLocales({{LanguageId::English, "a"}, {LanguageId::English, "b"}});
    // Reached only if SetLocales did not throw; FAIL records a fatal failure and returns from the
    // test.
    FAIL() << "no error";
  } catch (const platform::DuplicateKeyError& e) {
    EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: English");
  }
  // Applies the texts again after the exception. Had the first entry been taken before the
  // duplicate was found, Label would now show "a".
  label->SetTextToActualLanguage();
  EXPECT_EQ(TextOf("Label"), "Hello");
}

// A pick stores one value and switches every text and picture; a picture with neither the
// language nor English keeps its picture and does not stop the others.
TEST_F(LocalizationTest, DropdownPickStoresOnceAndSwitchesEverything) {
  SetStoredLanguage(LanguageId::Russian);
  Load();
  ASSERT_EQ(Choice()->Options().size(), 6u);
  const char* order[] = {"en", "ru", "de", "id", "pt", "es"};
  const char* names[] = {"English",          "Русский",   "Deutsch",
                         "Bahasa Indonesia", "Português", "Español"};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Choice()->Options()[i].image, Sprite(order[i])) << i;
    EXPECT_EQ(Choice()->Options()[i].text, names[i]) << i;
  }
  EXPECT_EQ(Choice()->Value(), 1);
  EXPECT_EQ(SpriteOf("Flag"), Sprite("ru"));
  // The image has no sprite in the scene, and with Russian current neither a Russian nor an
  // English entry exists, so it stays null and one error is logged.
  EXPECT_EQ(SpriteOf("GermanOnly"), nullptr);
  EXPECT_EQ(ErrorLines().size(), 1u) << "the German-only picture at start";

  Choice()->SetValue(5);  // Spanish
  EXPECT_EQ(prefs->GetInt("Language"), 34);
  EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::Spanish);
  EXPECT_EQ(Choice()->Value(), 5);
  // Label has no Spanish text, so it falls back to English, as Flag does; SpanishFlag has its own
  // entry.
  EXPECT_EQ(TextOf("Label"), "Hello");
  EXPECT_EQ(SpriteOf("Flag"), Sprite("en"));
  EXPECT_EQ(SpriteOf("SpanishFlag"), Sprite("es"));
  EXPECT_EQ(SpriteOf("GermanOnly"), nullptr);
  EXPECT_EQ(ErrorLines().size(), 2u);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();

  Choice()->SetValue(2);  // German: the German-only picture now has its own
  EXPECT_EQ(SpriteOf("GermanOnly"), Sprite("de"));
  EXPECT_EQ(SpriteOf("Flag"), Sprite("en"));
}

// The first selection comes before the dropdown's own listener: it sets no language.
TEST_F(LocalizationTest, StartSelectsTheCurrentLanguageWithoutSettingIt) {
  SetStoredLanguage(LanguageId::Portuguese);
  int changes = 0;
  // Added before Load, so a language change made while the scene is created or started would be
  // counted.
  listening.push_back(
      NowLanguage::Instance().OnLanguageChange.Add([&changes](LanguageId) { ++changes; }));
  Load();
  EXPECT_EQ(Choice()->Value(), 4);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(prefs->GetInt("Language"), 28);
}

TEST_F(LocalizationTest, DropdownOptionBeyondTheLanguagesLeavesTheLanguage) {
  Load();
  Choice()->AddOptions(std::vector<std::string>{"left in the scene"});
  // The six languages take indexes 0 to 5, so the added option is 6 and maps to no language;
  // picking it neither changes the language nor raises an error.
  Choice()->SetValue(6);
  EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::English);
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(LocalizationTest, DuplicatePictureLanguageFailsTheImageAtCreation) {
  Load({Picture("Twice", {{{"Language", "English"}, {"Item", "$en"}},
                          {{"Language", "English"}, {"Item", "$ru"}}})});
  // The error does not come out of Load; it is collected in unhandled. The assertion must stop the
  // test here if the list is empty, because the next line indexes it.
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("DuplicateKeyError"), std::string::npos) << unhandled[0];
}

// A second scene in one process: the first scene's components are gone and must not be called
// by the language they listened to.
TEST_F(LocalizationTest, ComponentsOfAGoneSceneAreNotCalledOnALanguageChange) {
  Load();
  NewRuntime();
  // A real change from English, so listeners left over from the destroyed scene would be called
  // here.
  NowLanguage::Instance().SetLanguage(LanguageId::German);
  EXPECT_FALSE(NowLanguage::Instance().OnLanguageChange.HasListeners());
  Load();
  NowLanguage::Instance().SetLanguage(LanguageId::Russian);
  EXPECT_EQ(TextOf("Label"), "Привет");
  // Fourteen would mean that the first scene's listeners were still registered beside the
  // second's.
  EXPECT_EQ(NowLanguage::Instance().OnLanguageChange.Count(), 7u);  // 3 texts, 3 pictures, 1 choice
}

// The store is the run's: a second run in the same process on another data folder starts from
// that folder's settings, and a run on the first folder finds what was stored there.
TEST_F(LocalizationTest, ASecondRunOnAnotherDataFolderHasItsOwnLanguage) {
  NowLanguage::Instance().SetLanguage(LanguageId::Russian);
  NewRuntime("other");
  EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::English);  // the device's
  // This goes into the "other" store only. Back on the first folder the language is Russian again,
  // not German.
  NowLanguage::Instance().SetLanguage(LanguageId::German);
  Load();
  EXPECT_EQ(TextOf("OnlyRussian"), "kept");
  NewRuntime();
  EXPECT_EQ(NowLanguage::Instance().Language(), LanguageId::Russian);
  Load();
  EXPECT_EQ(TextOf("OnlyRussian"), "Только");
}

}  // namespace
