// Rate-us, links and the analytics start-up on the desktop stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/analytics_initializer.h"
#include "app/services/in_app_review.h"
#include "app/services/link_in_text.h"
#include "app/services/link_opener.h"
#include "app/services/register_service_types.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/device/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "tests/fixtures/app_fixture.h"

namespace {

// Drives the rating flow, link opening, links inside text and analytics start-up against a
// simulated device, and judges them by the events they leave. Use chooses how the device answers
// and comes before the component is made; tests clear the events just before the step they
// examine. The review takes time, so frames must run before its outcome is read. Whether a rating
// was already offered is kept in the UserRatedUs preference, which survives Relaunch, and this
// address is where the rating flow falls back to.
const std::string kStorePage = "https://store.invalid/store/apps/details?id=com.velthorn.tessary";

class StoreAndLinksTest : public tessary_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Services::RegisterServiceTypes(platform::TypeRegistry::Instance());
  }
  void Use(const std::string& review, const std::string& analytics = "available") {
    // Starts from the current settings, so those not named here stay as they are.
    auto settings = platform::Device::GetSettings();
    settings.openUrlWith = "";
    settings.review = review;
    settings.reviewLatency = 0.05;
    settings.analytics = analytics;
    platform::Device::Configure(settings);
  }
  template <class T>
  T* Make() {
    auto& scene = runtime->GetScene();
    // The object carries nothing but the new component, which the test of a link component without
    // a text depends on.
    return scene.AddComponent<T>(scene.CreateObject("Object"));
  }
  // Frame time enough for both review operations of the stand-in to end.
  void Settle() { Frames(20); }
};

TEST_F(StoreAndLinksTest, RateUsReviewsOnceThenOpensTheStorePage) {
  struct Case {
    const char* review;
    std::vector<std::string> reviewSteps;  // what, success
    std::vector<std::string> opened;
  };
  // A failed request ends the flow before any launch. A failure at either step opens the store
  // page instead, while a successful review opens nothing.
  const Case cases[] = {
      {"ok", {"request:1", "launch:1"}, {}},
      {"fail-request", {"request:0"}, {kStorePage}},
      {"fail-launch", {"request:1", "launch:0"}, {kStorePage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.review);
    Relaunch();
    // Preferences outlive the relaunch, so without this the second and third cases would count as
    // already offered.
    prefs->DeleteKey("UserRatedUs");
    Use(c.review);
    events.clear();
    auto* review = Make<InAppReview>();
    EXPECT_EQ(review->AppBundleUrl(), kStorePage);
    review->RateUs();
    // Read before any frame has run: the preference is written at the tap itself, not when the
    // review ends. A review that fails therefore still uses up the one offer.
    ASSERT_EQ(Events("prefs_set").size(), 1u);
    EXPECT_EQ(Events("prefs_set")[0]["key"], "UserRatedUs");
    EXPECT_EQ(Events("prefs_set")[0]["value"], 1);
    Settle();
    std::vector<std::string> steps;
    for (auto& e : Events("review"))
      steps.push_back(e["what"].get<std::string>() + ":" + (e["success"].get<bool>() ? "1" : "0"));
    EXPECT_EQ(steps, c.reviewSteps);
    EXPECT_EQ(Texts("open_url", "url"), c.opened);

    // Every later call, also after a restart with the same data folder: the store page at once.
    Relaunch();
    // The device is set up again for the new run. The preference is left alone this time, which is
    // what sends the next call straight to the store.
    Use(c.review);
    events.clear();
    Make<InAppReview>()->RateUs();
    Settle();
    EXPECT_TRUE(Events("review").empty());
    EXPECT_TRUE(Events("prefs_set").empty());
    EXPECT_EQ(Texts("open_url", "url"), std::vector<std::string>{kStorePage});
  }
}

TEST_F(StoreAndLinksTest, AStoredZeroCountsAsOfferedAndASecondTapDuringTheReviewOpensTheStore) {
  Use("ok");
  // It is the presence of the key that counts, not its value.
  prefs->SetInt("UserRatedUs", 0);
  events.clear();
  Make<InAppReview>()->RateUs();
  EXPECT_EQ(Texts("open_url", "url"), std::vector<std::string>{kStorePage});
  EXPECT_TRUE(Events("review").empty());

  prefs->DeleteKey("UserRatedUs");
  events.clear();
  auto* review = Make<InAppReview>();
  // The first tap stores the preference at once, so the second finds it and opens the store page
  // while the review is still pending. The first flow is not cut short: its request and launch
  // give the two review events, and only one page is opened.
  review->RateUs();
  review->RateUs();  // the flow is still waiting for its request
  Settle();
  EXPECT_EQ(Texts("open_url", "url"), std::vector<std::string>{kStorePage});
  EXPECT_EQ(Events("review").size(), 2u);
}

TEST_F(StoreAndLinksTest, LinkOpenerOpensTheLinkUnchanged) {
  Use("ok");
  // The query and fragment characters would show up any escaping or trimming on the way.
  const std::string link = "https://a.invalid/path?x=1&y=2#frag";
  Make<LinkOpener>()->OpenLink(link);
  EXPECT_EQ(Texts("open_url", "url"), std::vector<std::string>{link});
}

TEST_F(StoreAndLinksTest, ATapOpensExactlyTheLinkUnderItAndPlainTextOpensNothing) {
  Use("ok");
  auto& scene = runtime->GetScene();
  auto* canvas = scene.CreateObject("Canvas");
  scene.AddComponent<platform::Canvas>(canvas);
  auto* object = scene.CreateObject("Text", canvas);
  object->SetSizeDelta({800, 400});
  auto* text = scene.AddComponent<platform::Text>(object);
  text->SetText(
      "Read <link=\"https://a.invalid/terms\">the terms</link> plain words "
      "<link=\"https://b.invalid/privacy?x=1\">privacy</link> and <link=\"\">nothing</link>");
  auto* links = scene.AddComponent<LinkInText>(object);
  // The link with the empty id is counted too. An assertion, because the cases below index the
  // links up to 2.
  ASSERT_EQ(text->LinkCount(), 3);

  // Turns the middle of a link's first box into screen pixels: the box is relative to the text
  // block, so the block's origin is added, the sum is scaled by the canvas factor and then offset
  // by the object's corner. A link wrapped over lines has further boxes, which are not used here.
  auto centre = [&](int index) {
    const platform::TextLayout& layout = text->Layout();
    platform::Rect world = platform::RectTransforms::WorldRect(*object);
    float scale = platform::RectTransforms::ScaleFactor(*object);
    platform::Vector2 origin = text->BlockOrigin(layout, platform::RectTransforms::Size(*object));
    platform::Vector2 c = layout.links.at(static_cast<size_t>(index)).boxes.at(0).Center();
    return platform::Vector2{world.x + (origin.x + c.x) * scale,
                             world.y + (origin.y + c.y) * scale};
  };
  struct Case {
    platform::Vector2 at;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {platform::RectTransforms::WorldRect(*object).Min(), {}},  // outside every link
      {centre(0), {"https://a.invalid/terms"}},
      {centre(1), {"https://b.invalid/privacy?x=1"}},
      {centre(2), {}},  // an empty id names nothing
  };
  for (const Case& c : cases) {
    events.clear();
    platform::PointerEventData click;
    click.position = c.at;
    // The handler is called directly, without the event system's hit test, so a point that touches
    // no link still reaches it.
    links->OnPointerClick(click);
    EXPECT_EQ(Texts("open_url", "url"), c.opened);
    EXPECT_TRUE(Events("log").empty());
  }
}

TEST_F(StoreAndLinksTest, LinkInTextWithoutATextSaysSoOnceAndIgnoresTaps) {
  Use("ok");
  auto* links = Make<LinkInText>();
  // No frame has run yet: the error comes as soon as the component is added.
  EXPECT_EQ(Texts("log", "level"), std::vector<std::string>{"error"});
  platform::PointerEventData click;
  links->OnPointerClick(click);
  EXPECT_TRUE(Events("open_url").empty());
  // Still the one line from creation; the tap added none.
  EXPECT_EQ(Events("log").size(), 1u);
}

TEST_F(StoreAndLinksTest, AnalyticsStartsWhenAvailableAndIsReportedOnceWhenNot) {
  // All three rounds share one runtime and each adds another initializer, so the events are
  // cleared to leave only the newest one's.
  for (const char* reason : {"available", "UnavailableMissing", "UnavailableUpdaterequired"}) {
    SCOPED_TRACE(reason);
    const bool available = std::string(reason) == "available";
    Use("ok", reason);
    events.clear();
    Make<AnalyticsInitializer>();
    Frames(3);
    std::vector<std::string> collection;
    // dump() gives the JSON boolean as text, so collection switched off would appear as "false"
    // and fail the comparison.
    for (auto& e : Events("analytics"))
      if (e["what"] == "collection") collection.push_back(e["enabled"].dump());
    EXPECT_EQ(collection,
              available ? std::vector<std::string>{"true"} : std::vector<std::string>{});
    auto reports = Events("crash_report");
    // An assertion, since reports[0] is read below when analytics is unavailable.
    ASSERT_EQ(reports.size(), available ? 0u : 1u);
    if (!available) {
      // The report carries the bare reason, while the log line puts "Exception: " in front of it.
      EXPECT_EQ(reports[0]["condition"], reason);
      EXPECT_EQ(Texts("log", "text"),
                std::vector<std::string>{std::string("Exception: ") + reason});
    } else {
      EXPECT_TRUE(Events("log").empty());
    }
  }
}

}  // namespace
