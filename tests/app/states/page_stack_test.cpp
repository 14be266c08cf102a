// The page stack over the fake ad networks: pushes and pops of full and overlay pages, the back
// key's conditions, and the interstitial before a marked page closes. One table of transitions;
// each row starts from page A shown and settled, and says what the stack holds, which pages are
// on, and which animator events ran in which frame (counted from the row's first step, or from
// the networks' start). A transition started between frames settles 61 frames later, one started
// inside a frame (the back key, the ad's report) 60; while an interstitial shows, time stands
// still.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ads/ads_controller.h"
#include "platform/time/time.h"
#include "platform/ui/toggle.h"
#include "tests/app/states/pages_fixture.h"

namespace {

using pages_test::json;
using pages_test::Page;

class PageStackTest : public pages_test::PagesFixture {
 protected:
  // A is the bottom page; B a full page, D a dialog, M a full page marked for an interstitial,
  // E a full page the back key may not close, C the consent page on top of the initial stack.
  void Load(bool withAdsController = true, std::vector<std::string> stack = {"A", "C"}) {
    json quiet = {{"showInterAdOnHide", false}};
    json pages = {Page("A", "UI.UIStates.UISimplePage", quiet),
                  Page("B", "UI.UIStates.UISimplePage", quiet),
                  Page("D", "UI.UIStates.UIOverlayPage", quiet),
                  Page("M", "UI.UIStates.UISimplePage"),
                  Page("E", "UI.UIStates.UISimplePage",
                       {{"showInterAdOnHide", false}, {"hideByEscape", false}}),
                  Page("C", "UI.UIStates.UISimplePage")};
    json stackPaths = json::array();
    for (auto& name : stack)
      stackPaths.push_back(name.empty() ? json(nullptr) : json("/Canvas/" + name));
    json fields = {{"pageStack", stackPaths}};
    if (withAdsController) fields["adsController"] = "/Canvas/Ads";
    LoadPages(pages, {}, json::array(), fields);
  }
  // Steps: "show X", "pop", "back", "f N" (frames), "freeze" and "thaw" (time scale 0 and 1),
  // "load" (both networks started, an AdMob interstitial loaded), "close" (the shown one closed).
  void Run(const std::string& steps) {
    std::istringstream in(steps);
    std::string step;
    while (std::getline(in, step, ';')) {
      std::istringstream words(step);
      std::string verb, arg;
      words >> verb >> arg;
      if (verb == "show")
        pagesController->ShowPage(PageOf(arg));
      else if (verb == "pop")
        pagesController->HideLastState();
      else if (verb == "back")
        Back();
      else if (verb == "f")
        Frames(std::stoi(arg));
      else if (verb == "freeze")
        platform::Time::SetTimeScale(0);
      else if (verb == "thaw")
        platform::Time::SetTimeScale(1);
      else if (verb == "load") {
        StartAds();
        Complete(ads_test::AdNetwork::Admob, ads_test::AdFormat::Interstitial);
        ResetTrace();  // the frames the networks took to start do not count
      } else if (verb == "close") {
        ASSERT_TRUE(fake->Close(ads_test::AdNetwork::Admob, ads_test::AdFormat::Interstitial));
        Frames(1);
      } else
        FAIL() << "unknown step " << step;
    }
  }
  std::string Trace() const {
    std::string out;
    for (auto& t : trace) out += (out.empty() ? "" : " ") + t;
    return out;
  }
};

struct Transition {
  const char* name;
  const char* steps;
  const char* stack;
  const char* active;
  const char* trace;
};

const Transition kTransitions[] = {
    {"full over full", "show B; f 70", "A B", "B", "A:hide@0 B:show@0 A:hidden@61 B:shown@61"},
    {"overlay over full", "show D; f 70", "A D", "A D", "D:show@0 D:shown@61"},
    {"full over overlay, then closed", "show D; f 70; show B; f 70; pop; f 70", "A D", "A D",
     "D:show@0 D:shown@61 D:hide@70 B:show@70 D:hidden@131 B:shown@131 B:hide@140 D:show@140 "
     "B:hidden@201 D:shown@201"},
    {"overlay closed leaves the full page as it is", "show D; f 70; pop; f 70", "A", "A",
     "D:show@0 D:shown@61 D:hide@70 D:hidden@131"},
    {"push the current page", "show A; f 70", "A", "A", ""},
    {"push while the current page slides in", "show B; f 10; show D; f 70", "A B", "B",
     "A:hide@0 B:show@0 A:hidden@61 B:shown@61"},
    {"pop while the current page slides in", "show B; f 10; pop; f 70", "A B", "B",
     "A:hide@0 B:show@0 A:hidden@61 B:shown@61"},
    {"button pop of a one-page stack empties it", "pop; f 70", "", "", "A:hide@0 A:hidden@61"},
    {"back key pops", "show B; f 70; back; f 70", "A", "A",
     "A:hide@0 B:show@0 A:hidden@61 B:shown@61 B:hide@71 A:show@71 B:hidden@131 A:shown@131"},
    {"back key never closes the bottom page", "back; f 70", "A", "A", ""},
    {"back key on a page that refuses it", "show E; f 70; back; f 70", "A E", "E",
     "A:hide@0 E:show@0 A:hidden@61 E:shown@61"},
    {"back key while time stands still", "show B; f 70; freeze; back; thaw; f 70", "A B", "B",
     "A:hide@0 B:show@0 A:hidden@61 B:shown@61"},
    {"marked pop waits for the loaded interstitial", "load; show M; f 70; pop; f 70", "A M", "M",
     "A:hide@0 M:show@0 A:hidden@61 M:shown@61"},
    {"marked pop completes when the ad closes", "load; show M; f 70; pop; f 70; close; f 70", "A",
     "A",
     "A:hide@0 M:show@0 A:hidden@61 M:shown@61 M:hide@141 A:show@141 M:hidden@201 "
     "A:shown@201"},
    {"marked pop during the cooldown completes at once",
     "load; show M; f 70; pop; close; f 70; show M; f 70; pop; f 70", "A", "A",
     "A:hide@0 M:show@0 A:hidden@61 M:shown@61 M:hide@71 A:show@71 M:hidden@131 A:shown@131 "
     "A:hide@141 M:show@141 A:hidden@202 M:shown@202 M:hide@211 A:show@211 M:hidden@272 "
     "A:shown@272"},
    {"marked pop of a page waiting already asks once",
     "load; show M; f 70; pop; pop; f 1; close; f 70", "A", "A",
     "A:hide@0 M:show@0 A:hidden@61 M:shown@61 M:hide@72 A:show@72 M:hidden@132 A:shown@132"},
    {"a waiting pop whose page was covered meanwhile is dropped",
     "load; show M; f 70; pop; show D; f 70; close; f 70", "A M D", "D M",
     "A:hide@0 M:show@0 A:hidden@61 M:shown@61 D:show@70 D:shown@200"},
};

class PageStackTransitions : public PageStackTest,
                             public ::testing::WithParamInterface<Transition> {};

TEST_P(PageStackTransitions, StackActivePagesAndAnimations) {
  const Transition& t = GetParam();
  StoreConsent();
  Load();
  Frames(70);  // A is shown and settled
  ASSERT_EQ(Stack(), "A");
  ResetTrace();
  Run(t.steps);
  EXPECT_EQ(Stack(), t.stack);
  EXPECT_EQ(Active({"A", "B", "D", "M", "E", "C"}), t.active);
  EXPECT_EQ(Trace(), t.trace);
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
}

INSTANTIATE_TEST_SUITE_P(Table, PageStackTransitions, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// At start: the consent page is shown only while consent has never been stored; the pages below
// stay off until a pop reaches them.
// The back key on a one-page stack raises the event (here it switches a toggle on) instead of
// closing the page; with two pages it pops as ever, and while time stands still it does neither.
TEST_F(PageStackTest, BackOnTheBottomPageRaisesItsEvent) {
  json quiet = {{"showInterAdOnHide", false}};
  StoreConsent();
  LoadPages(
      {Page("A", "UI.UIStates.UISimplePage", quiet), Page("D", "UI.UIStates.UIOverlayPage", quiet)},
      {}, json::array({{{"name", "Asked"}, {"components", {{{"type", "Toggle"}}}}}}),
      {{"adsController", "/Canvas/Ads"},
       {"pageStack", {"/Canvas/A", nullptr}},
       {"onBackOnBottomPage",
        {{{"target", "/Canvas/Asked"}, {"method", "SetIsOn"}, {"arg", true}}}}});
  auto* asked = Find("Asked")->GetComponent<platform::Toggle>();
  Frames(70);
  ASSERT_EQ(Stack(), "A");
  Run("back; f 70");
  EXPECT_TRUE(asked->IsOn());
  EXPECT_EQ(Stack(), "A");
  asked->SetIsOn(false);
  Run("show D; f 70; back; f 70");
  EXPECT_EQ(Stack(), "A");
  EXPECT_FALSE(asked->IsOn()) << "a pop is no question";
  Run("freeze; back; thaw; f 70");
  EXPECT_FALSE(asked->IsOn());
}

TEST_F(PageStackTest, StartDropsTheConsentPageOnlyWhenNotNeeded) {
  Load();
  Frames(70);
  EXPECT_EQ(Stack(), "A C");
  EXPECT_EQ(Active({"A", "C"}), "C");
  pagesController->HideLastState();  // marked, but no ad has loaded: completes at once
  Frames(70);
  EXPECT_EQ(Stack(), "A");
  EXPECT_EQ(Active({"A", "C"}), "A");
}

TEST_F(PageStackTest, WithoutAdsControllerTheStackStaysAndMarkedPopsCompleteAtOnce) {
  StoreConsent();
  Load(false);
  Frames(70);
  EXPECT_EQ(Stack(), "A C");
  auto errors = LogLines("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("adsController"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("/Canvas/Pages"), std::string::npos) << errors[0];
  pagesController->HideLastState();
  Frames(70);
  EXPECT_EQ(Stack(), "A");
  EXPECT_EQ(Active({"A", "C"}), "A");
}

TEST_F(PageStackTest, EmptyConfiguredStackDoesNothing) {
  StoreConsent();
  Load(true, {});
  Frames(2);
  EXPECT_EQ(Stack(), "");
  EXPECT_TRUE(unhandled.empty());
  pagesController->HideLastState();
  EXPECT_EQ(Stack(), "");
}

// Missing references are errors naming the object when they are used, never a crash.
TEST_F(PageStackTest, MissingPagesAreErrorsNamingTheObjectWhenUsed) {
  StoreConsent();
  Load(true, {"", "C"});  // C dropped at start, then the empty entry is the top
  Frames(1);
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("/Canvas/Pages"), std::string::npos) << unhandled[0];
  EXPECT_NE(unhandled[0].find("index 0"), std::string::npos) << unhandled[0];

  EXPECT_THROW(pagesController->ShowPage(nullptr), platform::InvalidOperationError);
  auto* b = PageOf("B");
  b->UIPagesController = nullptr;
  try {
    b->Show();
    FAIL() << "no error";
  } catch (const platform::InvalidOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("/Canvas/B"), std::string::npos) << e.what();
  }
}

}  // namespace
