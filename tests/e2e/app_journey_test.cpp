// The app as a user meets it: two launches of the headless host on the app scene with one data
// folder, against a real server for the served add-on. The first launch asks for consent, runs
// the loading screen into the catalogue, switches the language and mutes the sound in the side
// menu, and takes a packaged add-on (after an interstitial) and the served one (after the
// rewarded dialog) to the game; the second starts without the consent page in the chosen
// language, still muted, and meets a server that answers with an HTML page. Real I/O is
// awaited with wait-for; the seeds fix which ad each draw gives.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/dump_tree.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::Fields;
using tessary_test::Walk;

using nlohmann::json;
using Rgb = std::array<int, 3>;

const std::string kSource = TESSARY_SOURCE_DIR;
const std::string kBuilt = std::string(TESSARY_BINARY_DIR) + "/content";
const std::string kServedPath = "/addons/lantern-moths.mcaddon";
const std::string kPackagedFile = kBuilt + "/assets/cosy-cabin.mcaddon";
const std::string kServedFile = kBuilt + "/server" + kServedPath;

// With these seeds the first card's draws give no interstitial on the tap and an interstitial
// behind its reward button, the served card's give the rewarded dialog, and the second
// launch's served card an interstitial.
constexpr int kFirstSeed = 6;
constexpr int kSecondSeed = 2;

// The scene's colours the screenshots are checked against.
constexpr Rgb kGreen{0x2E, 0x9E, 0x5B};    // accept, start, open, get, yes, the bars
constexpr Rgb kButton{0x24, 0x34, 0x47};   // settings, versions, no, the menu's rows
constexpr Rgb kPage{0x1B, 0x26, 0x31};     // consent, addon and open-mod pages
constexpr Rgb kLoading{0x14, 0x20, 0x2C};  // the loading screen, the side menu, headers
constexpr Rgb kCard{0x2C, 0x3E, 0x50};     // a catalogue card, a dialog's panel
constexpr Rgb kBadge{0xF3, 0x9C, 0x12};    // the native ad's badge
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};    // the current carousel dot, the message box
// The flags' middle stripes or crosses: the English red, the German black, red and gold.
constexpr Rgb kEnglishRed{0xC8, 0x10, 0x2E};
constexpr Rgb kGermanBlack{0x1A, 0x1A, 0x1A};
constexpr Rgb kGermanRed{0xDD, 0x00, 0x00};
constexpr Rgb kGermanGold{0xFF, 0xCE, 0x00};

// x, y in pixels from the bottom-left corner of a 540 x 960 frame (half the canvas).
Rgb At(const platform::Texture& png, int x, int y) {
  size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * 4;
  return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}

const json& Scene() {
  static const json scene =
      json::parse(tessary_test::ReadFile(kSource + "/content/scenes/app.json"));
  return scene;
}

// The add-ons' records, entries and pictures, in the catalogue file beside the scene.
const json& Catalogue() {
  static const json catalogue =
      json::parse(tessary_test::ReadFile(kSource + "/content/scenes/catalogue.json"));
  return catalogue;
}

const json& Record(const std::string& name) {
  return Catalogue()["objects"][name]["fields"];
}

// The entry of a localized list for `language`, else the English one.
std::string Item(const json& list, const std::string& language) {
  std::string english;
  for (auto& e : list) {
    if (e["Language"] == language) return e["Item"];
    if (e["Language"] == "English") english = e["Item"];
  }
  return english;
}

// The dumped states of `path`, in the order of the script's dumps.
std::vector<json> Dumps(const tessary_test::HostRun& run, const std::string& path) {
  std::vector<json> out;
  for (auto& d : run.Of("dump"))
    if (d["path"] == path) out.push_back(d["state"]);
  return out;
}

json PageStack(const json& pagesDump) {
  return (*Fields(pagesDump, "UI.UIStates.UIPagesController"))["pageStack"];
}

// Texts no language changes: the add-ons' names, percentages, and what the ad brings.
bool LanguageFree(const std::string& path) {
  return path.ends_with("/Name") || path.ends_with("/Percent") ||
         (path.find("/NativeAd/") != std::string::npos && path.find("/Badge") == std::string::npos);
}

// Every visible text of a dumped subtree that is not what `language` shows there: a localized
// text its entry, the sound label its mute state's, the texts the app set (`set`) theirs. A
// visible text none of these accounts for is reported too.
std::vector<std::string> WrongTexts(const json& dump, const std::string& language, bool muted,
                                    const std::map<std::string, std::string>& set = {}) {
  std::vector<std::string> wrong;
  Walk(dump, [&](const json& node) {
    if (!node["activeInHierarchy"].get<bool>() || !Fields(node, "Text")) return;
    std::string path = node["path"];
    std::string shown = node.value("text", "");
    std::string expected;
    // An add-on's name, which app_text_fit_test checks in every language.
    if (Fields(node, "UI.UIStates.AddonPageScripts.AddonTitle")) return;
    if (auto* mute = Fields(node, "Audio.OnAudioMuteTextChanger")) {
      expected = Item((*mute)[muted ? "volumeOff" : "volumeOn"], language);
    } else if (auto found = set.find(path); found != set.end()) {
      expected = found->second;
    } else if (auto* local = Fields(node, "Language.TextLocalization");
               local && !local->value("OnAwakeLocalizedTexts", json::array()).empty()) {
      expected = Item((*local)["OnAwakeLocalizedTexts"], language);
    } else if (LanguageFree(path)) {
      return;
    } else {
      wrong.push_back(path + " shows '" + shown + "', which nothing accounts for");
      return;
    }
    if (shown != expected) wrong.push_back(path + " shows '" + shown + "', not '" + expected + "'");
  });
  return wrong;
}

// The paragraphs of an add-on's page in `language`.
std::map<std::string, std::string> Paragraphs(const std::string& record,
                                              const std::string& language) {
  std::map<std::string, std::string> out;
  const json& texts = Record(record)["LocalizedDescriptions"]["LocalizedTexts"];
  for (size_t i = 0; i < texts.size(); ++i)
    out["/Canvas/Addon/Scroll/Content/Paragraph" + std::to_string(i)] =
        Item(texts[i]["LocalizedDescription"], language);
  return out;
}

// Waits that let a page's 1 s slide settle before the next tap or screenshot.
std::string OnPage(const std::string& page) {
  return "wait-for 10s " + page + " activeInHierarchy=true\nwait 1.2\n";
}

// AdMob's units load once its id document has come (real I/O), AppLovin's without it; the
// script waits for AdMob's so that every ad it closes is AdMob's. This must be the first
// wait-for after the networks start, so that no other wait takes the record first.
std::string AdmobReady() {
  return "wait-for 20s ad_event network=admob format=interstitial what=loaded\n";
}

// Closes the loading screen and the app-open ad that shows as it closes.
std::string LoadingToCatalogue() {
  return "wait-for 20s /Canvas/Loading/StartButton activeInHierarchy=true\n"
         "tap /Canvas/Loading/StartButton\n"
         "wait-for 10s ad_call format=app-open what=show\n"
         "ad applovin app-open close\n" +
         OnPage("/Canvas/Catalogue");
}

// From the page over the addon page back to the catalogue: the addon page shows an
// interstitial as it closes once the interstitial's cooldown (30 s) has passed.
std::string BackToCatalogue() {
  return "back\n" + OnPage("/Canvas/Addon") +
         "wait 31\n"
         "back\n"
         "wait-for 10s ad_call network=admob format=interstitial what=show\n"
         "ad admob interstitial close\n" +
         OnPage("/Canvas/Catalogue") + "dump /Canvas/Pages\n";
}

class AppJourney : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<tessary_test::TempDir>();
    server_ = std::make_unique<tessary_test::HttpTestServer>();
    std::filesystem::create_directories(dir_->File("game"));
    server_->Route(kServedPath, {.body = tessary_test::ReadFile(kServedFile)});
    first_ = Launch("first", FirstScript(), kFirstSeed);
    // The second launch meets a captive portal's page instead of the add-on.
    server_->Route(kServedPath,
                   {.body = "<!DOCTYPE html><html><body>Sign in to the network</body></html>",
                    .headers = {{"Content-Type", "text/html"}}});
    second_ = Launch("second", SecondScript(), kSecondSeed);
  }
  static void TearDownTestSuite() {
    server_.reset();
    dir_.reset();
  }

  static std::string Shot(const std::string& name) { return dir_->File(name + ".png"); }
  static std::string FirstScript() {
    auto shot = [](const std::string& name) { return "screenshot " + Shot(name) + "\n"; };
    return
        // Consent, which the back key does not close, then the loading screen.
        OnPage("/Canvas/Consent") + shot("consent") + "dump /Canvas/Consent\n" +
        "back\n"
        "wait 1.2\n"
        "dump /Canvas/Pages\n"
        "tap /Canvas/Consent/AcceptButton\n" +
        AdmobReady() +
        "wait-for 20s /Canvas/Loading/StartButton activeInHierarchy=true\n"
        "wait 1.2\n" +
        shot("loading") + "dump /Canvas/Loading\n" + LoadingToCatalogue() + shot("catalogue") +
        // The back key on the bottom page asks whether to leave; back and No both stay.
        "back\n" + OnPage("/Canvas/ExitDialog") + "dump /Canvas/Pages\n" +
        "back\n"
        "wait 1.2\n"
        "dump /Canvas/Pages\n"
        "back\n" +
        OnPage("/Canvas/ExitDialog") + "tap /Canvas/ExitDialog/Panel/No\nwait 1.2\n" +
        "dump /Canvas/Pages\n"
        // The side menu: German, sound off; the back key closes the menu only.
        "tap /Canvas/Catalogue/Header/Menu\n"
        "wait 1.2\n" +
        shot("menu") + "dump /Canvas\n" +
        "tap /Canvas/SideMenu/Language\n"
        "wait 0.5\n"
        "tap /Canvas/DropdownBlocker/DropdownList/Item2\n"
        "wait 0.5\n"
        "tap /Canvas/SideMenu/Sound\n"
        "wait 0.5\n" +
        shot("menu-de") + "dump /Canvas\n" +
        "back\n"
        "wait 1.2\n"
        "dump /Canvas/Pages\n"
        "dump /Canvas/SideMenu\n"
        // A packaged add-on: its page, the versions, the interstitial, the load, the game.
        "tap /Canvas/Catalogue/List/Content/Card-cosyCabin\n" +
        OnPage("/Canvas/Addon") + shot("addon") + "dump /Canvas/Addon\n" +
        "tap /Canvas/Addon/Bottom/Versions\n" + OnPage("/Canvas/VersionsBox") + shot("versions") +
        "dump /Canvas/VersionsBox\n"
        "back\n"
        "wait 1.2\n"
        "tap /Canvas/Addon/Bottom/Get\n"
        "wait-for 10s ad_call network=admob format=interstitial what=show\n"
        "ad admob interstitial close\n" +
        OnPage("/Canvas/OpenMod/OpenMod") + shot("openmod") + "dump /Canvas/OpenMod\n" +
        "tap /Canvas/OpenMod/OpenMod\n"
        "wait-for 10s open_file\n" +
        BackToCatalogue() +
        // The served add-on, below the fold: the rewarded dialog, the ad, the load, the game.
        "drag /Canvas/Catalogue/List 0 400\n"
        "wait 1.5\n"
        "tap /Canvas/Catalogue/List/Content/Card-lanternMoths\n" +
        OnPage("/Canvas/Addon") + "dump /Canvas/Addon\n" + "tap /Canvas/Addon/Bottom/Get\n" +
        OnPage("/Canvas/RewardDialog") + "back\nwait 1.2\ndump /Canvas/Pages\n" +
        "tap /Canvas/Addon/Bottom/Get\n" + OnPage("/Canvas/RewardDialog") + shot("reward") +
        "dump /Canvas/RewardDialog\n" +
        "tap /Canvas/RewardDialog/Panel/Yes\n"
        "wait-for 10s ad_call network=admob format=rewarded what=show\n"
        "ad admob rewarded reward\n"
        "ad admob rewarded close\n" +
        OnPage("/Canvas/OpenMod/OpenMod") + "dump /Canvas/OpenMod\n" +
        "tap /Canvas/OpenMod/OpenMod\n"
        "wait-for 10s open_file\n" +
        BackToCatalogue() +
        // Leaving.
        "back\n" + OnPage("/Canvas/ExitDialog") + "tap /Canvas/ExitDialog/Panel/Yes\nwait 1\n";
  }

  static std::string SecondScript() {
    auto shot = [](const std::string& name) { return "screenshot " + Shot(name) + "\n"; };
    return AdmobReady() +
           "wait-for 10s /Canvas/Loading activeInHierarchy=true\n"
           "dump /Canvas/Consent\n"
           "dump /Canvas/Loading\n" +
           LoadingToCatalogue() + "tap /Canvas/Catalogue/Header/Menu\nwait 1.2\n" +
           shot("menu-second") + "dump /Canvas\n" +
           "back\n"
           "wait 1.2\n"
           // The served add-on again; the server now sends an HTML page.
           "drag /Canvas/Catalogue/List 0 400\n"
           "wait 1.5\n"
           "tap /Canvas/Catalogue/List/Content/Card-lanternMoths\n" +
           OnPage("/Canvas/Addon") + "tap /Canvas/Addon/Bottom/Get\n" +
           "wait-for 10s ad_call network=admob format=interstitial what=show\n"
           "ad admob interstitial close\n" +
           "wait-for 10s native_message\n" + OnPage("/Canvas/OpenMod/Retry") + shot("retry") +
           "tap /MessageBox/Scrim/Panel/Ok\n"
           "wait 0.5\n"
           "dump /Canvas/OpenMod\n" +
           BackToCatalogue() + "back\n" + OnPage("/Canvas/ExitDialog") +
           "tap /Canvas/ExitDialog/Panel/Yes\nwait 1\n";
  }

  static tessary_test::HostRun Launch(const std::string& name, const std::string& script,
                                      int seed) {
    tessary_test::WriteFile(dir_->File(name + ".script"), script);
    std::string events = dir_->File(name + ".jsonl");
    return tessary_test::RunHost(
        std::string(TESSARY_EXE) + " --headless --clock manual --screen 540x960 --seed " +
            std::to_string(seed) + " --device-language en --scene " + kSource +
            "/content/scenes/app.json --script " + dir_->File(name + ".script") + " --events " +
            events + " --data-dir " + dir_->File("data") + " --assets-dir " + kBuilt +
            "/assets --game-dir " + dir_->File("game") + " --open-with '' --content-server " +
            server_->Url(""),
        events, dir_->File(name + ".stderr"));
  }

  // The checks of the two launches, each a behaviour of the journey.
  static void BothLaunchesRunTheirWholeScript();
  static void ConsentIsAskedOnTheFirstLaunchOnly();
  static void BothAddonsAreLoadedToTheFullBarAndHandedOver();
  static void BackReturnsToTheCatalogueAndNeverPastIt();
  static void EveryVisibleTextFollowsTheLanguageAcrossLaunches();
  static void MuteSilencesTheTapsAndIsRemembered();
  static void AnHtmlPageFromTheServerIsAConnectionError();
  static void EachPageDrawsItsParts();

  static std::unique_ptr<tessary_test::TempDir> dir_;
  static std::unique_ptr<tessary_test::HttpTestServer> server_;
  static tessary_test::HostRun first_;
  static tessary_test::HostRun second_;
};

std::unique_ptr<tessary_test::TempDir> AppJourney::dir_;
std::unique_ptr<tessary_test::HttpTestServer> AppJourney::server_;
tessary_test::HostRun AppJourney::first_;
tessary_test::HostRun AppJourney::second_;

void AppJourney::BothLaunchesRunTheirWholeScript() {
  for (auto* run : {&first_, &second_}) {
    EXPECT_EQ(run->exitCode, 0) << run->stderrText;
    for (auto& e : run->Of("error")) ADD_FAILURE() << e.dump();
    EXPECT_EQ(run->Count("quit"), 1u) << "the leave dialog's yes ends the run";
  }
}

void AppJourney::ConsentIsAskedOnTheFirstLaunchOnly() {
  auto first = Dumps(first_, "/Canvas/Consent");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0]["activeInHierarchy"].get<bool>());
  auto second = Dumps(second_, "/Canvas/Consent");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(second[0]["activeInHierarchy"].get<bool>());
  auto stored = [](const tessary_test::HostRun& run) {
    std::vector<std::string> values;
    for (auto& p : run.Of("prefs_set"))
      if (p["key"] == "IsApplovinConsent") values.push_back(p["value"]);
    return values;
  };
  EXPECT_EQ(stored(first_), std::vector<std::string>{"1"});
  EXPECT_TRUE(stored(second_).empty());
  // The side menu shows the accepted choice whenever it opens, in both launches.
  std::vector<json> menus = Dumps(first_, "/Canvas");
  for (auto& m : Dumps(second_, "/Canvas")) menus.push_back(m);
  ASSERT_EQ(menus.size(), 3u);
  for (auto& m : menus)
    Walk(m, [](const json& n) {
      if (n["path"] == "/Canvas/SideMenu/Ads") {
        EXPECT_EQ((*Fields(n, "Toggle"))["isOn"], true);
      }
    });
  // The ad networks start once a launch, on the first only after the answer.
  for (auto* run : {&first_, &second_}) {
    int starts = 0;
    for (auto& c : run->Of("ad_call")) starts += c["format"] == "sdk" && c["what"] == "initialize";
    EXPECT_EQ(starts, 2) << "AdMob and AppLovin, once each";
  }
  bool answered = false;
  for (auto& e : first_.events) {
    if (e["event"] == "prefs_set" && e["key"] == "IsApplovinConsent") answered = true;
    if (e["event"] == "ad_call") {
      EXPECT_TRUE(answered) << "an ad call before the consent: " << e.dump();
      break;
    }
  }
}

// Each add-on reaches the game byte for byte, after the ad its draw gave.
void AppJourney::BothAddonsAreLoadedToTheFullBarAndHandedOver() {
  auto opened = first_.Of("open_file");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]["path"], dir_->File("data/cosy-cabin.mcaddon"));
  EXPECT_EQ(opened[1]["path"], dir_->File("data/lantern-moths.mcaddon"));
  EXPECT_EQ(tessary_test::ReadFile(dir_->File("data/cosy-cabin.mcaddon")),
            tessary_test::ReadFile(kPackagedFile));
  // The second launch's failed load leaves this copy as it was (checked below).
  EXPECT_EQ(tessary_test::ReadFile(dir_->File("data/lantern-moths.mcaddon")),
            tessary_test::ReadFile(kServedFile));
  const json* hint = nullptr;
  for (auto& top : Scene()["objects"])
    Walk(top, [&](const json& n) {
      if (n["name"] == "Loader")
        hint = Fields(n, "UI.UIStates.OpenAddonPageScripts.LoadResultHint");
    });
  ASSERT_TRUE(hint);
  for (auto& page : Dumps(first_, "/Canvas/OpenMod")) {
    std::string percent, fill, said;
    Walk(page, [&](const json& n) {
      if (n["path"] == "/Canvas/OpenMod/BarBack/Percent") percent = n["text"];
      if (n["path"] == "/Canvas/OpenMod/BarBack/Bar") fill = n["fill"].dump();
      if (n["path"] == "/Canvas/OpenMod/Hint") said = n["text"];
    });
    EXPECT_EQ(percent, "100 %");
    EXPECT_EQ(fill, "1.0");
    EXPECT_EQ(said, Item((*hint)["successTexts"], "German")) << "points at the open button";
  }
  // Two interstitials closed the addon page and one ran behind the first card's button; the
  // served card went through the rewarded dialog.
  size_t interstitials = 0, rewarded = 0;
  for (auto& c : first_.Of("ad_call")) {
    if (c["what"] != "show") continue;
    interstitials += c["format"] == "interstitial";
    rewarded += c["format"] == "rewarded";
  }
  EXPECT_EQ(interstitials, 3u);
  EXPECT_EQ(rewarded, 1u);
  EXPECT_EQ(server_->RequestCount(kServedPath), 2) << "one load per launch";
}

void AppJourney::BackReturnsToTheCatalogueAndNeverPastIt() {
  std::vector<json> stacks;
  for (auto& d : Dumps(first_, "/Canvas/Pages")) stacks.push_back(PageStack(d));
  const json catalogue = {"/Canvas/Catalogue"};
  // In the order of the script: the consent page stays, the leave dialog opens on the bottom
  // page, back and No close it, the side menu takes its back key, each addon page returns to
  // the catalogue, and the rewarded dialog closes by back over its page.
  const std::vector<json> expected = {
      {"/Canvas/Catalogue", "/Canvas/Loading", "/Canvas/Consent"},
      {"/Canvas/Catalogue", "/Canvas/ExitDialog"},
      catalogue,
      catalogue,
      catalogue,
      catalogue,
      {"/Canvas/Catalogue", "/Canvas/Addon"},
      catalogue,
  };
  EXPECT_EQ(stacks, expected);
  auto menu = Dumps(first_, "/Canvas/SideMenu");
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ((*Fields(menu[0], "UI.UIStates.SideAndSlideMenu.SideAndSlideMenu"))["State"], "Close");
}

void AppJourney::EveryVisibleTextFollowsTheLanguageAcrossLaunches() {
  auto canvas = Dumps(first_, "/Canvas");
  ASSERT_EQ(canvas.size(), 2u);
  EXPECT_EQ(WrongTexts(canvas[0], "English", false), std::vector<std::string>{});
  EXPECT_EQ(WrongTexts(canvas[1], "German", true), std::vector<std::string>{});
  auto consent = Dumps(first_, "/Canvas/Consent");
  ASSERT_EQ(consent.size(), 1u);
  EXPECT_EQ(WrongTexts(consent[0], "English", false), std::vector<std::string>{});

  auto addon = Dumps(first_, "/Canvas/Addon");
  ASSERT_EQ(addon.size(), 2u);
  EXPECT_EQ(WrongTexts(addon[0], "German", true, Paragraphs("cosyCabin", "German")),
            std::vector<std::string>{});
  EXPECT_EQ(WrongTexts(addon[1], "German", true, Paragraphs("lanternMoths", "German")),
            std::vector<std::string>{});
  auto versions = Dumps(first_, "/Canvas/VersionsBox");
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(WrongTexts(versions[0], "German", true,
                       {{"/Canvas/VersionsBox/Panel/Text",
                         "Läuft mit den Spielversionen: " +
                             Record("cosyCabin")["SupportedVersions"].get<std::string>()}}),
            std::vector<std::string>{});
  auto reward = Dumps(first_, "/Canvas/RewardDialog");
  ASSERT_EQ(reward.size(), 1u);
  EXPECT_EQ(WrongTexts(reward[0], "German", true,
                       {{"/Canvas/RewardDialog/Panel/Text",
                         "Ein kurzes Video ansehen, um dieses Add-on zu bekommen?"}}),
            std::vector<std::string>{});

  // Stored: the second launch is German and muted from its first page on.
  auto loading = Dumps(second_, "/Canvas/Loading");
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_EQ(WrongTexts(loading[0], "German", true), std::vector<std::string>{});
  auto second = Dumps(second_, "/Canvas");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(WrongTexts(second[0], "German", true), std::vector<std::string>{});
  Walk(second[0], [](const json& n) {
    if (n["path"] == "/Canvas/SideMenu/Language") {
      EXPECT_EQ((*Fields(n, "Dropdown"))["value"], 2) << "German selected";
    }
    if (n["path"] == "/Canvas/SideMenu/Language/Flag") {
      EXPECT_EQ((*Fields(n, "Image"))["sprite"], "flag-de");
    }
    if (n["path"] == "/Canvas/SideMenu/Sound") {
      EXPECT_EQ((*Fields(n, "Toggle"))["isOn"], true) << "on: muted";
    }
  });
}

void AppJourney::MuteSilencesTheTapsAndIsRemembered() {
  auto volumes = [](const tessary_test::HostRun& run) {
    std::vector<double> out;
    for (auto& s : run.Of("sound")) out.push_back(s["volume"]);
    return out;
  };
  auto first = volumes(first_);
  ASSERT_GT(first.size(), 8u);
  EXPECT_EQ(first.front(), 1.0);
  EXPECT_EQ(first.back(), 0.0);
  auto second = volumes(second_);
  ASSERT_FALSE(second.empty());
  for (double v : second) EXPECT_EQ(v, 0.0);
}

// The server answers the second load with an HTML page and status 200: the connection-error
// message in the current language, the retry button, no hand-over, and the copy of the first
// launch stays.
void AppJourney::AnHtmlPageFromTheServerIsAConnectionError() {
  auto messages = second_.Texts("native_message", "text");
  ASSERT_EQ(messages.size(), 1u);
  const json* loader = nullptr;
  for (auto& top : Scene()["objects"])
    Walk(top, [&](const json& n) {
      if (n["name"] == "Loader") loader = Fields(n, "AddonLoad.AddonLoader");
    });
  ASSERT_TRUE(loader);
  EXPECT_EQ(messages[0],
            json(Item((*loader)["connectionErrorMessageBoxLocalizedStrings"], "German")).dump());
  EXPECT_EQ(second_.Count("open_file"), 0u);
  EXPECT_EQ(tessary_test::ReadFile(dir_->File("data/lantern-moths.mcaddon")),
            tessary_test::ReadFile(kServedFile));
  auto page = Dumps(second_, "/Canvas/OpenMod");
  ASSERT_EQ(page.size(), 1u);
  Walk(page[0], [](const json& n) {
    if (n["path"] == "/Canvas/OpenMod/Retry") {
      EXPECT_TRUE(n["activeInHierarchy"].get<bool>());
    }
    if (n["path"] == "/Canvas/OpenMod/OpenMod") {
      EXPECT_FALSE(n["activeInHierarchy"].get<bool>());
    }
  });
  // The hint says the add-on did not arrive, in German.
  const json* hint = nullptr;
  for (auto& top : Scene()["objects"])
    Walk(top, [&](const json& n) {
      if (n["name"] == "Loader")
        hint = Fields(n, "UI.UIStates.OpenAddonPageScripts.LoadResultHint");
    });
  ASSERT_TRUE(hint);
  Walk(page[0], [&](const json& n) {
    if (n["path"] == "/Canvas/OpenMod/Hint") {
      EXPECT_EQ(n.value("text", ""), Item((*hint)["failureTexts"], "German"));
    }
  });
}

// A few pixels of every page: its own colour, its main buttons, what lies under a dialog.
void AppJourney::EachPageDrawsItsParts() {
  struct Fact {
    const char* shot;
    int x, y;
    Rgb colour;
    const char* what;
  };
  const Fact facts[] = {
      {"consent", 387, 139, kGreen, "the accept button"},
      {"consent", 152, 139, kGreen, "the decline button, as large"},
      {"consent", 270, 329, kButton, "the settings button"},
      {"consent", 270, 700, kPage, "the page"},
      {"loading", 75, 439, kGreen, "the bar full from its left end"},
      {"loading", 465, 439, kGreen, "to its right end"},
      {"loading", 270, 269, kGreen, "the start button"},
      {"loading", 270, 100, kLoading, "the page"},
      {"catalogue", 410, 679, kGreen, "the first card's open button"},
      {"catalogue", 300, 700, kCard, "its card"},
      {"catalogue", 25, 444, kBadge, "the native ad's badge"},
      {"catalogue", 40, 900, kButton, "the menu button"},
      {"menu", 300, 200, kLoading, "the menu, all the way out"},
      {"menu", 190, 300, kButton, "a row of the menu"},
      {"menu", 67, 783, kEnglishRed, "the English flag"},
      {"menu-de", 67, 800, kGermanBlack, "the German flag"},
      {"menu-de", 67, 783, kGermanRed, "the German flag"},
      {"menu-de", 67, 766, kGermanGold, "the German flag"},
      {"menu-second", 67, 783, kGermanRed, "the German flag, remembered"},
      {"addon", 375, 127, kGreen, "the get button"},
      {"addon", 110, 127, kButton, "the versions button"},
      {"addon", 240, 540, kWhite, "the first dot, current"},
      {"versions", 270, 399, kGreen, "the ok button"},
      {"versions", 270, 480, kCard, "the panel"},
      {"reward", 270, 499, kCard, "the panel"},
      {"reward", 175, 399, kGreen, "yes"},
      {"reward", 365, 399, kButton, "no"},
      {"openmod", 50, 539, kGreen, "the bar full from its left end"},
      {"openmod", 490, 539, kGreen, "to its right end"},
      {"openmod", 120, 399, kGreen, "the open button"},
      {"retry", 270, 500, kWhite, "the message box over the page"},
  };
  std::map<std::string, std::shared_ptr<platform::Texture>> shots;
  for (auto& f : facts)
    if (!shots[f.shot]) shots[f.shot] = platform::ImageFile::Load(Shot(f.shot));
  for (auto& [name, png] : shots) ASSERT_TRUE(png) << name;
  auto shot = [&](const std::string& name) -> const platform::Texture& { return *shots[name]; };
  for (auto& f : facts) EXPECT_EQ(At(shot(f.shot), f.x, f.y), f.colour) << f.shot << ": " << f.what;
  // Under a dialog the page is dimmed: the get button, the menu's page, the open-mod page.
  const Fact dimmed[] = {
      {"versions", 375, 127, kGreen, "the get button"},
      {"reward", 375, 127, kGreen, "the get button"},
      {"menu", 470, 600, kCard, "a card"},
      {"retry", 270, 800, kPage, "the page"},
  };
  for (auto& f : dimmed) {
    auto seen = At(shot(f.shot), f.x, f.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_LT(seen[c], f.colour[c] * 3 / 4 + 1) << f.shot << ": " << f.what;
  }
}

// One journey, so one test: the two launches run once and every check reads them.
TEST_F(AppJourney, TwoLaunchesOnOneDataFolder) {
  {
    SCOPED_TRACE("BothLaunchesRunTheirWholeScript");
    BothLaunchesRunTheirWholeScript();
  }
  {
    SCOPED_TRACE("ConsentIsAskedOnTheFirstLaunchOnly");
    ConsentIsAskedOnTheFirstLaunchOnly();
  }
  {
    SCOPED_TRACE("BothAddonsAreLoadedToTheFullBarAndHandedOver");
    BothAddonsAreLoadedToTheFullBarAndHandedOver();
  }
  {
    SCOPED_TRACE("BackReturnsToTheCatalogueAndNeverPastIt");
    BackReturnsToTheCatalogueAndNeverPastIt();
  }
  {
    SCOPED_TRACE("EveryVisibleTextFollowsTheLanguageAcrossLaunches");
    EveryVisibleTextFollowsTheLanguageAcrossLaunches();
  }
  {
    SCOPED_TRACE("MuteSilencesTheTapsAndIsRemembered");
    MuteSilencesTheTapsAndIsRemembered();
  }
  {
    SCOPED_TRACE("AnHtmlPageFromTheServerIsAConnectionError");
    AnHtmlPageFromTheServerIsAConnectionError();
  }
  {
    SCOPED_TRACE("EachPageDrawsItsParts");
    EachPageDrawsItsParts();
  }
}

}  // namespace
