// The simulated network's settings file and its native creatives, including the shipped ones.
#include "platform/ads/simulated/simulated_ads_settings.h"

#include <gtest/gtest.h>

#include "platform/ads/simulated/native_creatives.h"
#include "platform/core/errors.h"
#include "platform/core/scene_error.h"
#include "platform/pictures/image_file.h"
#include "tests/fixtures/app_fixture.h"

namespace platform::ads {
namespace {

// Checks how the simulated network's JSON settings and native creatives are read, and how bad
// input is reported. Settings come from text or from a file, with values falling from format to
// network to built-in default; the content folder they name is then what NativeCreatives::Load
// reads. Bad documents must throw an error that points at the exact place in the JSON, while files
// that can't be read give an IOError. Two table-driven tests hold the bad cases, so a new rule in
// a parser usually means a new row here.
TEST(SimulatedAdsSettingsTest, NetworkValuesApplyToEachFormatUnlessItSetsItsOwn) {
  auto s = SimulatedAdsSettings::FromText(R"({ "seed": 9, "rewardSeconds": 2.5,
                       "admob": { "latency": 0.2, "fill": 0.5, "rewarded": { "fill": 0 } },
                       "applovin": { "bannerRefresh": 0, "app-open": { "latency": 3 } } })",
                                          "test", "");
  EXPECT_EQ(s.seed, 9u);
  EXPECT_EQ(s.rewardSeconds, 2.5);
  struct Expect {
    AdNetwork network;
    AdFormat format;
    double latency, fill;
  };
  // AdMob rewarded sets only its fill, so it gets 0 for that and keeps the network's latency of
  // 0.2. AppLovin app-open sets only its latency of 3 and gets the default fill of 1. The AppLovin
  // banner sets neither and has the defaults 1 and 1.
  const Expect expected[] = {
      {AdNetwork::Admob, AdFormat::Interstitial, 0.2, 0.5},
      {AdNetwork::Admob, AdFormat::Rewarded, 0.2, 0},
      {AdNetwork::Admob, AdFormat::Native, 0.2, 0.5},
      {AdNetwork::Applovin, AdFormat::AppOpen, 3, 1},
      {AdNetwork::Applovin, AdFormat::Banner, 1, 1},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(AdNetworkName(e.network)) + " " + AdFormatName(e.format));
    EXPECT_EQ(s.Of(e.network, e.format).latency, e.latency);
    EXPECT_EQ(s.Of(e.network, e.format).fillRate, e.fill);
  }
  EXPECT_EQ(s.admob.bannerRefresh, 60) << "the default stays";
  EXPECT_EQ(s.applovin.bannerRefresh, 0);
}

// Each error has the form "file: at pointer: expected something", where the pointer is the JSON
// path down to the bad value. An unknown or unsupported field counts as an error too, so a
// misspelt "rewardSecs" is not silently ignored.
TEST(SimulatedAdsSettingsTest, ABadValueNamesTheFileThePointerAndWhatWasExpected) {
  struct Case {
    const char* document;
    const char* message;
  };
  // Text that isn't JSON has no inner place to point at, so it is reported at the root like a
  // document of the wrong type.
  const Case cases[] = {
      {R"([])", "f.json: at /: expected an object"},
      {R"({"admob": {"interstitial": {"fill": 1.5}}})",
       "f.json: at /admob/interstitial/fill: expected a number from 0 to 1"},
      {R"({"applovin": {"latency": -1}})",
       "f.json: at /applovin/latency: expected a number of seconds from 0 to 86400"},
      {R"({"applovin": {"native": {}}})", "f.json: at /applovin/native: expected a field of "},
      {R"({"seed": -1})", "f.json: at /seed: expected an integer from 0 to 4294967295"},
      {R"({"seed": 1.5})", "f.json: at /seed: expected an integer"},
      {R"({"content": 3})", "f.json: at /content: expected a string"},
      {R"({"rewardSecs": 5})", "f.json: at /rewardSecs: expected a field of "},
      {R"({"admob": {"banner": []}})", "f.json: at /admob/banner: expected an object"},
      {R"({"seed": 2,})", "f.json: at /: expected valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    try {
      SimulatedAdsSettings::FromText(c.document, "f.json", "");
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      // rfind from position 0 tests for a prefix. The rows ending in "expected a field of " rely
      // on this, as the list of allowed fields that follows is left open.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(SimulatedAdsSettingsTest, AFileIsReadWithItsContentFolderRelativeToIt) {
  tessary_test::TempDir dir;
  tessary_test::WriteFile(dir.File("ads.json"), R"({"content": "creatives"})");
  auto s = SimulatedAdsSettings::FromFile(dir.File("ads.json"));
  // The folder is resolved against the settings file, not the working directory. It does not exist
  // here, so reading the settings must not require it.
  EXPECT_EQ(s.contentDir, dir.File("creatives"));

  tessary_test::WriteFile(dir.File("broken.json"), "{ nope");
  // Unreadable content and an unreadable file are told apart: broken JSON is a SceneError, a
  // missing file an IOError.
  EXPECT_THROW(SimulatedAdsSettings::FromFile(dir.File("broken.json")), SceneError);
  EXPECT_THROW(SimulatedAdsSettings::FromFile(dir.File("missing.json")), IOError);
}

TEST(NativeCreativesTest, TheShippedSettingsAndCreativesLoad) {
  auto s = SimulatedAdsSettings::FromFile(TESSARY_SOURCE_DIR "/content/ads/settings.json");
  auto creatives = NativeCreatives::Load(s.contentDir);
  ASSERT_EQ(creatives.Count(), 3u);
  for (const auto& c : creatives.All()) {
    EXPECT_FALSE(c.headline.empty());
    ASSERT_TRUE(c.icon);
    EXPECT_GT(c.icon->width, 0);
    ASSERT_TRUE(c.adChoicesLogo);
  }
  // One creative lacks parts, as real ads may.
  const auto& partial = creatives.All()[2];
  EXPECT_TRUE(partial.body.empty());
  EXPECT_TRUE(partial.advertiser.empty());
  EXPECT_TRUE(partial.images.empty());
  // Handed out in turn, round the list.
  std::vector<std::string> order;
  // With three creatives the fourth call comes round to the first again, so the front and back of
  // the list are equal.
  for (int i = 0; i < 4; ++i) order.push_back(creatives.Next().headline);
  EXPECT_EQ(order.front(), order.back());
  EXPECT_NE(order[0], order[1]);
}

TEST(NativeCreativesTest, ABadCreativeIsAnErrorNamingItsPlace) {
  tessary_test::TempDir dir;
  Texture pixel{1, 1, {255, 0, 0, 255}, "test"};
  // A real picture lets creative 0 of the first case load, so that the error has to name index 1.
  ImageFile::SavePng(pixel, dir.File("icon.png"));
  struct Case {
    const char* document;
    bool io;  // an unreadable picture rather than a bad shape
    const char* part;
  };
  // The pointer carries the index in the array: a bad title in the second creative is at
  // /creatives/1/title. A missing picture is reported by its file name instead.
  const Case cases[] = {
      {R"({"creatives": [{"headline": "ok", "icon": "icon.png"}, {"title": "x"}]})", false,
       "at /creatives/1/title"},
      {R"({"creatives": [{"images": "icon.png"}]})", false, "at /creatives/0/images"},
      {R"({"creatives": [{"icon": "missing.png"}]})", true, "missing.png"},
      {R"({"ads": []})", false, "at /ads"},
      {R"({"headline": "x"})", false, "at /headline"},
      {R"({})", false, "at /: expected an object with an array \"creatives\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    tessary_test::WriteFile(dir.File("native.json"), c.document);
    try {
      NativeCreatives::Load(dir.Path());
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      // Both kinds of error are caught as Error, so the cast tells whether the one thrown was the
      // IOError that the row expects.
      EXPECT_EQ(dynamic_cast<const IOError*>(&e) != nullptr, c.io) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(NativeCreatives::Load("").Empty());
}

}  // namespace
}  // namespace platform::ads
