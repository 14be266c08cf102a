// The app scene's consent page and what guards it, and the open-mod page after a failed load,
// through the headless host: Decline is stored and the side menu shows it in this launch and the
// next, the settings view's back key returns to the text, the menu's grip is there only over the
// catalogue, opening the menu stores nothing, Save applies the toggle as set, the privacy link
// opens, and a packaged add-on that is missing ends as an unknown error with the failure hint
// and a red bar, a retry that succeeds with the ready hint.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/pictures/image_file.h"
#include "tests/fixtures/dump_tree.h"
#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::Fields;
using tessary_test::Walk;

using nlohmann::json;
using Rgb = std::array<int, 3>;

const std::string kSource = TESSARY_SOURCE_DIR;
const std::string kScene = kSource + "/content/scenes/app.json";
const std::string kAssets = std::string(TESSARY_BINARY_DIR) + "/content/assets";

const json& Scene() {
  static const json scene = json::parse(tessary_test::ReadFile(kScene));
  return scene;
}

// The node at `path` of the scene file; null JSON when there is none.
const json& SceneNode(const std::string& path) {
  static const json none;
  const json* level = &Scene()["objects"];
  const json* found = nullptr;
  size_t start = 1;
  while (level && start <= path.size()) {
    size_t end = path.find('/', start);
    std::string name = path.substr(start, end == std::string::npos ? end : end - start);
    found = nullptr;
    for (auto& n : *level)
      if (n["name"] == name) found = &n;
    if (!found || end == std::string::npos) break;
    level = found->contains("children") ? &(*found)["children"] : nullptr;
    start = end + 1;
  }
  return found ? *found : none;
}

// The entry of a localized list for `language`.
std::string Item(const json& list, const std::string& language) {
  for (auto& e : list)
    if (e["Language"] == language) return e["Item"];
  return "";
}

// Each dump of `path`, in the script's order, with the index of its record in the log.
struct Dumped {
  size_t index;
  json state;
};
std::vector<Dumped> Dumps(const tessary_test::HostRun& run, const std::string& path) {
  std::vector<Dumped> out;
  for (size_t i = 0; i < run.events.size(); ++i) {
    const json& e = run.events[i];
    if (e["event"] == "dump" && e["path"] == path) out.push_back({i, e["state"]});
  }
  return out;
}

bool Active(const json& state) {
  return state["activeInHierarchy"].get<bool>();
}

// The dumped node at `path` inside a dumped subtree.
json Node(const json& dump, const std::string& path) {
  json out;
  Walk(dump, [&](const json& n) {
    if (n["path"] == path) out = n;
  });
  return out;
}

std::vector<std::string> StoredConsent(const tessary_test::HostRun& run) {
  std::vector<std::string> values;
  for (auto& p : run.Of("prefs_set"))
    if (p["key"] == "IsApplovinConsent") values.push_back(p["value"]);
  return values;
}

std::string OnPage(const std::string& page) {
  return "wait-for 10s " + page + " activeInHierarchy=true\nwait 1.2\n";
}

std::string LoadingToCatalogue() {
  return "wait-for 20s /Canvas/Loading/StartButton activeInHierarchy=true\n"
         "tap /Canvas/Loading/StartButton\n"
         "wait-for 10s ad_call format=app-open what=show\n"
         "ad applovin app-open close\n" +
         OnPage("/Canvas/Catalogue");
}

// x, y in pixels from the bottom-left corner of a 540 x 960 frame.
Rgb At(const platform::Texture& png, int x, int y) {
  size_t i = (static_cast<size_t>(png.height - 1 - y) * png.width + x) * 4;
  return {png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]};
}

tessary_test::HostRun Launch(const tessary_test::TempDir& dir, const std::string& name,
                             const std::string& script, const std::string& assets = kAssets) {
  std::string folder = dir.File(name);
  std::filesystem::create_directories(folder);
  // One data folder for every launch of a test.
  return tessary_test::RunHeadlessScript(
      kScene, script, folder,
      "--seed 1 --device-language en --open-url-with '' --assets-dir '" + assets +
          "' --open-with '' --data-dir '" + dir.File("data") + "'");
}

void RanWholeScript(const tessary_test::HostRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  for (auto& e : run.Of("error")) ADD_FAILURE() << e.dump();
}

TEST(AppConsent, DeclineIsStoredTheMenuShowsItAndOnlyTheCatalogueHasTheGrip) {
  tessary_test::TempDir dir;
  const std::string grip = "/Canvas/SideMenu/Grip";
  const std::string ads = "/Canvas/SideMenu/Ads";
  auto first = Launch(dir, "first",
                      // The consent page: no grip; Settings, then the back key twice (the second
                      // on the text view, which stays).
                      OnPage("/Canvas/Consent") + "dump " + grip + "\n" +
                          "dump /Canvas/Consent\n"
                          "tap /Canvas/Consent/TextView/SettingsButton\n"
                          "wait 0.5\n"
                          "dump /Canvas/Consent\n"
                          "back\n"
                          "wait 0.5\n"
                          "dump /Canvas/Consent\n"
                          "back\n"
                          "wait 1.2\n"
                          "dump /Canvas/Consent\n"
                          "tap /Canvas/Consent/DeclineButton\n" +
                          OnPage("/Canvas/Loading") + "dump " + grip + "\n" + LoadingToCatalogue() +
                          "dump " + grip +
                          "\n"
                          // Opened by a drag on the grip, closed by back, opened by its button:
                          // each opening shows the stored choice and stores nothing.
                          "dump /Canvas/Pages\n"
                          "drag " +
                          grip +
                          " 300 0\n"
                          "wait 1.2\n"
                          "dump /Canvas/SideMenu\n"
                          "back\n"
                          "wait 1.2\n"
                          "tap /Canvas/Catalogue/Header/Menu\n"
                          "wait 1.2\n"
                          "dump " +
                          ads + "\n" + "dump /Canvas/Pages\n");
  RanWholeScript(first);
  EXPECT_EQ(StoredConsent(first), std::vector<std::string>{"0"});

  auto grips = Dumps(first, grip);
  ASSERT_EQ(grips.size(), 3u);
  EXPECT_FALSE(Active(grips[0].state)) << "on the consent page";
  EXPECT_FALSE(Active(grips[1].state)) << "on the loading screen";
  EXPECT_TRUE(Active(grips[2].state)) << "on the catalogue";

  // Text view, settings view, back to the text view; the second back leaves it there.
  auto consent = Dumps(first, "/Canvas/Consent");
  ASSERT_EQ(consent.size(), 4u);
  const std::vector<std::pair<bool, bool>> views = {
      {true, false}, {false, true}, {true, false}, {true, false}};
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE("consent dump " + std::to_string(i));
    const json& page = consent[i].state;
    EXPECT_TRUE(Active(page)) << "the page stays";
    EXPECT_EQ(Active(Node(page, "/Canvas/Consent/TextView")), views[i].first);
    EXPECT_EQ(Active(Node(page, "/Canvas/Consent/AcceptButton")), views[i].first);
    EXPECT_EQ(Active(Node(page, "/Canvas/Consent/DeclineButton")), views[i].first);
    EXPECT_EQ(Active(Node(page, "/Canvas/Consent/TogglesView")), views[i].second);
    EXPECT_EQ(Active(Node(page, "/Canvas/Consent/SaveButton")), views[i].second);
    EXPECT_EQ((*Fields(Node(page, "/Canvas/Consent/TogglesView/AppLovin"), "Toggle"))["isOn"],
              false)
        << "the toggle starts off";
  }

  auto menu = Dumps(first, "/Canvas/SideMenu");
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ((*Fields(menu[0].state, "UI.UIStates.SideAndSlideMenu.SideAndSlideMenu"))["State"],
            "Open")
      << "the grip's drag opens the menu";
  EXPECT_EQ((*Fields(Node(menu[0].state, ads), "Toggle"))["isOn"], false);
  auto toggle = Dumps(first, ads);
  ASSERT_EQ(toggle.size(), 1u);
  EXPECT_EQ((*Fields(toggle[0].state, "Toggle"))["isOn"], false) << "declined";
  auto marks = Dumps(first, "/Canvas/Pages");
  ASSERT_EQ(marks.size(), 2u);
  for (size_t i = marks[0].index; i < marks[1].index; ++i)
    EXPECT_NE(first.events[i]["event"], "prefs_set") << first.events[i].dump();

  // The next launch skips the consent page and the menu still shows the choice.
  auto second = Launch(dir, "second",
                       OnPage("/Canvas/Loading") + "dump /Canvas/Consent\n" + LoadingToCatalogue() +
                           "tap /Canvas/Catalogue/Header/Menu\n"
                           "wait 1.2\n"
                           "dump " +
                           ads + "\n");
  RanWholeScript(second);
  EXPECT_TRUE(StoredConsent(second).empty());
  auto skipped = Dumps(second, "/Canvas/Consent");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_FALSE(Active(skipped[0].state));
  auto shown = Dumps(second, ads);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ((*Fields(shown[0].state, "Toggle"))["isOn"], false);
}

// The settings view's Save applies the toggle as the user set it, here on from its start off;
// the text view's privacy link hands the policy's address to the system.
TEST(AppConsent, SaveAppliesTheToggleAsSetAndThePrivacyLinkOpens) {
  tessary_test::TempDir dir;
  auto run = Launch(dir, "run",
                    OnPage("/Canvas/Consent") +
                        "tap /Canvas/Consent/TextView/Privacy\n"
                        "wait-for 10s open_url\n"
                        "tap /Canvas/Consent/TextView/SettingsButton\n"
                        "wait 0.5\n"
                        "tap /Canvas/Consent/TogglesView/AppLovin\n"
                        "wait 0.5\n"
                        "tap /Canvas/Consent/SaveButton\n" +
                        OnPage("/Canvas/Loading") + LoadingToCatalogue() +
                        "tap /Canvas/Catalogue/Header/Menu\n"
                        "wait 1.2\n"
                        "dump /Canvas/SideMenu/Ads\n");
  RanWholeScript(run);
  const json& link = (*Fields(SceneNode("/Canvas/Consent/TextView/Privacy"), "Button"))["onClick"];
  ASSERT_EQ(link.size(), 1u);
  EXPECT_EQ(run.Texts("open_url", "url"), std::vector<std::string>{link[0]["arg"].dump()});
  EXPECT_EQ(StoredConsent(run), std::vector<std::string>{"1"});
  auto shown = Dumps(run, "/Canvas/SideMenu/Ads");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ((*Fields(shown[0].state, "Toggle"))["isOn"], true);
}

// The packaged assets without one add-on: its load ends as an unknown error (not a connection
// error), the page says the add-on did not arrive on a red bar, and a retry of a packaged add-on
// that is there says it is ready on a green one.
TEST(AppOpenMod, AMissingPackagedAddonFailsWithTheFailureHintAndARetryEndsReady) {
  tessary_test::TempDir dir;
  std::string assets = dir.File("assets");
  std::filesystem::create_directories(assets);
  for (auto& entry : std::filesystem::directory_iterator(kAssets))
    if (entry.path().filename() != "cosy-cabin.mcaddon")
      std::filesystem::create_symlink(entry.path(),
                                      assets + "/" + entry.path().filename().string());
  auto shot = [&](const std::string& name) { return dir.File(name + ".png"); };
  auto run = Launch(dir, "run",
                    OnPage("/Canvas/Consent") + "tap /Canvas/Consent/AcceptButton\n" +
                        LoadingToCatalogue() +
                        "call /Canvas/OpenMod UI.UIStates.UISimplePage.Show\n"
                        "set /Canvas/Loader ModName cosy-cabin.mcaddon\n"
                        "call /Canvas/Loader AddonLoad\n"
                        "wait-for 10s native_message\n"
                        "wait 1.2\n"
                        "tap /MessageBox/Scrim/Panel/Ok\n"
                        "wait 0.5\n"
                        "screenshot " +
                        shot("failed") +
                        "\n"
                        "dump /Canvas/OpenMod\n"
                        "set /Canvas/Loader ModName sky-islet.mcaddon\n"
                        "tap /Canvas/OpenMod/Retry\n"
                        "wait-for 10s /Canvas/OpenMod/OpenMod activeInHierarchy=true\n"
                        "wait 0.5\n"
                        "screenshot " +
                        shot("ready") + "\ndump /Canvas/OpenMod\n",
                    assets);
  RanWholeScript(run);
  const json& loader = *Fields(SceneNode("/Canvas/Loader"), "AddonLoad.AddonLoader");
  EXPECT_EQ(run.Texts("native_message", "text"),
            std::vector<std::string>{
                json(Item(loader["unknownErrorMessageBoxLocalizedStrings"], "English")).dump()});
  const json& hint =
      *Fields(SceneNode("/Canvas/Loader"), "UI.UIStates.OpenAddonPageScripts.LoadResultHint");
  auto pages = Dumps(run, "/Canvas/OpenMod");
  ASSERT_EQ(pages.size(), 2u);
  const char* lists[] = {"failureTexts", "successTexts"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(lists[i]);
    json text = Node(pages[i].state, "/Canvas/OpenMod/Hint");
    EXPECT_EQ((*Fields(text, "Text"))["text"], Item(hint[lists[i]], "English"));
    json percent = Node(pages[i].state, "/Canvas/OpenMod/BarBack/Percent");
    EXPECT_EQ((*Fields(percent, "Text"))["text"], "100 %");
    EXPECT_EQ(Active(Node(pages[i].state, "/Canvas/OpenMod/Retry")), i == 0);
    EXPECT_EQ(Active(Node(pages[i].state, "/Canvas/OpenMod/OpenMod")), i == 1);
  }
  constexpr Rgb kRed{0xC0, 0x39, 0x2B};
  constexpr Rgb kGreen{0x2E, 0x9E, 0x5B};
  auto failed = platform::ImageFile::Load(shot("failed"));
  auto ready = platform::ImageFile::Load(shot("ready"));
  ASSERT_TRUE(failed && ready);
  for (int x : {60, 480}) {
    EXPECT_EQ(At(*failed, x, 540), kRed) << "the failed bar at " << x;
    EXPECT_EQ(At(*ready, x, 540), kGreen) << "the ready bar at " << x;
  }
}

}  // namespace
