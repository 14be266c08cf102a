// The device's message box on the desktop: a dialog over the running app, closed by OK or back.
#include "platform/ui/message_dialog.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/device/device.h"
#include "platform/device/java_bridge.h"
#include "platform/input/input.h"
#include "platform/input/input_queue.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "tests/fixtures/app_fixture.h"

namespace platform {
namespace {

// Takes a message through the whole path, from the Java call an app would make to the tap or back
// key that closes it. The fixture puts a nearly full-screen button behind the dialog, routes the
// device's messages to that dialog, and counts clicks, updates and back presses as the app would
// see them. Tests queue input, run a frame, then compare those counters with the dialog's state,
// so input that got past the dialog shows up as a count.
class MessageDialogTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    auto& scene = runtime->GetScene();
    auto* canvas = scene.CreateObject("Canvas");
    scene.AddComponent<Canvas>(canvas);
    button = scene.CreateObject("Button", canvas);
    button->SetSizeDelta({1000, 1800});  // nearly the whole screen, under the dialog's OK too
    scene.AddComponent<Image>(button);
    listening.push_back(
        scene.AddComponent<Button>(button)->onClick.AddListener([this] { ++clicks; }));
    dialog = std::make_unique<MessageDialog>(*runtime);
    // The lambda looks up `dialog` at each call, so the dialog has to exist before a message is
    // shown.
    Device::SetMessagePresenter([this](const std::string& text) { dialog->Show(text); });
    runtime->AddStepHook(Runtime::Step::Update, [this] {
      ++updates;
      backs += Input::BackPressed() ? 1 : 0;
    });
    Frames(1);
  }
  void TearDown() override {
    // The presenter goes first because it reaches through `dialog`, and the dialog goes before the
    // base tear-down because it was built on the fixture's runtime.
    Device::SetMessagePresenter(nullptr);
    dialog.reset();
    AppFixture::TearDown();
  }

  // As the app shows a message: through its Java class on the current activity.
  void ShowNative(const std::string& text) {
    JavaClass player(kPlayerClassName);
    auto box = NewJavaObject("com.velthorn.tessary.MessageBox",
                             {player.GetStaticObjectField("currentActivity")});
    player.Dispose();
    box->CallVoid("Show", {text});
  }
  void Tap(const ScreenObject* o) {
    // The tap lands on the object's centre, whatever lies over it there. Press and release are
    // both queued before the one frame runs.
    Vector2 at = RectTransforms::WorldRect(*o).Center();
    InputQueue::PointerDown(at);
    InputQueue::PointerUp(at);
    Frames(1);
  }
  ScreenObject* Part(const char* path) const { return dialog->RootObject()->Find(path); }

  std::unique_ptr<MessageDialog> dialog;
  ScreenObject* button = nullptr;
  int clicks = 0, updates = 0, backs = 0;
};

TEST_F(MessageDialogTest, AMessageIsADialogOverTheRunningAppUntilOk) {
  ShowNative("No connection. Check it and try again.");
  ASSERT_EQ(Texts("native_message", "text"),
            std::vector<std::string>{"No connection. Check it and try again."});
  ASSERT_NE(dialog->RootObject(), nullptr);
  ScreenObject* root = runtime->GetScene().Root();
  EXPECT_EQ(root->Child(root->ChildCount() - 1), dialog->RootObject()) << "drawn over the app";
  EXPECT_TRUE(Part("Scrim/Panel/Ok")->ActiveInHierarchy());
  EXPECT_EQ(Part("Scrim/Panel/Message")->GetComponent<Text>()->GetText(),
            "No connection. Check it and try again.");
  EXPECT_EQ(Part("Scrim/Panel/Ok/Label")->GetComponent<Text>()->GetText(), "OK");

  // Set-up has already run a frame, so the test counts from here rather than from zero.
  int before = updates;
  Frames(3);
  EXPECT_EQ(updates - before, 3) << "the app runs on behind the dialog";
  // The same tap counts once OK has closed the dialog, so the zero here is the dialog's doing and
  // not a missed aim.
  Tap(button);
  EXPECT_EQ(clicks, 0) << "the dialog takes the taps";

  Tap(Part("Scrim/Panel/Ok"));
  EXPECT_FALSE(dialog->IsShowing());
  // Closing leaves the root object in place but inactive, so it can still be asked for.
  EXPECT_FALSE(dialog->RootObject()->ActiveInHierarchy());
  Tap(button);
  EXPECT_EQ(clicks, 1) << "with the dialog closed the app has the taps again";
}

TEST_F(MessageDialogTest, MessagesWaitInOrderAndTheBackKeyClosesOneWithoutReachingTheApp) {
  ShowNative("first");
  ShowNative("second");
  EXPECT_EQ(dialog->Showing(), "first");
  InputQueue::BackKey();
  Frames(1);
  EXPECT_EQ(backs, 0) << "the dialog took the back key";
  EXPECT_EQ(dialog->Showing(), "second");
  Tap(Part("Scrim/Panel/Ok"));
  EXPECT_FALSE(dialog->IsShowing());
  InputQueue::BackKey();
  Frames(1);
  EXPECT_EQ(backs, 1) << "with no dialog up the back key reaches the app";
}

TEST_F(MessageDialogTest, TheDialogIsSizedInDensityIndependentUnitsAndFitsItsText) {
  for (float density : {Screen::kDefaultDensity, 1.0f}) {
    Screen::SetDensity(density);
    ShowNative("A short line");
    // Read while the short message is up, because the long one reuses the same panel.
    float shortHeight = RectTransforms::WorldRect(*Part("Scrim/Panel")).height;
    Tap(Part("Scrim/Panel/Ok"));
    ShowNative(
        "A message of many words, long enough to wrap over several lines of the "
        "dialog's text, as a failed download tells the user what to do next.");
    Rect panel = RectTransforms::WorldRect(*Part("Scrim/Panel"));
    EXPECT_FLOAT_EQ(panel.width, 280 * density) << density;
    EXPECT_GT(panel.height, shortHeight) << "a longer text makes a taller dialog";
    EXPECT_NEAR(panel.Center().x, Screen::Width() / 2.0f, 1) << "centred";
    Rect text = RectTransforms::WorldRect(*Part("Scrim/Panel/Message"));
    Rect ok = RectTransforms::WorldRect(*Part("Scrim/Panel/Ok"));
    // Rects have y at their bottom edge and grow upwards, so the button's top is y + height.
    EXPECT_GE(text.y, ok.y + ok.height) << "the text stands above the button";
    EXPECT_LE(text.y + text.height, panel.y + panel.height);
    // Closed so that the next pass's message shows at once instead of waiting behind this one.
    Tap(Part("Scrim/Panel/Ok"));
  }
}

}  // namespace
}  // namespace platform
