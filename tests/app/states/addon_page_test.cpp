// The addon page over the pages scene: fillings that reuse and switch off paragraph texts and
// picture holders, the supported-versions button and message, the reward button's two kinds under
// a seeded draw, one yes action per showing of the dialog, and the fillers without an ad
// controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/addon_load/addon_loader.h"
#include "app/ads/ads_runner.h"
#include "app/language/now_language.h"
#include "app/language/text_localization.h"
#include "app/services/image_controller.h"
#include "app/ui/states/addon_page/addon_page.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/card_data_filler_in_addon_page.h"
#include "app/ui/states/addon_page/single_data_filler_in_addon_page.h"
#include "app/ui/states/dialogue_box.h"
#include "platform/core/random.h"
#include "platform/core/scene_loader.h"
#include "platform/pictures/image_file.h"
#include "platform/pictures/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "tests/app/states/pages_fixture.h"

namespace {

using EditorScripts::AddonPageScripts::CardDataFillerInAddonPage;
using Language::LanguageId;
using pages_test::ButtonObject;
using pages_test::json;
using pages_test::Page;
using UI::UIStates::AddonPageScripts::AddonPage;
using UI::UIStates::AddonPageScripts::AddonPageData;
using UI::UIStates::AddonPageScripts::ListOfLocalizedStrings;
using UI::UIStates::AddonPageScripts::SingleDataFillerInAddonPage;
using AdNetwork = ads_test::AdNetwork;
using AdFormat = ads_test::AdFormat;

// Both anchors sit on the same point, given as a fraction of the parent, so sizeDelta is the plain
// width and height. Buttons of one page get different points so that a tap reaches just one of
// them.
json Box(float x, float y, float width = 300, float height = 120) {
  return {{"anchorMin", {x, y}}, {"anchorMax", {x, y}}, {"sizeDelta", {width, height}}};
}

// With the default empty `texts` the object has nothing of its own to show when it wakes; the
// page, the dialog or the message box supplies the text later.
json LocalizedText(const std::string& name, const json& rect, json texts = json::array()) {
  // In these initializer lists, a list made up solely of pairs that start with a string becomes a
  // JSON object and any other list an array. That is why "components" needs one more level of
  // braces than its entries.
  return {
      {"name", name},
      {"rect", rect},
      {"components",
       {{{"type", "Text"}},
        {{"type", "Language.TextLocalization"}, {"fields", {{"OnAwakeLocalizedTexts", texts}}}}}}};
}

// The localization fields take a list of language and text pairs, even when there is just one
// language.
json English(const std::string& text) {
  return json::array({{{"Language", "English"}, {"Item", text}}});
}

// The first draw of 0..99 that a seed gives, as the run's random source makes it.
uint64_t SeedWhoseFirstDraw(bool (*wanted)(int)) {
  // The search has no upper limit, so `wanted` must accept at least one value from 0 to 99. The
  // same seeds are tried in the same order on every run, which keeps the tests repeatable.
  for (uint64_t seed = 1;; ++seed)
    if (wanted(platform::Random(seed).Range(0, 99))) return seed;
}

// The box of the picture template, shared by the scene description and the sizes expected in the
// picture test, so the two can't drift apart.
constexpr float kHolderWidth = 600;
constexpr float kHolderHeight = 300;

// Builds the whole pages scene from JSON and drives it as a user would. A test calls Load, starts
// the ads if it needs them, calls Fill to seed the random source and hand the page a record, then
// opens the page and taps. Tests that go through several cases call TearDown and SetUp themselves
// and must Load again, because `page` and `runner` point into the scene that was torn down.
class AddonPageTest : public pages_test::PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    StoreConsent();
    atlas = std::make_shared<platform::Texture>();
    atlas->width = 64;
    atlas->height = 64;
    // Four bytes a pixel, 64 * 64 * 4 = 16384 in all, every one 255: opaque white. The pixels are
    // needed because one test saves this texture as a PNG.
    atlas->rgba.assign(64 * 64 * 4, 255);
  }

  // The page with `paragraphs` paragraph texts made in the scene, no picture holders, a yes/no
  // dialog and a message box; a home page below it.
  void Load(int paragraphs = 0) {
    // With no paragraphs the object gets no "children" key at all; the first push_back below
    // creates the array.
    json description = {{"name", "Description"}, {"rect", Box(0.5, 0.5, 900, 900)}};
    json existing = json::array();
    for (int i = 0; i < paragraphs; ++i) {
      std::string name = "Made" + std::to_string(i);
      description["children"].push_back(LocalizedText(name, Box(0.5, 0.5)));
      // The page finds its texts by full path, so the names made here and the parents in the path
      // must match the objects built below.
      existing.push_back("/Canvas/Addon/Description/" + name);
    }
    json scroll = {
        {"name", "Scroll"},
        {"rect", Box(0.5, 0.8, 1000, 400)},
        {"components",
         {{{"type", "Image"}},
          {{"type", "ScrollRect"}, {"fields", {{"content", "/Canvas/Addon/Scroll/Content"}}}}}},
        {"children", {{{"name", "Content"}, {"rect", Box(0, 0.5, 1000, 400)}}}}};
    // References between objects are given as paths. The two templates lie outside the page, under
    // the inactive Templates object, while the copies go into the page's own scroll content and
    // description.
    json addonFields = {{"adsRunner", "/Canvas/Runner"},
                        {"addonLoader", "/Canvas/Loader"},
                        {"rewardButton", "/Canvas/Addon/Reward"},
                        {"supportedVersionsButton", "/Canvas/Addon/Versions"},
                        {"imageTemplateForFixedScrollRect", "/Canvas/Templates/Picture"},
                        {"imageScrollRect", "/Canvas/Addon/Scroll"},
                        {"descriptionTemplateForDescriptionContent", "/Canvas/Templates/Paragraph"},
                        {"existingDescriptions", existing},
                        {"descriptionContent", "/Canvas/Addon/Description"},
                        {"watchRewardAdDialogueBox", "/Canvas/Dialog"},
                        {"watchRewardAdDialogueBoxTextLocales",
                         {{{"Language", "English"}, {"Item", "Watch an ad?"}},
                          {{"Language", "Russian"}, {"Item", "Посмотреть рекламу?"}}}},
                        {"supportedVersionMessageBox", "/Canvas/Message"},
                        {"supportedVersionMessageBoxTextLocales",
                         {{{"Language", "English"}, {"Item", "Supported: "}},
                          {{"Language", "Russian"}, {"Item", "Поддерживается: "}}}}};
    // The tests compare exact numbers of interstitials, so Home, Dialog and Message have
    // showInterAdOnHide switched off.
    json pages = {
        Page("Home", "UI.UIStates.UISimplePage", {{"showInterAdOnHide", false}}),
        Page("Addon", "UI.UIStates.AddonPageScripts.AddonPage", addonFields,
             {ButtonObject("Reward", json::array(), Box(0.5, 0.1)),
              ButtonObject("Versions", json::array(), Box(0.2, 0.1)), scroll, description}),
        Page("Dialog", "UI.UIStates.DialogueBox",
             {{"showInterAdOnHide", false},
              {"text", "/Canvas/Dialog/Text"},
              {"yesButton", "/Canvas/Dialog/Yes"},
              {"noButton", "/Canvas/Dialog/No"},
              {"background", "/Canvas/Dialog/Background"}},
             {ButtonObject("Background"), ButtonObject("Yes", json::array(), Box(0.3, 0.5)),
              ButtonObject("No", json::array(), Box(0.7, 0.5)),
              LocalizedText("Text", Box(0.5, 0.8))}),
        Page("Message", "UI.UIStates.MessageBox",
             {{"showInterAdOnHide", false},
              {"text", "/Canvas/Message/Text"},
              {"okButton", "/Canvas/Message/Ok"},
              {"background", "/Canvas/Message/Background"}},
             {ButtonObject("Background"), ButtonObject("Ok", json::array(), Box(0.5, 0.5)),
              LocalizedText("Text", Box(0.5, 0.8))}),
        Page("C", "UI.UIStates.UISimplePage")};
    // Only the parent is switched off. The templates themselves stay active, so they are hidden
    // here while a copy placed under the page is visible without being switched on. The picture's
    // own 10x10 size is far from any fitted size, so a copy that was not fitted would be noticed.
    json templates = {
        {"name", "Templates"},
        {"active", false},
        {"children",
         {LocalizedText("Paragraph", Box(0.5, 0.5)),
          {{"name", "Picture"},
           {"rect", Box(0.5, 0.5, 10, 10)},
           {"components",
            {{{"type", "Image"}},
             {{"type", "ImageController"},
              {"fields", {{"neededWidth", kHolderWidth}, {"neededHeight", kHolderHeight}}}}}}}}}};
    // Both fillers know the page but get no record here; the test that uses them assigns
    // addonPageData itself.
    json more = {
        {{"name", "Loader"},
         {"components",
          {{{"type", "AddonLoad.AddonLoader"},
            {"fields", {{"unknownErrorMessageBoxLocalizedStrings", English("unknown")}}}}}}},
        {{"name", "Runner"}, {"components", {{{"type", "AD.AdsRunner"}}}}},
        templates,
        {{"name", "Single"},
         {"components",
          {{{"type", "UI.UIStates.AddonPageScripts.SingleDataFillerInAddonPage"},
            {"fields", {{"addonPage", "/Canvas/Addon"}}}}}}},
        {{"name", "Card"},
         {"components",
          {{{"type", "EditorScripts.AddonPageScripts.CardDataFillerInAddonPage"},
            {"fields", {{"addonPage", "/Canvas/Addon"}}}}}}}};
    // Without a controller the stack is kept as configured, so the consent stand-in stays out.
    std::vector<std::string> stack = {"Home"};
    // `withAdsController` is read here, so a test has to set it before calling Load.
    if (withAdsController) stack.push_back("C");
    LoadPages(pages, stack, more);
    page = PageOf<AddonPage>("Addon");
    runner = Find("Runner")->GetComponent<AD::AdsRunner>();
    // Counts how often the reward actions run, which is how the tests tell one reward from none or
    // two.
    listening.push_back(runner->rewardActions.AddListener([this] { ++rewards; }));
    // Seventy frames outlast the show and hide animations; the tests wait this long after each tap
    // that opens or closes a page.
    Frames(70);
  }

  std::shared_ptr<platform::Sprite> Picture(float width, float height) {
    auto sprite = platform::Sprite::Create(atlas, {0, 0, width, height}, {0.5f, 0.5f},
                                           platform::Sprite::kDefaultPixelsPerUnit);
    // The records hold bare pointers to the sprites, so this list keeps them alive. It grows with
    // every record: after one of four pictures, the next record's pictures start at index 4.
    pictures.push_back(sprite);
    return sprite;
  }
  // A record of `paragraphs` paragraphs ("p0".., in English and Russian) and `images` pictures.
  AddonPageData Record(int paragraphs, int images = 0, std::string versions = "") {
    AddonPageData record;
    record.ModName = "pack.mcaddon";
    for (int i = 0; i < paragraphs; ++i) {
      std::string n = std::to_string(i);
      record.LocalizedDescriptions.LocalizedTexts.push_back(ListOfLocalizedStrings{
          {{LanguageId::English, "p" + n}, {LanguageId::Russian, "абзац " + n}}});
    }
    // Widths go 16, 32, 48, 64 at a height of 32, so four pictures have four different aspects and
    // the last one spans the full width of the atlas.
    for (int i = 0; i < images; ++i) record.Images.push_back(Picture(16.0f * (i + 1), 32).get());
    record.SupportedVersions = std::move(versions);
    return record;
  }
  // SetData with the run's random source seeded so that its draw picks `rewardAd` or not.
  void Fill(const AddonPageData& record, bool rewardAd = true) {
    // SetData has to make the first draw after the seeding, so nothing that draws may come between
    // the two calls. Draws from 0 to 50 pick the rewarded ad, 51 to 99 the other kind.
    runtime->GetRandom().Seed(rewardAd ? SeedWhoseFirstDraw([](int r) { return r <= 50; })
                                       : SeedWhoseFirstDraw([](int r) { return r > 50; }));
    page->SetData(record);
  }
  // The object must exist and carry a Text, as neither is checked.
  std::string TextOf(const std::string& path) const {
    return Find(path)->GetComponent<platform::Text>()->GetText();
  }
  // The text and switch of every paragraph holder of the page, "p0 p1 -" (off ones as "-").
  std::string Paragraphs() const {
    std::string out;
    // Goes by the page's own list and not by the scene's child order, so it also shows that copies
    // are appended after the existing texts. A switched-off holder gives "-" whatever text it
    // still has.
    for (auto* text : page->existingDescriptions) {
      if (!out.empty()) out += " ";
      out += text->Object()->ActiveSelf() ? text->GetComponent<platform::Text>()->GetText() : "-";
    }
    return out;
  }
  // Completes the load of one format only, so an ad of any other kind is not made ready here. The
  // pages must be loaded first.
  void StartAndLoad(AdFormat format) {
    StartAds();
    Complete(AdNetwork::Admob, format);
  }

  std::shared_ptr<platform::Texture> atlas;
  // Owns the sprites for as long as the fixture lives; see Picture.
  std::vector<std::shared_ptr<platform::Sprite>> pictures;
  AddonPage* page = nullptr;
  AD::AdsRunner* runner = nullptr;
  // SetUp does not reset this, so tests that rebuild the scene in a loop set it back to zero
  // themselves.
  int rewards = 0;
};

TEST_F(AddonPageTest, ParagraphsReuseTheirTextsAndSwitchOffTheRest) {
  Load(5);
  Open("Addon");  // its texts wake with the page's first showing
  auto* description = Find("Addon/Description");
  // Three paragraphs into five texts: the first three are filled and the other two switched off.
  Fill(Record(3));
  EXPECT_EQ(Paragraphs(), "p0 p1 p2 - -");
  EXPECT_EQ(description->ChildCount(), 5u) << "no copy while enough texts exist";

  // Seven paragraphs need two more than the five that exist, so two copies of the template are
  // made and join both the list and the description object.
  Fill(Record(7));
  EXPECT_EQ(Paragraphs(), "p0 p1 p2 p3 p4 p5 p6");
  ASSERT_EQ(description->ChildCount(), 7u);
  EXPECT_EQ(page->existingDescriptions[6]->Object()->Parent(), description);

  // Copies made from an active template follow the language like the scene's own texts.
  Frames(1);
  // Nothing is filled again after this call; the texts have to change by themselves, the copies
  // included.
  Language::NowLanguage::Instance().SetLanguage(LanguageId::Russian);
  EXPECT_EQ(TextOf("Addon/Description/Made0"), "абзац 0");
  EXPECT_EQ(page->existingDescriptions[6]->GetComponent<platform::Text>()->GetText(), "абзац 6");

  // A filling after the switch comes out in Russian at once. All seven holders stay in the list,
  // five of them off, ready for a longer record.
  Fill(Record(2));
  EXPECT_EQ(Paragraphs(), "абзац 0 абзац 1 - - - - -");
}

TEST_F(AddonPageTest, PicturesAreCopiedFromTheTemplateIntoTheScrollContent) {
  Load();
  auto* content = Find("Addon/Scroll/Content");
  // The page has not been opened yet: filling has to work while it is hidden.
  Fill(Record(1, 4));
  // Stops the test here on a wrong count, since the loop below indexes four holders.
  ASSERT_EQ(page->existingImages.size(), 4u);
  EXPECT_EQ(content->ChildCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* holder = page->existingImages[i];
    EXPECT_EQ(holder->Object()->Parent(), content);
    EXPECT_TRUE(holder->Object()->ActiveSelf());
    EXPECT_EQ(holder->GetImage()->GetSprite(), pictures[i].get());
    // 16 (i + 1) x 32 pixels fitted into 600 x 300, keeping the aspect.
    float width = std::min(kHolderWidth, kHolderHeight * (i + 1) / 2);
    // The four pictures come out as 150x300, 300x300, 450x300 and 600x300. The first three are
    // bound by the height; the last has the box's own aspect and fills it.
    auto size = platform::RectTransforms::Size(*holder->Object());
    EXPECT_FLOAT_EQ(size.x, width);
    EXPECT_FLOAT_EQ(size.y, width * 2 / (i + 1));
  }
  // The template must still be in its place, which shows that copies were added and the original
  // was not moved.
  EXPECT_EQ(Find("Templates/Picture")->Parent(), Find("Templates"));

  // A copy of the list, so that the comparison below is against the holders from before the second
  // filling.
  auto holders = page->existingImages;
  Fill(Record(1, 2));
  EXPECT_EQ(page->existingImages, holders) << "the holders are reused";
  // The first record took sprites 0 to 3 and the second 4 and 5, so holder 1 now shows number 5.
  EXPECT_EQ(holders[1]->GetImage()->GetSprite(), pictures[5].get());
  EXPECT_TRUE(holders[1]->Object()->ActiveSelf());
  EXPECT_FALSE(holders[2]->Object()->ActiveSelf());
  EXPECT_FALSE(holders[3]->Object()->ActiveSelf());
}

TEST_F(AddonPageTest, VersionsButtonShowsTheLeadInWithTheVersionsAppended) {
  Load();
  // The record is set before the page opens; the button's visibility must survive the opening.
  Fill(Record(1, 0, "1.20 – 1.21"));
  Open("Addon");
  ASSERT_TRUE(Find("Addon/Versions")->ActiveSelf());
  Tap("Addon/Versions");
  Frames(70);
  EXPECT_EQ(Stack(), "Home Addon Message");
  EXPECT_EQ(TextOf("Message/Text"), "Supported: 1.20 – 1.21");
  Tap("Message/Ok");
  Frames(70);

  // The configured lead-in is not changed by the appending; a language change keeps the
  // versions.
  Fill(Record(1, 0, "1.19"));
  // Had the first versions been appended to the configured text itself, they would show up again
  // in this second message.
  Tap("Addon/Versions");
  Frames(70);
  EXPECT_EQ(TextOf("Message/Text"), "Supported: 1.19");
  // The message box is open during the switch, so its text must be put together anew from the
  // Russian lead-in and the same versions.
  Language::NowLanguage::Instance().SetLanguage(LanguageId::Russian);
  EXPECT_EQ(TextOf("Message/Text"), "Поддерживается: 1.19");
  Tap("Message/Ok");
  Frames(70);

  Fill(Record(1));
  EXPECT_FALSE(Find("Addon/Versions")->ActiveSelf()) << "no versions, no button";
}

TEST_F(AddonPageTest, RecordGivesTheLoaderItsFileAndSource) {
  Load();
  auto record = Record(1);
  record.IsLoadFromServer = true;
  record.ServerPathToMod = "http://127.0.0.1:1/pack.mcaddon";
  record.ModSize = 1234;
  // A SHA-256 written in hex has 64 digits. The value belongs to no real file, as the test only
  // reads back what was handed over.
  record.ModSha256 = AddonLoad::Sha256Hex{std::string(64, 'e')};
  Fill(record);
  auto* loader = Find("Loader")->GetComponent<AddonLoad::AddonLoader>();
  EXPECT_EQ(loader->ModName(), "pack.mcaddon");
  EXPECT_TRUE(loader->IsLoadFromServer);
  EXPECT_EQ(loader->ServerPathToMod, "http://127.0.0.1:1/pack.mcaddon");
  EXPECT_EQ(loader->ModSize, 1234u);
  EXPECT_EQ(loader->ModSha256, record.ModSha256);
  // The next record without them leaves none behind.
  Fill(Record(1));
  // A size or checksum left over from the previous record would describe a different file.
  EXPECT_FALSE(loader->ModSize);
  EXPECT_FALSE(loader->ModSha256);
}

// A record in the scene's "objects" table, its pictures from the "sprites" table, handed to a
// filler by "$name".
TEST_F(AddonPageTest, RecordIsReadFromTheSceneAssets) {
  // Load is not called in this test. The picture is written to disk first and the asset root set,
  // because the sprite paths in the scene are relative to that root.
  std::filesystem::create_directories(assets + "/images");
  platform::ImageFile::SavePng(*atlas, assets + "/images/pic.png");
  platform::SceneLoader::SetAssetRoot(assets);
  // Each paragraph has one language only, and not the same one, so mixing up their order or
  // merging them would show.
  json record = {{"ModName", "pack.mcaddon"},
                 {"LocalizedDescriptions",
                  {{"LocalizedTexts",
                    {{{"LocalizedDescription", {{{"Language", "Russian"}, {"Item", "один"}}}}},
                     {{"LocalizedDescription", {{{"Language", "English"}, {"Item", "two"}}}}}}}}},
                 {"Images", {"$whole", "$half"}},
                 {"SupportedVersions", "1.21"},
                 {"IsLoadFromServer", true},
                 {"ServerPathToMod", "http://127.0.0.1:1/pack.mcaddon"},
                 {"ModSize", 4096},
                 {"ModSha256", std::string(64, '0')}};
  // "whole" has no rect and "half" takes 32 of the 64 columns, so the two sprites can be told
  // apart by width although they share one file.
  json scene = {
      {"format", 1},
      {"assets",
       {{"sprites",
         {{"whole", {{"file", "images/pic.png"}}},
          {"half", {{"file", "images/pic.png"}, {"rect", {0, 0, 32, 64}}}}}},
        {"objects",
         {{"pack",
           {{"type", "UI.UIStates.AddonPageScripts.AddonPageData"}, {"fields", record}}}}}}},
      {"objects",
       {{{"name", "Filler"},
         {"components",
          {{{"type", "UI.UIStates.AddonPageScripts.SingleDataFillerInAddonPage"},
            {"fields", {{"addonPageData", "$pack"}}}}}}}}}};
  platform::SceneLoader::LoadJson(scene, "record.json", runtime->GetScene());
  auto* data = runtime->GetScene()
                   .Find("/Filler")
                   ->GetComponent<SingleDataFillerInAddonPage>()
                   ->addonPageData;
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->AssetName(), "pack");
  EXPECT_EQ(data->ModName, "pack.mcaddon");
  ASSERT_EQ(data->LocalizedDescriptions.LocalizedTexts.size(), 2u);
  EXPECT_EQ(data->LocalizedDescriptions.LocalizedTexts[1].LocalizedDescription[0].Item, "two");
  ASSERT_EQ(data->Images.size(), 2u);
  // A width of 32 means this is "half", so the pictures keep the order of the record.
  EXPECT_EQ(data->Images[1]->rect.width, 32);
  EXPECT_EQ(data->SupportedVersions, "1.21");
  EXPECT_TRUE(data->IsLoadFromServer);
  EXPECT_EQ(data->ServerPathToMod, "http://127.0.0.1:1/pack.mcaddon");
  EXPECT_EQ(data->ModSize, 4096u);
  // Must come before the next line, which reads through the optional.
  ASSERT_TRUE(data->ModSha256);
  EXPECT_EQ(data->ModSha256->digits, std::string(64, '0'));
}

// The seeded draw picks the kind; both kinds end in the reward actions, once.
TEST_F(AddonPageTest, RewardButtonRunsTheKindThatTheSeededDrawPicked) {
  struct Case {
    bool rewardAd;
    AdFormat shown;
  };
  for (Case c : {Case{true, AdFormat::Rewarded}, Case{false, AdFormat::Interstitial}}) {
    SCOPED_TRACE(c.rewardAd ? "rewarded" : "interstitial");
    // The test framework has already set up the first round; the second needs a fresh scene and a
    // reward count of zero.
    if (!c.rewardAd) {
      TearDown();
      SetUp();
      rewards = 0;
    }
    Load();
    // Only the format expected in this round is loaded, and it is loaded before Fill, so that
    // starting the ads can't use up the seeded draw.
    StartAndLoad(c.shown);
    Fill(Record(1), c.rewardAd);
    Open("Addon");
    Tap("Addon/Reward");
    Frames(70);
    // The rewarded ad is offered in the dialog first and shown on yes; the interstitial comes
    // straight from the tap on the reward button.
    if (c.rewardAd) {
      EXPECT_EQ(Stack(), "Home Addon Dialog");
      EXPECT_EQ(TextOf("Dialog/Text"), "Watch an ad?");
      EXPECT_EQ(Shows(AdNetwork::Admob, AdFormat::Rewarded), 0u) << "not before the yes";
      Tap("Dialog/Yes");
    }
    EXPECT_EQ(Shows(AdNetwork::Admob, c.shown), 1u);
    // The other kind must not have been shown as well.
    EXPECT_EQ(Shows(AdNetwork::Admob, c.rewardAd ? AdFormat::Interstitial : AdFormat::Rewarded),
              0u);
    EXPECT_EQ(rewards, 0) << "the actions wait for the ad";
    // A rewarded ad closed before its reward reports nothing, so it is watched to the end.
    if (c.rewardAd) {
      ASSERT_TRUE(fake->Reward(AdNetwork::Admob, c.shown));
    }
    ASSERT_TRUE(fake->Close(AdNetwork::Admob, c.shown));
    Frames(70);
    EXPECT_EQ(rewards, 1);
    // The dialog closed itself after the yes and the addon page is on top again.
    EXPECT_EQ(Stack(), "Home Addon");
  }
}

// One yes action per showing: neither a back-key close nor a showing that the stack refused
// leaves an action behind for the next yes.
TEST_F(AddonPageTest, DialogYesRunsOneRewardAfterABackKeyCloseOrARefusedShowing) {
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused showing" : "back-key close");
    if (refused) {
      TearDown();
      SetUp();
      rewards = 0;
    }
    // No ads are started in this test, so a yes is rewarded without showing anything.
    Load();
    Fill(Record(1), true);
    Open("Addon");
    if (refused) {
      // Starts the page's show animation again, and the stack refuses to open the dialog while
      // that runs.
      page->PlayShowAnimation();
      Tap("Addon/Reward");
      EXPECT_EQ(Stack(), "Home Addon") << "the page below still animates";
      // The action is registered although the dialog did not open. This is the leftover that the
      // second tap must replace, not add to.
      EXPECT_EQ(PageOf<UI::UIStates::DialogueBox>("Dialog")->OnYesButtonClick.Count(), 1u)
          << "the tap reached the page";
      Frames(70);
    } else {
      Tap("Addon/Reward");
      Frames(70);
      ASSERT_EQ(Stack(), "Home Addon Dialog");
      // Closes the dialog without an answer, so its yes action was never used.
      Back();
      Frames(70);
      ASSERT_EQ(Stack(), "Home Addon");
    }
    Tap("Addon/Reward");
    Frames(70);
    ASSERT_EQ(Stack(), "Home Addon Dialog");
    // No ad is ready: the runner rewards at once, once per registered action.
    Tap("Dialog/Yes");
    Frames(70);
    // Had the action from the first attempt stayed registered, this yes would run two and the
    // count would be 2.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Stack(), "Home Addon");
  }
}

// The fillers' chance of an interstitial, with and without an ad controller; the page opens at
// once either way, never waiting for the ad.
TEST_F(AddonPageTest, FillersOpenThePageWhateverTheAdAndWithoutAController) {
  struct Case {
    bool card;
    bool controller;
    int draw;  // the filler's draw
    size_t interstitials;
  };
  // The pairs straddle each filler's limit: the card filler shows an ad up to a draw of 25, the
  // single filler only up to 24. The rows without a controller use draw 0, which would bring an ad
  // if there were one.
  const Case cases[] = {
      {true, true, 25, 1},  {true, true, 26, 0}, {false, true, 24, 1},
      {false, true, 25, 0}, {true, false, 0, 0}, {false, false, 0, 0},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card ? "card" : "single") + (c.controller ? "" : " alone") +
                 " draw " + std::to_string(c.draw));
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    // Set after SetUp and before Load, which reads it to choose the stack.
    withAdsController = c.controller;
    Load();
    if (c.controller) StartAndLoad(AdFormat::Interstitial);
    auto record = Record(2);
    uint64_t seed = 1;
    while (platform::Random(seed).Range(0, 99) != c.draw) ++seed;
    // Seeded last, after loading and starting the ads, so that the filler's draw is the first.
    // Filling the page draws again for the reward kind, so the ad's draw has to come before that.
    runtime->GetRandom().Seed(seed);
    if (c.card) {
      auto* card = Find("Card")->GetComponent<CardDataFillerInAddonPage>();
      // The filler keeps a bare pointer; the record lives until the end of this round, past the
      // calls that use it.
      card->addonPageData = &record;
      // One call covers both the chance of an ad and the filling, whereas the single filler below
      // needs two, with the chance first.
      card->SetDataToAddonPageAndShow();
    } else {
      auto* single = Find("Single")->GetComponent<SingleDataFillerInAddonPage>();
      single->addonPageData = &record;
      single->ShowInterAdWithChance();
      single->SetDataToAddonPageAndShow();
    }
    // No frames run between the call and this check, and the interstitial has not been closed, so
    // the page can't have waited for either.
    EXPECT_EQ(Stack(), "Home Addon");
    EXPECT_EQ(Paragraphs(), "p0 p1");
    if (c.controller) {
      EXPECT_EQ(Shows(AdNetwork::Admob, AdFormat::Interstitial), c.interstitials);
    }
    // Without a controller the fillers must also get through without an unhandled error.
    EXPECT_TRUE(unhandled.empty());
  }
}

}  // namespace
