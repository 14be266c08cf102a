// The loading screen on the manual clock over the fake networks: when the start button appears
// (the time limit, or the first check after the app-open ad has loaded), the bar's percent texts,
// the app-open ad asked when the page closes, and a wait that can never hang.
#include <gtest/gtest.h>

#include "app/ui/states/fake_loading/fake_loading_screen.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/app/states/pages_fixture.h"

namespace {

using ads_test::AdFormat;
using ads_test::AdNetwork;
using pages_test::json;
using pages_test::Page;
using UI::UIStates::FakeLoadingScripts::FakeLoadingScreen;

class LoadingScreenTest : public pages_test::PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    StoreConsent();
  }
  // Main below the loading screen, C the consent page on top (dropped at start).
  void Load(json loadingFields = json::object(), bool withAdsController = true) {
    json wiring = {{"showInterAdOnHide", false},
                   {"loadingBar", "/Canvas/Loading/Bar"},
                   {"startButton", "/Canvas/Loading/Start"},
                   {"percentText", "/Canvas/Loading/Percent"}};
    wiring.update(loadingFields);
    loadingFields = wiring;
    if (withAdsController && !loadingFields.contains("adsController"))
      loadingFields["adsController"] = "/Canvas/Ads";
    json children = {
        {{"name", "Bar"}, {"components", {{{"type", "Image"}, {"fields", {{"fillAmount", 0}}}}}}},
        {{"name", "Start"}, {"active", false}, {"components", {{{"type", "Image"}}}}},
        {{"name", "Percent"}, {"components", {{{"type", "Text"}}}}}};
    json pages = {Page("Main", "UI.UIStates.UISimplePage", {{"showInterAdOnHide", false}}),
                  Page("Loading", "UI.UIStates.FakeLoadingScripts.FakeLoadingScreen", loadingFields,
                       children),
                  Page("C", "UI.UIStates.UISimplePage")};
    LoadPages(pages, {}, json::array(),
              {{"adsController", "/Canvas/Ads"},
               {"pageStack", {"/Canvas/Main", "/Canvas/Loading", "/Canvas/C"}}});
    shownAt = platform::Time::UnscaledTime();
  }
  bool StartShown() const { return Find("Loading/Start")->ActiveSelf(); }
  // Runs frames until the start button is on; the seconds since the scene's first frame.
  double SecondsUntilStart(int maxFrames = 60 * 20) {
    for (int i = 0; i < maxFrames && !StartShown(); ++i) {
      Frames(1);
      RecordPercent();
    }
    return platform::Time::UnscaledTime() - shownAt;
  }
  void RecordPercent() {
    const std::string& text = Find("Loading/Percent")->GetComponent<platform::Text>()->GetText();
    if (text.empty()) return;  // before the page's first frame
    if (percents.empty() || percents.back() != text) percents.push_back(text);
  }
  // The button appears after `steps` waits, each of which ends at the first frame after its
  // second(s) have passed.
  void ExpectStartAfter(double seconds, int steps) {
    double at = SecondsUntilStart();
    EXPECT_GE(at, seconds - 1e-6);
    EXPECT_LE(at, seconds + steps / 60.0 + 1e-6);
  }
  float Fill() const { return Find("Loading/Bar")->GetComponent<platform::Image>()->FillAmount(); }

  double shownAt = 0;
  std::vector<std::string> percents;
};

TEST_F(LoadingScreenTest, WithoutAppOpenAdTheStartButtonAppearsAtTheTimeout) {
  Load();
  EXPECT_TRUE(Find("Loading")->ActiveInHierarchy());
  EXPECT_TRUE(fake->IsStartRequested(AdNetwork::Applovin));  // the show started the networks
  RecordPercent();
  ExpectStartAfter(7.0, 7);
  Frames(70);  // the last bar tween
  RecordPercent();
  EXPECT_FLOAT_EQ(Fill(), 1);
  ASSERT_GE(percents.size(), 3u);
  EXPECT_EQ(percents.front(), "0 %");
  EXPECT_EQ(percents.back(), "100 %");
  for (size_t i = 1; i < percents.size(); ++i)
    EXPECT_LT(std::stoi(percents[i - 1]), std::stoi(percents[i])) << "texts only rise";
}

TEST_F(LoadingScreenTest, StartButtonAppearsAtTheFirstCheckAfterTheAppOpenAdLoaded) {
  Load();
  StartAppLovin();
  Frames(150);  // 2.5 s
  Complete(AdNetwork::Applovin, AdFormat::AppOpen);
  EXPECT_FALSE(StartShown());
  ExpectStartAfter(3.0, 3);
}

TEST_F(LoadingScreenTest, ClosingAsksForTheAppOpenAdAndShowsThePageBelow) {
  Load();
  StartAppLovin();
  Complete(AdNetwork::Applovin, AdFormat::AppOpen);
  SecondsUntilStart();
  Frames(70);
  pagesController->HideLastState();
  EXPECT_EQ(Shows(AdNetwork::Applovin, AdFormat::AppOpen), 1u);
  ASSERT_TRUE(fake->Close(AdNetwork::Applovin, AdFormat::AppOpen));
  Frames(70);
  EXPECT_EQ(Stack(), "Main");
  EXPECT_TRUE(Find("Main")->ActiveInHierarchy());
  EXPECT_FALSE(Find("Loading")->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(Fill(), 1);
}

TEST_F(LoadingScreenTest, OneStepNeverOutlastsTheTimeout) {
  Load({{"cyclesDelay", 30}, {"waitingTimeout", 1}});
  ExpectStartAfter(1.0, 1);
}

TEST_F(LoadingScreenTest, ShortStepsOvershootTheBarAndEndAfterTheFourthStep) {
  Load({{"cyclesDelay", 0.3}, {"waitingTimeout", 1}});
  ExpectStartAfter(1.2, 4);
}

// A step of 0 is a scene error at load, naming the field. The page still opens whenever the
// stack shows it, at start and when the full page above it closes: that pop completes, and the
// wait ends at once with the bar full and the start button on, with no second error.
TEST_F(LoadingScreenTest, ZeroStepIsAnErrorAtLoadAndThePageStillOpensWithItsStartButton) {
  Load({{"cyclesDelay", 0}});
  ASSERT_EQ(unhandled.size(), 1u);
  EXPECT_NE(unhandled[0].find("cyclesDelay"), std::string::npos) << unhandled[0];
  EXPECT_NE(unhandled[0].find("/Canvas/Loading"), std::string::npos) << unhandled[0];
  EXPECT_TRUE(StartShown()) << "at start";
  Frames(70);
  EXPECT_FLOAT_EQ(Fill(), 1);

  Open("C");
  ASSERT_EQ(Stack(), "Main Loading C");
  EXPECT_FALSE(Find("Loading")->ActiveInHierarchy());
  Find("Loading/Start")->SetActive(false);
  pagesController->HideLastState();
  Frames(70);
  EXPECT_EQ(Stack(), "Main Loading");
  EXPECT_EQ(Active({"Main", "Loading", "C"}), "Loading");
  EXPECT_TRUE(StartShown()) << "after the page above closed";
  EXPECT_FLOAT_EQ(Fill(), 1);
  EXPECT_EQ(unhandled.size(), 1u) << unhandled.back();
}

TEST_F(LoadingScreenTest, WithoutPercentTextNothingIsWrittenAndNothingFails) {
  Load({{"percentText", nullptr}});
  ExpectStartAfter(7.0, 7);
  EXPECT_EQ(Find("Loading/Percent")->GetComponent<platform::Text>()->GetText(), "");
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
}

// Without an ad controller the failure is logged, not reported, and the button still appears.
TEST_F(LoadingScreenTest, MissingAdsControllerIsLoggedAndTheWaitStillRuns) {
  Load(json::object(), false);
  ExpectStartAfter(7.0, 7);
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
  auto errors = LogLines("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("adsController"), std::string::npos) << errors[0];
}

}  // namespace
