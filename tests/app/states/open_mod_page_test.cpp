// The open-mod page over a real HTTP server: the bar, the label and its box, the open button and
// what the loader tells, for loads that succeed, fail, are left or are covered by another page.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/addon_load/addon_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "tests/app/states/pages_fixture.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/zip_files.h"

namespace {

using AddonLoad::AddonLoadResult;
using pages_test::json;
using pages_test::Page;
using tessary_test::HttpRoute;
using Kind = tessary_test::HttpRoute::Kind;

// Builds a text list with a single English entry. The loader's six messages each get a different
// word, so the word found in Messages() tells which one was shown.
json English(const std::string& text) {
  return json::array({{{"Language", "English"}, {"Item", text}}});
}

// With both anchors at the centre, sizeDelta is the size itself: Box(600) is 600 wide whatever the
// parent's width.
json Box(float width) {
  return {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {width, 40}}};
}

// The label's box at 100 %. The page scales it with progress, so 50 % gives 100.
constexpr float kLabelWidth = 200;

class OpenModPageTest : public pages_test::PagesFixture {
 protected:
  // Consent has to be stored before the scene starts: the top entry of the page stack is then
  // dropped, and Load counts on that.
  void SetUp() override {
    PagesFixture::SetUp();
    StoreConsent();
  }

  // Builds the scene, opens the page and lets it settle, so a test can start a load at once. A
  // part that is switched off is left out together with the reference to it, so the page sees an
  // unset field, not a path to a missing object.
  void Load(bool withBar = true, bool withLabel = true) {
    json fields = {{"addonLoader", "/Canvas/Loader"},
                   {"openAddonButton", "/Canvas/Open/OpenMod/Button"},
                   {"openModButton", "/Canvas/Open/OpenMod"},
                   {"showInterAdOnHide", false}};
    json children = json::array();
    if (withBar) {
      fields["loadingBar"] = "/Canvas/Open/Bar";
      // The bar starts at 0.3, neither empty nor full, so the 0 at a start and the 1 at an end
      // must have been written by the load.
      children.push_back(
          {{"name", "Bar"},
           {"rect", Box(600)},
           {"components", {{{"type", "Image"}, {"fields", {{"fillAmount", 0.3}}}}}}});
    }
    if (withLabel) {
      fields["loadingBarPercents"] = "/Canvas/Open/Percent";
      children.push_back(
          {{"name", "Percent"}, {"rect", Box(kLabelWidth)}, {"components", {{{"type", "Text"}}}}});
    }
    // The hint's own text is already the word used for a running load, so the word alone does not
    // prove that a start wrote it. Hint() adds the bar's colour for that.
    children.push_back({{"name", "Hint"},
                        {"rect", Box(600)},
                        {"components",
                         {{{"type", "Text"}},
                          {{"type", "Language.TextLocalization"},
                           {"fields", {{"OnAwakeLocalizedTexts", English("loading")}}}}}}});
    // Starts hidden. The click calls AddonLoad without an argument, which loads from the loader's
    // own fields and not from the address of an earlier call.
    children.push_back(
        {{"name", "Retry"},
         {"active", false},
         {"rect", Box(300)},
         {"components",
          {{{"type", "Image"}},
           {{"type", "Button"},
            {"fields",
             {{"onClick", {{{"target", "/Canvas/Loader"}, {"method", "AddonLoad"}}}}}}}}}});
    // Two objects on purpose: the outer one is switched on and off, the inner one holds the Button
    // that is locked. OpenShown() asks both.
    children.push_back(
        {{"name", "OpenMod"},
         {"rect", Box(300)},
         {"children",
          {{{"name", "Button"}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}}}});
    // The loader, the retry logic and the hint logic sit beside the pages, not under Open, so they
    // stay active when Open is covered or left.
    json loaderObject = {
        {"name", "Loader"},
        {"components",
         {{{"type", "AddonLoad.AddonLoader"},
           {"fields",
            {{"mineNotInstallMessageBoxLocalizedStrings", English("mine")},
             {"noAccsesMessageBoxLocalizedStrings", English("noaccess")},
             {"diskIsFullMessageBoxLocalizedStrings", English("disk")},
             {"connectionErrorMessageBoxLocalizedStrings", English("connection")},
             {"fileDeletedOrMovedMessageBoxLocalizedStrings", English("deleted")},
             {"unknownErrorMessageBoxLocalizedStrings", English("unknown")}}}},
          {{"type", "UI.UIStates.OpenAddonPageScripts.LoadRetryButton"},
           {"fields", {{"addonLoader", "/Canvas/Loader"}, {"retryButton", "/Canvas/Open/Retry"}}}},
          {{"type", "UI.UIStates.OpenAddonPageScripts.LoadResultHint"},
           {"fields",
            {{"addonLoader", "/Canvas/Loader"},
             {"hint", "/Canvas/Open/Hint"},
             {"bar", withBar ? json("/Canvas/Open/Bar") : json(nullptr)},
             {"loadingTexts", English("loading")},
             {"successTexts", English("ready")},
             {"failureTexts", English("failed")},
             {"loadingColor", "#0000FF"},
             {"successColor", "#00FF00"},
             {"failureColor", "#FF0000"}}}}}}};
    // The empty second entry takes the place of the consent page. It is dropped at start, which
    // leaves Home as the bottom page.
    LoadPages({Page("Home", "UI.UIStates.UISimplePage"),
               Page("Open", "UI.UIStates.OpenAddonPageScripts.OpenModPage", fields, children),
               Page("Cover", "UI.UIStates.UISimplePage")},
              {"Home", ""}, json::array({loaderObject}));
    loader = Find("Loader")->GetComponent<AddonLoad::AddonLoader>();
    // Results pile up in order for the whole scene, so a test with several loads waits for a
    // running total.
    listening.push_back(
        loader->OnModLoadEnd.Add([this](AddonLoadResult r) { results.push_back(r); }));
    // Home must have settled first, because a push during a running transition is ignored. A
    // transition takes about 61 frames, so 70 covers it; the second wait does the same for Open.
    Frames(70);
    PageOf("Open")->Show();
    Frames(70);
    ASSERT_EQ(Stack(), "Home Open");
    // From here on Messages() holds just what the test itself causes.
    events.clear();
  }

  // Null when the scene was loaded without a bar. Hint() uses the result unchecked, so it needs a
  // scene with one.
  platform::Image* Bar() const {
    auto* o = Find("Open/Bar");
    return o ? o->GetComponent<platform::Image>() : nullptr;
  }
  platform::Text* Label() const { return Find("Open/Percent")->GetComponent<platform::Text>(); }
  float LabelWidth() const { return platform::RectTransforms::Size(*Find("Open/Percent")).x; }
  // The hint's text and the bar's colour, such as "ready green".
  std::string Hint() const {
    // The comparison is exact: the loader's #0000FF must arrive as 0, 0, 1, 1, and a blend between
    // two colours would read "other".
    const platform::Color c = Bar()->GetColor();
    const char* colour = c == platform::Color{0, 0, 1, 1}   ? "blue"
                         : c == platform::Color{0, 1, 0, 1} ? "green"
                         : c == platform::Color{1, 0, 0, 1} ? "red"
                                                            : "other";
    return Find("Open/Hint")->GetComponent<platform::Text>()->GetText() + " " + colour;
  }
  // Looks at the object's own switch, not at its parents, so it can be true while another page
  // covers Open.
  bool OpenShown() const {
    return Find("Open/OpenMod")->ActiveSelf() &&
           Find("Open/OpenMod/Button")->GetComponent<platform::Button>()->Interactable();
  }
  // The count is the total since the results were last cleared, not the number of new ends. A
  // timeout fails the test but returns from this helper alone, so the caller's next lines still
  // run.
  void RunUntilEnded(size_t count) {
    ASSERT_TRUE(FramesUntil([&] { return results.size() >= count; }, 20)) << "no end";
  }
  std::vector<std::string> Messages() const { return Texts("native_message", "text"); }
  bool InDataFolder(const std::string& name) const {
    return std::filesystem::exists(data.File("data/" + name));
  }

  // The next case on a new runtime and scene, over the same data folder.
  void Fresh() {
    // The order matters: the old runtime goes before a new one is made. The loader pointer is
    // stale until the next Load. A Fresh at the end of a loop leaves a set-up fixture for the
    // framework's own TearDown.
    TearDown();
    SetUp();
    events.clear();
    unhandled.clear();
    results.clear();
  }

  // Outlives Fresh, so routes set for one case are still there in the next.
  tessary_test::HttpTestServer server;
  AddonLoad::AddonLoader* loader = nullptr;
  std::vector<AddonLoadResult> results;
};

TEST_F(OpenModPageTest, LoadsEndWithAFullBarAndShowTheOpenButtonOnlyOnSuccess) {
  // Wait lets the load run to its end. Leave presses back at 50 %. Cover shows another page at 50
  // % and then lets the server send the rest.
  enum class Step { Wait, Leave, Cover };
  struct Case {
    const char* name;
    HttpRoute route;
    const char* modName;
    Step step;
    AddonLoadResult result;
    const char* message;  // nullptr: none
    bool fileKept;
    bool retryShown;
  };
  // Held at half of its body (rounded up, so the label shows 50 %).
  const std::string stallBody = tessary_test::AddonArchiveBytes(100000);
  // An odd size such as 100001 sends 50001 bytes. Rounding down to 50000 would be 49.9995 %, which
  // could show as 49 %.
  const HttpRoute stall{
      .kind = Kind::Stall, .body = stallBody, .sendBytes = (stallBody.size() + 1) / 2};
  // The rows follow one pattern: a failure has a message and the retry button, an Abort has
  // neither, and just the successes leave a file.
  const Case cases[] = {
      {"success",
       {.body = tessary_test::AddonArchiveBytes(20000)},
       "a.mcaddon",
       Step::Wait,
       AddonLoadResult::Success,
       nullptr,
       true,
       false},
      {"404",
       {.kind = Kind::Status, .status = 404},
       "b.mcaddon",
       Step::Wait,
       AddonLoadResult::UnknownError,
       "unknown",
       false,
       true},
      {"refused",
       {},
       "c.mcaddon",
       Step::Wait,
       AddonLoadResult::ConnectionError,
       "connection",
       false,
       true},
      {"page left", stall, "d.mcaddon", Step::Leave, AddonLoadResult::Abort, nullptr, false, false},
      {"page covered", stall, "e.mcaddon", Step::Cover, AddonLoadResult::Success, nullptr, true,
       false},
      {"empty ModName",
       {.size = 100},
       "",
       Step::Wait,
       AddonLoadResult::UnknownError,
       "unknown",
       false,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    ASSERT_TRUE(OpenShown()) << "the scene shows the button before any load";
    std::string path = std::string("/") + c.name + ".mcaddon";
    // The case name becomes the address, so "page left" asks for /page_left.mcaddon.
    for (auto& ch : path)
      if (ch == ' ') ch = '_';
    // Nothing is expected to listen on port 1, so the connection itself fails; this case therefore
    // gets no route.
    std::string url =
        std::string(c.name) == "refused" ? "http://127.0.0.1:1/x.mcaddon" : server.Url(path);
    if (std::string(c.name) != "refused") server.Route(path, c.route);
    // The name is set before the load because it names the file in the data folder. It differs
    // from the name in the address: /success.mcaddon is kept as a.mcaddon.
    loader->SetModName(c.modName);
    loader->AddonLoad(url);
    // The start: button off and locked, bar empty, label 0 % in a box of no width.
    EXPECT_FALSE(Find("Open/OpenMod")->ActiveSelf());
    EXPECT_FALSE(Find("Open/OpenMod/Button")->GetComponent<platform::Button>()->Interactable());
    // A stalled route's first half may be in already: the worker reads it as soon as it is sent.
    bool halfIn = c.step != Step::Wait && Label()->GetText() == "50 %";
    // A quick load can end before AddonLoad returns, with the bar already full. The empty state is
    // checked just when neither that nor the first half has come in.
    if (results.empty() && !halfIn) {
      EXPECT_EQ(Bar()->FillAmount(), 0.0f);
      EXPECT_EQ(Label()->GetText(), "0 %");
      EXPECT_EQ(LabelWidth(), 0.0f);
    }
    if (c.step != Step::Wait) {
      // Half of the body arrives, then the server holds the rest.
      ASSERT_TRUE(FramesUntil([&] { return Label()->GetText() == "50 %"; }, 20));
      EXPECT_FLOAT_EQ(Bar()->FillAmount(), 0.5f);
      EXPECT_FLOAT_EQ(LabelWidth(), kLabelWidth / 2);
      if (c.step == Step::Leave) {
        // The stall is not released here, so the load has to end through the Abort and not through
        // the server.
        Back();
      } else {
        // The full transition runs while the server still holds the second half. An end seen
        // before the release could therefore come only from the page being covered.
        PageOf("Cover")->Show();
        Frames(70);
        EXPECT_TRUE(results.empty()) << "a page over it does not stop the load";
        server.ReleaseStalls();
      }
    }
    RunUntilEnded(1);
    EXPECT_EQ(results, std::vector<AddonLoadResult>{c.result});
    // The bar and label finish full for failures and the Abort too, so a full bar does not mean
    // success. The open button and the result tell that.
    EXPECT_EQ(Bar()->FillAmount(), 1.0f);
    EXPECT_EQ(Label()->GetText(), "100 %");
    EXPECT_FLOAT_EQ(LabelWidth(), kLabelWidth);
    EXPECT_EQ(OpenShown(), c.result == AddonLoadResult::Success);
    EXPECT_EQ(Find("Open/Retry")->ActiveSelf(), c.retryShown);
    EXPECT_EQ(Messages(),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // With an empty name the path would be the data folder itself, so the check would say nothing
    // about a file.
    if (*c.modName) {
      EXPECT_EQ(InDataFolder(c.modName), c.fileKept);
    }
    EXPECT_TRUE(unhandled.empty());
    Fresh();
  }
}

TEST_F(OpenModPageTest, WorksWithoutBarOrLabel) {
  struct Case {
    bool bar, label;
  };
  // Takes away one part at a time. Without the bar, the hint logic's bar reference is null as
  // well, so it has to cope too. The second round loads over the f.mcaddon that the first one
  // left.
  for (auto c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string("bar ") + (c.bar ? "on" : "off") + ", label " +
                 (c.label ? "on" : "off"));
    Load(c.bar, c.label);
    server.Route("/f.mcaddon", {.body = tessary_test::AddonArchiveBytes(5000)});
    loader->SetModName("f.mcaddon");
    loader->AddonLoad(server.Url("/f.mcaddon"));
    RunUntilEnded(1);
    EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::Success});
    EXPECT_TRUE(OpenShown());
    if (c.bar) {
      EXPECT_EQ(Bar()->FillAmount(), 1.0f);
    }
    if (c.label) {
      EXPECT_EQ(Label()->GetText(), "100 %");
    }
    EXPECT_TRUE(unhandled.empty());
    Fresh();
  }
}

// The retry button starts the configured load again and hides until that one fails too.
TEST_F(OpenModPageTest, TheRetryButtonLoadsAgain) {
  Load();
  server.Route("/r.mcaddon", {.kind = Kind::Status, .status = 503});
  loader->SetModName("r.mcaddon");
  // Both the first load and the retry click call AddonLoad without an argument, so these two
  // fields and the mod name must be set beforehand.
  loader->IsLoadFromServer = true;
  loader->ServerPathToMod = server.Url("/r.mcaddon");
  loader->AddonLoad();
  RunUntilEnded(1);
  ASSERT_TRUE(Find("Open/Retry")->ActiveSelf());
  // The same path now answers with an archive, so the retry succeeds with the loader's settings
  // untouched.
  server.Route("/r.mcaddon", {.body = tessary_test::AddonArchiveBytes(3000)});
  Find("Open/Retry")->GetComponent<platform::Button>()->Press();
  EXPECT_FALSE(Find("Open/Retry")->ActiveSelf()) << "hidden from the start of the new load";
  // Two, because the first load's failure is still in the results.
  RunUntilEnded(2);
  EXPECT_EQ(results.back(), AddonLoadResult::Success);
  EXPECT_FALSE(Find("Open/Retry")->ActiveSelf());
  EXPECT_TRUE(OpenShown());
  EXPECT_TRUE(InDataFolder("r.mcaddon"));
}

// The hint and the bar's colour follow the load: loading at a start, ready on success, failed on
// a failure. An Abort changes nothing: leaving the page keeps what the start set, and an earlier
// load's Abort that arrives after the next load started must not end that one's "loading".
TEST_F(OpenModPageTest, TheHintAndTheBarColourFollowTheResultAndAnAbortChangesNothing) {
  Load();
  const std::string body = tessary_test::AddonArchiveBytes(100000);
  const HttpRoute stall{.kind = Kind::Stall, .body = body, .sendBytes = (body.size() + 1) / 2};
  // The stalls keep these loads from finishing by themselves, so the test decides the order of
  // ends: Abort, Abort, Success.
  for (const char* path : {"/left.mcaddon", "/first.mcaddon", "/second.mcaddon"})
    server.Route(path, stall);
  server.Route("/gone.mcaddon", {.kind = Kind::Status, .status = 404});
  auto start = [&](const std::string& name) {
    loader->SetModName(name);
    loader->AddonLoad(server.Url("/" + name));
  };
  // Returns the outcome instead of asserting, so that a timeout stops the test body itself.
  auto halfway = [&] { return FramesUntil([&] { return Label()->GetText() == "50 %"; }, 20); };

  start("left.mcaddon");
  // No frame has run since the start, so the text and colour must be set within AddonLoad.
  EXPECT_EQ(Hint(), "loading blue");
  ASSERT_TRUE(halfway());
  Back();
  RunUntilEnded(1);
  ASSERT_EQ(results.back(), AddonLoadResult::Abort);
  EXPECT_EQ(Hint(), "loading blue") << "the page was left";
  Open("Open");

  start("first.mcaddon");
  ASSERT_TRUE(halfway());
  // Starting a second load ends the first with an Abort. The second is still held at half, so the
  // next end can only be the first one's.
  start("second.mcaddon");
  RunUntilEnded(2);
  ASSERT_EQ(results.back(), AddonLoadResult::Abort);
  EXPECT_EQ(Hint(), "loading blue") << "the first load's Abort came after the second's start";
  // The second load is the one still running, so the third end is its Success.
  server.ReleaseStalls();
  RunUntilEnded(3);
  ASSERT_EQ(results.back(), AddonLoadResult::Success);
  EXPECT_EQ(Hint(), "ready green");

  // A 404 may end before AddonLoad returns, so only its end is looked at.
  start("gone.mcaddon");
  RunUntilEnded(4);
  EXPECT_EQ(Hint(), "failed red");
  EXPECT_TRUE(unhandled.empty());
}

}  // namespace
