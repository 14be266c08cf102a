// The dialog pages over a full page, tapped through the event system: the answers and their
// actions, the background, closes that none of the dialog's buttons started, and the message
// box's two buttons.
#include <gtest/gtest.h>

#include "app/language/text_localization.h"
#include "app/ui/states/dialogue_box.h"
#include "app/ui/states/message_box.h"
#include "platform/ui/text.h"
#include "tests/app/states/pages_fixture.h"

namespace {

using pages_test::ButtonObject;
using pages_test::json;
using pages_test::Page;
using UI::UIStates::DialogueBox;

json Rect(float x, float y) {
  return {{"anchorMin", {x, y}}, {"anchorMax", {x, y}}, {"sizeDelta", {300, 150}}};
}

class DialogsTest : public pages_test::PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    StoreConsent();
  }
  // A is the full page below; Dialog and Message have a full-screen background under their
  // buttons and a localized text.
  void Load(json dialogFields = {{"showInterAdOnHide", false}},
            json messageFields = {{"showInterAdOnHide", false}}) {
    json text = {
        {"name", "Text"},
        {"rect", Rect(0.5, 0.8)},
        {"components",
         {{{"type", "Text"}},
          {{"type", "Language.TextLocalization"},
           {"fields",
            {{"OnAwakeLocalizedTexts", {{{"Language", "English"}, {"Item", "Sure?"}}}}}}}}}};
    dialogFields.update({{"text", "/Canvas/Dialog/Text"},
                         {"yesButton", "/Canvas/Dialog/Yes"},
                         {"noButton", "/Canvas/Dialog/No"},
                         {"background", "/Canvas/Dialog/Background"}});
    messageFields.update({{"text", "/Canvas/Message/Text"},
                          {"okButton", "/Canvas/Message/Ok"},
                          {"background", "/Canvas/Message/Background"}});
    json pages = {
        Page("A", "UI.UIStates.UISimplePage", {{"showInterAdOnHide", false}}),
        Page("Dialog", "UI.UIStates.DialogueBox", dialogFields,
             {ButtonObject("Background"), ButtonObject("Yes", json::array(), Rect(0.3, 0.5)),
              ButtonObject("No", json::array(), Rect(0.7, 0.5)), text}),
        Page("Message", "UI.UIStates.MessageBox", messageFields,
             {ButtonObject("Background"), ButtonObject("Ok", json::array(), Rect(0.5, 0.5)), text}),
        Page("C", "UI.UIStates.UISimplePage")};
    // C stands for the consent page, which the stored consent drops at start.
    LoadPages(pages, {}, json::array(),
              {{"adsController", "/Canvas/Ads"}, {"pageStack", {"/Canvas/A", "/Canvas/C"}}});
    dialog = PageOf<DialogueBox>("Dialog");
    Frames(70);
  }
  bool IsOpen(const std::string& page) const {
    for (auto* p : pagesController->pageStack)
      if (p->Object()->Name() == page) return true;
    return false;
  }

  DialogueBox* dialog = nullptr;
  std::vector<std::string> ran;
};

struct Answer {
  const char* tap;
  bool yesAction, noAction;
  const char* ran;  // the actions that ran, in order
};

class DialogAnswers : public DialogsTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(DialogAnswers, CloseRunTheMatchingActionsAndForgetThemAll) {
  const Answer& a = GetParam();
  Load();
  Open("Dialog");
  if (a.yesAction) dialog->OnYesButtonClick.Add([this] { ran.push_back("yes"); });
  if (a.noAction) dialog->OnNoButtonClick.Add([this] { ran.push_back("no"); });
  Tap(std::string("Dialog/") + a.tap);
  Frames(70);
  EXPECT_FALSE(IsOpen("Dialog"));
  EXPECT_FALSE(Find("Dialog")->ActiveInHierarchy());
  EXPECT_TRUE(Find("A")->ActiveInHierarchy());
  std::string out;
  for (auto& r : ran) out += (out.empty() ? "" : " ") + r;
  EXPECT_EQ(out, a.ran);
  // Nothing stays for the next showing.
  ran.clear();
  Open("Dialog");
  Tap("Dialog/Yes");
  Tap("Dialog/No");
  EXPECT_TRUE(ran.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, DialogAnswers,
                         ::testing::Values(Answer{"Yes", true, true, "yes"},
                                           Answer{"No", true, true, "no"},
                                           Answer{"No", true, false, ""},
                                           Answer{"Yes", false, false, ""},
                                           Answer{"Background", true, true, ""}));

// The back key closes the dialog without an answer; what was registered for that showing must
// not run on the next showing's yes.
TEST_F(DialogsTest, BackKeyCloseDropsTheActionsOfThatShowing) {
  Load();
  Open("Dialog");
  dialog->OnYesButtonClick.Add([this] { ran.push_back("first"); });
  Back();
  Frames(70);
  EXPECT_FALSE(IsOpen("Dialog"));
  Open("Dialog");
  dialog->OnYesButtonClick.Add([this] { ran.push_back("second"); });
  Tap("Dialog/Yes");
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST_F(DialogsTest, SameActionAddedTwiceRunsTwiceAfterThePop) {
  Load();
  Open("Dialog");
  auto action = [this] { ran.push_back(IsOpen("Dialog") ? "open" : "closed"); };
  dialog->OnYesButtonClick.Add(action);
  dialog->OnYesButtonClick.Add(action);
  Tap("Dialog/Yes");
  EXPECT_EQ(ran, (std::vector<std::string>{"closed", "closed"}));
}

// With an interstitial loaded the yes actions run at the tap while the close waits for the ad;
// actions added for the next showing meanwhile survive the close.
TEST_F(DialogsTest, YesWhileTheCloseWaitsForTheInterstitial) {
  Load({{"showInterAdOnHide", true}});
  StartAds();
  Complete(ads_test::AdNetwork::Admob, ads_test::AdFormat::Interstitial);
  Open("Dialog");
  dialog->OnYesButtonClick.Add([this] { ran.push_back("first"); });
  Tap("Dialog/Yes");
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(IsOpen("Dialog"));
  dialog->OnYesButtonClick.Add([this] { ran.push_back("next"); });
  ASSERT_TRUE(fake->Close(ads_test::AdNetwork::Admob, ads_test::AdFormat::Interstitial));
  Frames(70);
  EXPECT_FALSE(IsOpen("Dialog"));
  Open("Dialog");  // the cooldown runs: this close completes at once
  Tap("Dialog/Yes");
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "next"}));
}

// Yes starts a close that waits for the interstitial; a page pushed meanwhile drops that close.
// The dialog's later close by the back key is then no button's: the actions a caller added for
// the showing it ends (a reward) must not run on the next showing's yes.
TEST_F(DialogsTest, DroppedCloseOfYesLeavesTheNextBackKeyCloseNoButtons) {
  Load({{"showInterAdOnHide", true}});
  StartAds();
  Complete(ads_test::AdNetwork::Admob, ads_test::AdFormat::Interstitial);
  Open("Dialog");
  dialog->OnYesButtonClick.Add([this] { ran.push_back("first"); });
  Tap("Dialog/Yes");
  ASSERT_TRUE(pagesController->IsPopWaiting(dialog));
  Open("Message");
  ASSERT_TRUE(fake->Close(ads_test::AdNetwork::Admob, ads_test::AdFormat::Interstitial));
  Frames(70);
  ASSERT_FALSE(pagesController->IsPopWaiting(dialog));
  EXPECT_EQ(Stack(), "A Dialog Message") << "the close was dropped";
  Tap("Message/Ok");
  Frames(70);
  ASSERT_EQ(Stack(), "A Dialog");
  dialog->OnYesButtonClick.Add([this] { ran.push_back("stale reward"); });
  Back();  // the cooldown runs: this close completes at once
  Frames(70);
  ASSERT_EQ(Stack(), "A");
  Open("Dialog");
  dialog->OnYesButtonClick.Add([this] { ran.push_back("second"); });
  Tap("Dialog/Yes");
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

// A close refused while the page below still plays an animation: the answer still runs and is
// forgotten, and the dialog stays open.
TEST_F(DialogsTest, RefusedCloseStillRunsTheAnswer) {
  Load();
  Open("Dialog");
  dialog->OnYesButtonClick.Add([this] { ran.push_back("yes"); });
  PageOf("A")->PlayShowAnimation();
  Tap("Dialog/Yes");
  EXPECT_EQ(ran, (std::vector<std::string>{"yes"}));
  EXPECT_TRUE(IsOpen("Dialog"));
  Frames(70);
  Tap("Dialog/Yes");
  Frames(70);
  EXPECT_EQ(ran, (std::vector<std::string>{"yes"}));
  EXPECT_FALSE(IsOpen("Dialog"));
}

TEST_F(DialogsTest, MessageBoxClosesOnOkAndOnTheBackground) {
  for (const char* button : {"Ok", "Background"}) {
    SCOPED_TRACE(button);
    if (!pagesController) Load();
    Open("Message");
    ASSERT_TRUE(IsOpen("Message"));
    Tap(std::string("Message/") + button);
    Frames(70);
    EXPECT_FALSE(IsOpen("Message"));
    EXPECT_FALSE(Find("Message")->ActiveInHierarchy());
  }
}

TEST_F(DialogsTest, BackKeyClosesADialogOnlyWhenItAllowsIt) {
  Load({{"showInterAdOnHide", false}, {"hideByEscape", false}});
  Open("Dialog");
  Back();
  Frames(70);
  EXPECT_TRUE(IsOpen("Dialog"));
  Tap("Dialog/No");
  Frames(70);
  Open("Message");
  Back();
  Frames(70);
  EXPECT_FALSE(IsOpen("Message"));
}

TEST_F(DialogsTest, TextIsTheLocalizedTextOfTheScene) {
  Load();
  dialog->Text().SetLocales({{Language::LanguageId::English, "Watch an ad?"}});
  dialog->Text().SetTextToActualLanguage();
  EXPECT_EQ(Find("Dialog/Text")->GetComponent<platform::Text>()->GetText(), "Watch an ad?");
}

}  // namespace
