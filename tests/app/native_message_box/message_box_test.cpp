// Localized native messages and the Java message box behind them.
#include <gtest/gtest.h>

#include "app/language/now_language.h"
#include "app/ui/native_message_box/message_box.h"
#include "app/ui/native_message_box/native_message_box_wrapper.h"
#include "platform/core/errors.h"
#include "platform/device/device.h"
#include "platform/device/java_bridge.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using Language::LanguageId;
using Language::LocalizedString;
using UI::NativeMessageBox::MessageBox;

class MessageBoxTest : public tessary_test::AppFixture {};

TEST_F(MessageBoxTest, ShowsCurrentLanguageElseEnglishElseFailsShowingNothing) {
  struct Case {
    LanguageId current;
    std::vector<LocalizedString> texts;
    const char* shown;  // nullptr: Show fails
  };
  const std::vector<Case> cases = {
      {LanguageId::Russian,
       {{LanguageId::English, "Hello"}, {LanguageId::Russian, "Привет"}},
       "Привет"},
      {LanguageId::German,
       {{LanguageId::English, "Hello"}, {LanguageId::Russian, "Привет"}},
       "Hello"},
      {LanguageId::Spanish, {{LanguageId::Russian, "Привет"}}, nullptr},
  };
  for (const auto& c : cases) {
    Language::NowLanguage::Instance().SetLanguage(c.current);
    // Clears what the language change itself recorded, so the checks below see only the events of
    // this box.
    events.clear();
    MessageBox box(c.texts);
    if (c.shown) {
      box.Show();
      EXPECT_EQ(Texts("native_message", "text"), std::vector<std::string>{c.shown});
      EXPECT_EQ(Texts("log", "text"), std::vector<std::string>{c.shown});
    } else {
      // The text is looked up before anything is sent: with Spanish current and only a Russian
      // text, neither a native message nor a log line may appear.
      EXPECT_THROW(box.Show(), platform::KeyNotFoundError);
      EXPECT_TRUE(Events("native_message").empty());
      EXPECT_TRUE(Events("log").empty());
    }
  }
}

TEST_F(MessageBoxTest, DuplicateLanguageFailsConstruction) {
  // Duplicates are refused by the constructor, so a box that exists has at most one text per
  // language and Show need not check.
  EXPECT_THROW(MessageBox({{LanguageId::English, "a"}, {LanguageId::English, "b"}}),
               platform::DuplicateKeyError);
}

TEST_F(MessageBoxTest, JavaObjectIsBuiltOnceAndMessagesArriveInOrderEachLogged) {
  MessageBox first({{LanguageId::English, "one"}});
  MessageBox second({{LanguageId::English, "two"}});
  Language::NowLanguage::Instance();  // its first use stores the language; not under test here
  // The counter is a running total, so the tests compare it with its value before the first Show
  // and not with a fixed number.
  int releasedBefore = platform::DesktopJavaClasses::ReleasedHandles();
  events.clear();
  first.Show();
  second.Show();
  EXPECT_EQ(platform::DesktopJavaClasses::Constructions("com.velthorn.tessary.MessageBox"), 1);
  EXPECT_EQ(platform::DesktopJavaClasses::ReleasedHandles(), releasedBefore + 1)
      << "the player class handle is released after the first use";
  std::vector<std::string> order;
  // An event without a text is listed with an empty one, so any extra event between the four
  // expected ones would also fail the comparison.
  for (auto& e : events) order.push_back(e["event"].get<std::string>() + ":" + e.value("text", ""));
  EXPECT_EQ(order, (std::vector<std::string>{"native_message:one", "log:one", "native_message:two",
                                             "log:two"}));
}

TEST_F(MessageBoxTest, AFailedFirstUseLeavesTheWrapperUnusable) {
  // With the class gone, building the box still works; the failure comes from the wrapper's first
  // use inside Show.
  platform::DesktopJavaClasses::Unregister("com.velthorn.tessary.MessageBox");
  int releasedBefore = platform::DesktopJavaClasses::ReleasedHandles();
  MessageBox box({{LanguageId::English, "text"}});
  EXPECT_THROW(box.Show(), platform::TypeInitializationError);
  EXPECT_EQ(platform::DesktopJavaClasses::ReleasedHandles(), releasedBefore + 1)
      << "the class handle is released on failure too";
  platform::Device::InstallDesktopClasses(nullptr);  // the class is back, the wrapper stays broken
  EXPECT_THROW(box.Show(), platform::TypeInitializationError);
  EXPECT_TRUE(Events("native_message").empty());
}

TEST_F(MessageBoxTest, AFirstUseFailingWithoutAMessageStillLeavesTheWrapperUnusable) {
  // The class exists here, but its constructor throws with an empty message. A wrapper that
  // recognised an earlier failure by a non-empty message would miss this one and work on the
  // second Show.
  platform::DesktopJavaClasses::Register(
      "com.velthorn.tessary.MessageBox",
      {[](const std::vector<platform::JavaValue>&) -> std::shared_ptr<platform::JavaObject> {
         throw std::runtime_error("");
       },
       {}});
  MessageBox box({{LanguageId::English, "text"}});
  EXPECT_THROW(box.Show(), platform::TypeInitializationError);
  // The working class is put back before the second Show, so an error there can only come from the
  // remembered failure.
  platform::Device::InstallDesktopClasses(nullptr);
  EXPECT_THROW(box.Show(), platform::TypeInitializationError);
  EXPECT_TRUE(Events("native_message").empty());
}

}  // namespace
