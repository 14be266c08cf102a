// The catalogue's cards made from its entries: one copy of the template per entry in the
// catalogue's order, named after the entry, filled from it, and the native ad card among them.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/language/language_id.h"
#include "app/language/now_language.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/card_data_filler_in_addon_page.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/screen_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using Language::LanguageId;
using nlohmann::json;

json Localized(const std::string& english, const std::string& german, const std::string& russian) {
  return {{{"Language", "English"}, {"Item", english}},
          {{"Language", "German"}, {"Item", german}},
          {{"Language", "Russian"}, {"Item", russian}}};
}

json Box() {
  return {{"sizeDelta", {300, 60}}};
}

// The extra components in `more` must come as an array of objects: the loop below appends its
// elements, and looping over a single object would append that object's values instead.
json TextObject(const std::string& name, json more = json::array()) {
  // No test expects the word "template", so a text that was not filled in on a copy shows up as a
  // mismatch.
  json components = {{{"type", "Text"}, {"fields", {{"text", "template"}}}},
                     {{"type", "Language.TextLocalization"}}};
  for (auto& c : more) components.push_back(c);
  return {{"name", name}, {"rect", Box()}, {"components", components}};
}

class CatalogueFillerTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    AddPicture();
  }

  // The catalogue file: zed (served), alpha and mid (in the app), listed in that order, which is
  // not the order of their names.
  static json CatalogueFile(const std::vector<std::string>& listed) {
    // The explicit array() matters for an empty list: Entries is then written as [] and not as
    // null. Keys of a json object are sorted when dumped, so the listed order survives only in
    // this array.
    json objects = json::object(), sprites = json::object(), entries = json::array();
    // The loop variable is a std::string, not auto, because the literals would otherwise stay char
    // pointers and `name + ".mcaddon"` would not compile.
    for (const std::string name : {"zed", "alpha", "mid"}) {
      // Only zed gets IsLoadFromServer true, which is why its card is later expected to read "Vom
      // Server" while alpha reads "In der App".
      objects[name] = {
          {"type", "UI.UIStates.AddonPageScripts.AddonPageData"},
          {"fields", {{"ModName", name + ".mcaddon"}, {"IsLoadFromServer", name == "zed"}}}};
      objects[name + "Entry"] = {{"type", "UI.UIStates.AddonPageScripts.CatalogueEntry"},
                                 {"fields",
                                  {{"Record", "$" + name},
                                   {"Title", Localized(name, name + "-de", name + "-ru")},
                                   {"Icon", "$" + name + "Icon"}}}};
      // The three sprites share one picture but have separate names, so a card's icon can be
      // checked against the asset of its own entry.
      sprites[name + "Icon"] = {{"file", "images/p.png"}};
    }
    // All three entries are defined whatever is listed; only the listed ones are referenced. For
    // {"mid", "zed"} this gives "$midEntry", "$zedEntry".
    for (auto& name : listed) entries.push_back("$" + name + "Entry");
    objects["catalogue"] = {{"type", "UI.UIStates.AddonPageScripts.Catalogue"},
                            {"fields", {{"Entries", entries}}}};
    return {{"objects", objects}, {"sprites", sprites}};
  }

  // The scene beside its catalogue file: the list's content under a page switched off, the card
  // template, the filler. Loaded into `scene`.
  void Load(platform::Scene& scene, const std::vector<std::string>& listed, int nativeAdAfter,
            bool templateOn = false) {
    // Written before the scene is loaded, because the scene names this file in assetFiles and
    // "$catalogue" refers to an object defined in it.
    tessary_test::WriteFile(data.File("catalogue.json"), CatalogueFile(listed).dump(2));
    json card = {{"name", "Card"},
                 {"active", templateOn},
                 {"components",
                  {{{"type", "Image"}},
                   {{"type", "EditorScripts.AddonPageScripts.CardDataFillerInAddonPage"}}}},
                 {"children",
                  {{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
                   TextObject("Name", {{{"type", "UI.UIStates.AddonPageScripts.AddonTitle"}}}),
                   TextObject("Source")}}};
    // The icon, title, source and cardData paths all point into the template itself, so for each
    // copy the filler has to reach the matching parts of that copy. The ad card is already a child
    // of the content and only has to be placed among the cards.
    json filler = {{"catalogue", "$catalogue"},
                   {"cardTemplate", "/Canvas/Templates/Card"},
                   {"content", "/Canvas/Page/Content"},
                   {"icon", "/Canvas/Templates/Card/Icon"},
                   {"title", "/Canvas/Templates/Card/Name"},
                   {"source", "/Canvas/Templates/Card/Source"},
                   {"cardData", "/Canvas/Templates/Card"},
                   {"nativeAdCard", "/Canvas/Page/Content/NativeAd"},
                   {"nativeAdAfter", nativeAdAfter},
                   {"inAppTexts", Localized("In the app", "In der App", "В приложении")},
                   {"fromServerTexts", Localized("From the server", "Vom Server", "С сервера")}};
    // Templates is off as well, so the card is inactive in the hierarchy even with templateOn.
    // What differs between the accepted and the refused load is the card's own switch. Filler sits
    // outside both switched-off branches.
    json canvas = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"name", "Page"},
           {"active", false},
           {"children", {{{"name", "Content"}, {"children", {{{"name", "NativeAd"}}}}}}}},
          {{"name", "Templates"}, {"active", false}, {"children", {card}}},
          {{"name", "Filler"},
           {"components",
            {{{"type", "UI.UIStates.AddonPageScripts.CatalogueFiller"}, {"fields", filler}}}}}}}};
    json document = {{"format", 1}, {"assetFiles", {"catalogue.json"}}, {"objects", {canvas}}};
    tessary_test::WriteFile(data.File("scene.json"), document.dump(2));
    platform::SceneLoader::LoadFile(data.File("scene.json"), scene);
  }

  // Lists the direct children in sibling order, the ad included. It works while the page is still
  // off, and Content must exist because the result of Find is not checked.
  static std::vector<std::string> ContentNames(const platform::Scene& scene) {
    std::vector<std::string> names;
    for (auto& child : scene.Find("/Canvas/Page/Content")->Children())
      names.push_back(child->Name());
    return names;
  }
  // Reads the runtime's scene, so it suits only a test that loaded into that scene and not into a
  // local one.
  std::string TextOf(const std::string& path) const {
    return runtime->GetScene().Find(path)->GetComponent<platform::Text>()->GetText();
  }
};

TEST_F(CatalogueFillerTest, CardsStandInTheCataloguesOrderNamedAfterTheirEntriesAndFilledFromThem) {
  platform::Scene& scene = runtime->GetScene();
  Load(scene, {"zed", "alpha", "mid"}, 2);
  // No frame has run since Load, so the cards must already be made when loading returns. With 2 as
  // the ad's position, two cards come before it and mid follows.
  EXPECT_EQ(ContentNames(scene),
            (std::vector<std::string>{"Card-zed", "Card-alpha", "NativeAd", "Card-mid"}));
  for (const std::string name : {"zed", "alpha", "mid"}) {
    SCOPED_TRACE(name);
    // The entry asset is called "zedEntry", yet its card is "Card-zed", without the suffix.
    platform::ScreenObject* card = scene.Find("/Canvas/Page/Content/Card-" + name);
    // Ends the test on a missing card, before the lines below would dereference null.
    ASSERT_TRUE(card);
    // The copy comes from a switched-off template, so it has to be switched on itself. ActiveSelf
    // is asked because the page above is still off.
    EXPECT_TRUE(card->ActiveSelf());
    EXPECT_EQ(card->Find("Icon")->GetComponent<platform::Image>()->GetSprite(),
              scene.FindAsset("sprites", name + "Icon"));
    EXPECT_EQ(card->GetComponent<EditorScripts::AddonPageScripts::CardDataFillerInAddonPage>()
                  ->addonPageData,
              scene.FindAsset("UI.UIStates.AddonPageScripts.AddonPageData", name));
  }
  // The template is left as it was.
  EXPECT_FALSE(scene.Find("/Canvas/Templates/Card")->ActiveSelf());
  // The template's Image is declared without a sprite, so a filler that wrote through its own icon
  // reference instead of the copy's would be caught here.
  EXPECT_EQ(scene.Find("/Canvas/Templates/Card/Icon")->GetComponent<platform::Image>()->GetSprite(),
            nullptr);

  // The page was switched off when the cards were made: its texts take the language chosen
  // meanwhile when it opens, and follow later changes.
  Language::NowLanguage::Instance().SetLanguage(LanguageId::German);
  // This frame passes with the page still off, so the language has changed before the cards' texts
  // are first shown.
  Frames(1);
  scene.Find("/Canvas/Page")->SetActive(true);
  Frames(1);
  EXPECT_EQ(TextOf("/Canvas/Page/Content/Card-zed/Source"), "Vom Server");
  EXPECT_EQ(TextOf("/Canvas/Page/Content/Card-alpha/Source"), "In der App");
  EXPECT_EQ(TextOf("/Canvas/Page/Content/Card-mid/Name"), "mid-de");
  // Now the page is open, and one frame must be enough for the texts to change.
  Language::NowLanguage::Instance().SetLanguage(LanguageId::Russian);
  Frames(1);
  EXPECT_EQ(TextOf("/Canvas/Page/Content/Card-zed/Source"), "С сервера");
  EXPECT_EQ(TextOf("/Canvas/Page/Content/Card-mid/Source"), "В приложении");
  EXPECT_EQ(TextOf("/Canvas/Page/Content/Card-alpha/Name"), "alpha-ru");
}

TEST_F(CatalogueFillerTest,
       TheNativeAdStandsAfterTheNthCardAloneWithoutEntriesAndATemplateOnIsRefused) {
  struct Case {
    std::vector<std::string> listed;
    int after;
    std::vector<std::string> content;
  };
  // `after` counts the cards before the ad: 0 puts it first, 1 after mid, and 9 with only three
  // cards puts it last. An empty list leaves the ad alone.
  const Case cases[] = {
      {{"mid", "zed"}, 0, {"NativeAd", "Card-mid", "Card-zed"}},
      {{"mid", "zed"}, 1, {"Card-mid", "NativeAd", "Card-zed"}},
      {{"mid", "zed", "alpha"}, 9, {"Card-mid", "Card-zed", "Card-alpha", "NativeAd"}},
      {{}, 2, {"NativeAd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.listed.size()) + " entries, after " + std::to_string(c.after));
    // A new scene for each case keeps the cards of the previous one out of the count.
    platform::Scene scene;
    Load(scene, c.listed, c.after);
    EXPECT_EQ(ContentNames(scene), c.content);
  }
  // Has to run before the load below, which logs an error on purpose.
  for (auto& e : Events("log")) EXPECT_NE(e["level"], "error") << e.dump();

  // A template switched on would wake its copies before they are filled: refused, said once.
  platform::Scene scene;
  // One entry is listed, so the missing card can come only from the refusal and not from an empty
  // catalogue.
  Load(scene, {"mid"}, 0, true);
  EXPECT_EQ(ContentNames(scene), (std::vector<std::string>{"NativeAd"}));
  std::vector<std::string> errors;
  for (auto& e : Events("log"))
    if (e["level"] == "error") errors.push_back(e["text"]);
  // The whole list is compared, so a repeated message or any other error fails the test too.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "UI.UIStates.AddonPageScripts.CatalogueFiller on /Canvas/Filler: the card "
                        "template /Canvas/Templates/Card is switched on; its copies are filled "
                        "before they wake only when it is off"}));
}

}  // namespace
