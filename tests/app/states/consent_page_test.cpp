// The consent page and its toggles: what applying them stores and what the AppLovin start is
// then told, the view each showing opens in, and the unknown mediator.
#include <gtest/gtest.h>

#include "app/ads/ui/ads_toggle.h"
#include "app/ui/states/consent_page.h"
#include "tests/app/states/pages_fixture.h"

namespace {

using ads_test::AdNetwork;
using pages_test::json;
using pages_test::Page;
using UI::UIStates::ConsentPage;

// Drives the consent page with real toggles and checks what is saved in the preferences and what
// the AppLovin start request then carries. Load builds the two views and one ad toggle per given
// value, with the consent page on top of the stack. The table cases apply the toggles and then
// start the ads, in that order, since the request is compared with the stored answer. The other
// tests cover the view after a reopening and an error in the middle of applying.
class ConsentPageTest : public pages_test::PagesFixture {
 protected:
  // Main below, Consent on top with a text view and a toggles view (off in the scene, so its
  // toggles have not woken before the page shows them).
  void Load(const std::vector<bool>& toggles) {
    json toggleObjects = json::array();
    json togglePaths = json::array();
    for (size_t i = 0; i < toggles.size(); ++i) {
      std::string name = "Toggle" + std::to_string(i);
      // Reading from a vector<bool> gives a proxy object, so the value is cast to a plain bool
      // before it goes into the JSON.
      toggleObjects.push_back(
          {{"name", name},
           {"components",
            {{{"type", "Image"}},
             {{"type", "Toggle"}, {"fields", {{"isOn", bool(toggles[i])}}}},
             {{"type", "AD.UI.AdsToggle"},
              {"fields", {{"mediator", "AppLovin"}, {"adSettings", "/Canvas/Ads"}}}}}}});
      // Keeps the order of the values, which is the order of applying: with two toggles for one
      // mediator the later one decides.
      togglePaths.push_back("/Canvas/Consent/TogglesView/" + name);
    }
    json children = {{{"name", "TextView"}},
                     {{"name", "TogglesView"}, {"active", false}, {"children", toggleObjects}}};
    json fields = {{"showInterAdOnHide", false},
                   {"hideByEscape", false},
                   {"toggleOnPage", togglePaths},
                   {"activateOnShowConsentText", {"/Canvas/Consent/TextView"}},
                   {"activateOnShowToggles", {"/Canvas/Consent/TogglesView"}}};
    json pages = {Page("Main", "UI.UIStates.UISimplePage", {{"showInterAdOnHide", false}}),
                  Page("Consent", "UI.UIStates.ConsentPage", fields, children)};
    // No consent is stored beforehand in these tests, so the consent page stays on top when the
    // controller starts.
    LoadPages(
        pages, {}, json::array(),
        {{"adsController", "/Canvas/Ads"}, {"pageStack", {"/Canvas/Main", "/Canvas/Consent"}}});
    consent = PageOf<ConsentPage>("Consent");
    Frames(70);
  }
  // Joins the names of the views that are on. Both on gives "texttoggles" and neither gives an
  // empty string, so one comparison also proves that the other view is off.
  std::string View() const {
    return std::string(Find("Consent/TextView")->ActiveSelf() ? "text" : "") +
           (Find("Consent/TogglesView")->ActiveSelf() ? "toggles" : "");
  }

  ConsentPage* consent = nullptr;
};

struct Apply {
  const char* name;
  std::vector<bool> toggles;
  bool openTogglesFirst;
  const char* stored;  // "IsApplovinConsent" after applying; "" for absent
  bool sdkConsent;     // what the AppLovin start is told afterwards
};

class ConsentApply : public ConsentPageTest, public ::testing::WithParamInterface<Apply> {};

TEST_P(ConsentApply, StoresTheToggleAndTellsAppLovinAtItsStart) {
  const Apply& a = GetParam();
  Load(a.toggles);
  EXPECT_EQ(Stack(), "Main Consent");
  EXPECT_EQ(View(), "text");
  // Without this step the toggles are applied while their view has not been shown yet, and the
  // result must be the same.
  if (a.openTogglesFirst) consent->ShowToggles();
  consent->ApplyAllTogglesState();
  // The key is checked first, so "" here stands for an answer that was not stored, as in the case
  // without toggles.
  EXPECT_EQ(prefs->HasKey("IsApplovinConsent") ? prefs->GetString("IsApplovinConsent") : "",
            a.stored);
  // With nothing stored the page is still needed; a stored "0" counts as an answer just like "1".
  EXPECT_EQ(controller->NeedShowConsentPage(), std::string(a.stored).empty());
  controller->StartLoadingAds();
  auto start = fake->StartRequest(AdNetwork::Applovin);
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->hasUserConsent, a.sdkConsent);
  EXPECT_TRUE(unhandled.empty()) << unhandled.front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsentApply,
    ::testing::Values(Apply{"on", {true}, true, "1", true}, Apply{"off", {false}, true, "0", false},
                      Apply{"on_never_shown", {true}, false, "1", true},
                      Apply{"last_of_two_wins", {true, false}, false, "0", false},
                      Apply{"no_toggles", {}, false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentPageTest, EveryShowingOpensInTheTextView) {
  Load({true});
  consent->ShowToggles();
  EXPECT_EQ(View(), "toggles");
  pagesController->HideLastState();
  Frames(70);
  EXPECT_EQ(Stack(), "Main");
  // Shown again after the toggles view was left open, so the page itself has to switch back to the
  // text.
  consent->Show();
  EXPECT_EQ(View(), "text");
}

// The back key on the toggles view returns to the text view; on the text view it does nothing,
// and neither takes the page off the stack.
TEST_F(ConsentPageTest, TheBackKeyReturnsFromTheTogglesToTheTextAndNoFurther) {
  Load({false});
  consent->ShowToggles();
  Back();
  EXPECT_EQ(View(), "text");
  EXPECT_EQ(Stack(), "Main Consent");
  Back();
  Frames(70);
  EXPECT_EQ(View(), "text");
  EXPECT_EQ(Stack(), "Main Consent");
  // Once the page has gone, its toggles view no longer takes the key from the page below.
  consent->ShowToggles();
  pagesController->HideLastState();
  Frames(70);
  ASSERT_EQ(Stack(), "Main");
  Back();
  EXPECT_TRUE(Find("Consent/TogglesView")->ActiveSelf()) << "the hidden page did not act";
  EXPECT_FALSE(prefs->HasKey("IsApplovinConsent"));
}

TEST_F(ConsentPageTest, UnknownMediatorStopsTheTogglesAfterIt) {
  Load({true, true});
  // Changed after loading on the first toggle only. The second stays valid and would store its
  // value if applying went on past the error.
  consent->toggleOnPage[0]->mediator = static_cast<AD::AdsMediator>(1);
  try {
    consent->ApplyAllTogglesState();
    FAIL() << "no error";
  } catch (const platform::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "Неизвестный медиатор рекламы");
  }
  // A missing key shows that the error stopped the loop before the second toggle was reached.
  EXPECT_FALSE(prefs->HasKey("IsApplovinConsent"));
}

}  // namespace
