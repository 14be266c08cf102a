// Consent storage per network, and the AdMob id document fetched from a real server.
#include <gtest/gtest.h>

#include <optional>

#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "app/ads/settings/applovin_settings.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/http_test_server.h"

namespace {

using AD::Settings::AdmobKeys;
using AD::Settings::AdmobSettings;
using AD::Settings::ApplovinSettings;

// Fixture for the two consent keys. One test writes raw stored values and checks how both settings
// classes read them; the other goes through the setter and checks what is written, what is raised
// and what a new object reads back.
class ConsentTest : public tessary_test::AppFixture {};

// Each case stores at most one key, then asks both settings objects, so it also shows that an
// answer for one network never counts for the other.
TEST_F(ConsentTest, StoredValuesOfBothKeys) {
  // The two keys have opposite polarity: personalized is "0" for AdMob, "1" for AppLovin.
  struct Stored {
    // Absent leaves the key deleted, Text goes through SetString and Integer through SetInt. The
    // integer cases pin down that a number which prints like the right answer does not count as
    // that answer.
    enum Kind { Absent, Text, Integer } kind;
    std::string text;
    int integer = 0;
  };
  struct Case {
    const char* key;
    Stored stored;
    bool personalized;
    bool needConsentPage;
  };
  // Two rules run through the table. Only the exact personalizing string gives true, so "yes",
  // "true" and " 1" all read as not personalized. The consent page is needed only while the key is
  // absent: an empty string or an integer still counts as an answer.
  const Case cases[] = {
      {"IsAdmobNpa", {Stored::Absent, ""}, false, true},
      {"IsAdmobNpa", {Stored::Text, "0"}, true, false},
      {"IsAdmobNpa", {Stored::Text, "1"}, false, false},
      {"IsAdmobNpa", {Stored::Text, "yes"}, false, false},
      {"IsAdmobNpa", {Stored::Text, ""}, false, false},
      {"IsAdmobNpa", {Stored::Integer, "", 0}, false, false},  // not the string "0"
      {"IsApplovinConsent", {Stored::Absent, ""}, false, true},
      {"IsApplovinConsent", {Stored::Text, "1"}, true, false},
      {"IsApplovinConsent", {Stored::Text, "0"}, false, false},
      {"IsApplovinConsent", {Stored::Text, "true"}, false, false},
      {"IsApplovinConsent", {Stored::Text, " 1"}, false, false},
      {"IsApplovinConsent", {Stored::Integer, "", 1}, false, false},
  };
  for (const auto& c : cases) {
    std::string name =
        std::string(c.key) + "=" +
        (c.stored.kind == Stored::Absent    ? "absent"
         : c.stored.kind == Stored::Integer ? "int " + std::to_string(c.stored.integer)
                                            : "'" + c.stored.text + "'");
    // Both keys go, not only the one under test, because the previous case may have stored the
    // other one and the last two checks rely on its absence.
    prefs->DeleteKey("IsAdmobNpa");
    prefs->DeleteKey("IsApplovinConsent");
    if (c.stored.kind == Stored::Text) prefs->SetString(c.key, c.stored.text);
    if (c.stored.kind == Stored::Integer) prefs->SetInt(c.key, c.stored.integer);
    // The settings objects are built after this, so they have to work from what was stored before
    // the relaunch.
    Relaunch();

    AdmobSettings admob(true, "", {});
    ApplovinSettings applovin(true, "");
    bool isAdmob = std::string(c.key) == "IsAdmobNpa";
    // The cast on one branch gives the conditional a common type; the two settings classes do not
    // convert to each other, so without it the expression would not compile.
    AD::Settings::BaseAdSettingsMediator& settings =
        isAdmob ? static_cast<AD::Settings::BaseAdSettingsMediator&>(admob) : applovin;
    EXPECT_EQ(settings.IsPersonalizeAds(), c.personalized) << name;
    EXPECT_EQ(settings.NeedShowConsentPage(), c.needConsentPage) << name;
    if (isAdmob) {
      // The getter yields a clean "0" or "1" whatever was stored: an absent key, "yes" and the
      // integer 0 all come back as "1", the value for not personalized.
      EXPECT_EQ(admob.IsAdmobNpa(), c.personalized ? "0" : "1") << name;
    }
    // The other network's key is absent in every case.
    auto& other = isAdmob ? static_cast<AD::Settings::BaseAdSettingsMediator&>(applovin)
                          : static_cast<AD::Settings::BaseAdSettingsMediator&>(admob);
    EXPECT_TRUE(other.NeedShowConsentPage()) << name;
    EXPECT_FALSE(other.IsPersonalizeAds()) << name;
  }
}

// Follows one answer through the whole cycle: set it twice, read it from the same object, then
// destroy that object and read it from a new one after a relaunch.
TEST_F(ConsentTest, SetterStoresRaisesEveryTimeAndSurvivesARelaunch) {
  struct Case {
    const char* key;
    bool value;
    // The raw string expected under the key, which is how the opposite polarity of the two
    // networks is checked at the storage level.
    const char* stored;
  };
  const Case cases[] = {
      {"IsAdmobNpa", true, "0"},
      {"IsAdmobNpa", false, "1"},
      {"IsApplovinConsent", true, "1"},
      {"IsApplovinConsent", false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.value ? " true" : " false"));
    // Starting with no stored answer makes the first set a real change and the second a repeat.
    prefs->DeleteKey(c.key);
    Relaunch();
    bool isAdmob = std::string(c.key) == "IsAdmobNpa";
    std::unique_ptr<AD::Settings::BaseAdSettingsMediator> settings;
    if (isAdmob)
      settings = std::make_unique<AdmobSettings>(true, "", AdmobKeys{});
    else
      settings = std::make_unique<ApplovinSettings>(true, "");
    std::vector<std::string> seen;
    // The handler reads the preference while the event is being raised, so the test fails if the
    // event comes before the store. For IsAdmobNpa set to true, each call must add "true stored
    // 0".
    listening.push_back(settings->OnPersonalizeAdsChange.Add([&](bool v) {
      seen.push_back(std::string(v ? "true" : "false") + " stored " + prefs->GetString(c.key));
    }));
    // Setting the value it already has still stores and raises.
    settings->SetIsPersonalizeAds(c.value);
    settings->SetIsPersonalizeAds(c.value);
    std::string expected = std::string(c.value ? "true" : "false") + " stored " + c.stored;
    EXPECT_EQ(seen, (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(settings->IsPersonalizeAds(), c.value);
    EXPECT_FALSE(settings->NeedShowConsentPage());
    if (isAdmob) {
      EXPECT_EQ(static_cast<AdmobSettings&>(*settings).IsAdmobNpa(), c.value ? "0" : "1");
    }

    // The old object is destroyed before the relaunch, so the answer read below can only come from
    // storage and not from its memory.
    settings.reset();
    Relaunch();
    if (isAdmob) {
      AdmobSettings again(true, "", {});
      EXPECT_EQ(again.IsPersonalizeAds(), c.value);
      EXPECT_FALSE(again.NeedShowConsentPage());
    } else {
      ApplovinSettings again(true, "");
      EXPECT_EQ(again.IsPersonalizeAds(), c.value);
      EXPECT_FALSE(again.NeedShowConsentPage());
    }
  }
}

// --- The AdMob id document ---------------------------------------------------------------

class AdmobDocumentTest : public tessary_test::AppFixture {
 protected:
  // Fallback ids that differ from every id served by a test route, so a comparison shows which
  // source won. AppId stays empty.
  AdmobKeys Defaults() const {
    AdmobKeys keys;
    keys.Version = "default";
    keys.BannerId = "default-banner";
    keys.InterstitialAdId = "default-inter";
    keys.RewardedAdId = "default-rewarded";
    keys.NativeAdId = "default-native";
    return keys;
  }

  // What one load produced, copied out so that it can be checked after the settings object is
  // gone.
  struct Outcome {
    int raised = 0;
    // Empty means the event was never raised, which differs from being raised with blank ids.
    std::optional<AdmobKeys> keys;  // what OnLoadActualKeysEnd received
    std::vector<std::string> errors;
  };

  // Runs LoadActualKeys of a fresh AdmobSettings against `url` until it has finished.
  Outcome Load(const std::string& url, bool enabled = true) {
    // Drops what earlier loads logged, so the errors collected below belong to this load alone.
    events.clear();
    Outcome out;
    AdmobSettings settings(enabled, url, Defaults());
    listening.push_back(settings.OnLoadActualKeysEnd.Add([&](const AdmobKeys& keys) {
      ++out.raised;
      out.keys = keys;
    }));
    auto task = settings.LoadActualKeys();
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and this
    // method returns an Outcome.
    EXPECT_TRUE(FramesUntil([&] { return task.IsDone(); }));
    for (auto& e : Events("log"))
      if (e["level"] == "error") out.errors.push_back(e["text"]);
    // The ids handed to listeners must be the same ones the settings object reports afterwards.
    if (out.keys) {
      EXPECT_EQ(*out.keys, settings.ActualAdmobKeys());
    }
    return out;
  }

  // gtest builds a new fixture for each test, so routes and request counts start afresh every
  // time.
  tessary_test::HttpTestServer server;
};

// Adjacent raw strings join into one JSON text. Its values are those of the `full` keys in
// DocumentCases, in the same order.
constexpr const char* kFullDocument =
    R"({"Version":"7","AppId":"app","BannerId":"b","InterstitialAdId":"i",)"
    R"("RewardedAdId":"r","NativeAdId":"n"})";

// Serves each document from a real route and checks the ids that result, the number of requests
// and the error log.
TEST_F(AdmobDocumentTest, DocumentCases) {
  AdmobKeys full{"7", "app", "b", "i", "r", "n"};
  AdmobKeys noNative = full;
  noNative.NativeAdId.clear();
  struct Case {
    const char* name;
    tessary_test::HttpRoute route;
    AdmobKeys expected;
    const char* errorStart;  // the one error line begins so; null: no error line
    const char* errorHas;    // and contains this
  };
  const std::string prefix = "DownloadConfigError: ";
  // A document that parses as an object replaces the ids as a whole: a missing or null member
  // becomes empty and does not fall back to its default. With only RewardedAdId given, the result
  // is "r" in the fifth place and blanks elsewhere. JSON null keeps the defaults without an error,
  // while each failure keeps them and logs one line.
  const Case cases[] = {
      {"good", {.body = kFullDocument}, full, nullptr, nullptr},
      {"extra member",
       {.body = R"({"Extra":{"x":[1,2]},"Version":"7","AppId":"app","BannerId":"b",)"
                R"("InterstitialAdId":"i","RewardedAdId":"r","NativeAdId":"n","More":3})"},
       full,
       nullptr,
       nullptr},
      {"missing member",
       {.body = R"({"Version":"7","AppId":"app","BannerId":"b","InterstitialAdId":"i",)"
                R"("RewardedAdId":"r"})"},
       noNative,
       nullptr,
       nullptr},
      {"null member",
       {.body = R"({"BannerId":null,"RewardedAdId":"r"})"},
       {"", "", "", "", "r", ""},
       nullptr,
       nullptr},
      {"JSON null", {.body = "null"}, Defaults(), nullptr, nullptr},
      {"HTTP error",
       {.kind = tessary_test::HttpRoute::Kind::Status, .status = 404},
       Defaults(),
       "DownloadConfigError: ",
       "404"},
      {"malformed",
       {.body = R"({"BannerId": "b",)"},
       Defaults(),
       "DownloadConfigError: ",
       "parse error"},
      {"number too large",
       {.body = R"({"Version": 4e99999})"},
       Defaults(),
       "DownloadConfigError: ",
       "number overflow"},
      {"nested too deep",
       {.body = std::string(300, '[') + std::string(300, ']')},
       Defaults(),
       "DownloadConfigError: ",
       "nested at most"},
      {"not an object", {.body = R"(["b", "i"])"}, Defaults(), "DownloadConfigError: ", "array"},
      {"member not a string",
       {.body = R"({"BannerId": 12})"},
       Defaults(),
       "DownloadConfigError: ",
       "BannerId"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A path per case, "/ids-0", "/ids-1" and so on, keeps the request counts apart on the shared
    // server.
    std::string path = "/ids-" + std::to_string(index++);
    server.Route(path, c.route);
    auto out = Load(server.Url(path));
    // Exactly one request, also for the 404 and for bodies that fail to parse: a failed load does
    // not try again.
    EXPECT_EQ(server.RequestCount(path), 1);
    // Every outcome starts AdMob: the event is raised once, with the ids in force.
    EXPECT_EQ(out.raised, 1);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(out.keys.has_value());
    EXPECT_EQ(*out.keys, c.expected);
    if (c.errorStart) {
      // Fatal as well, since the checks below index the first error.
      ASSERT_EQ(out.errors.size(), 1u);
      // rfind with position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(out.errors[0].rfind(c.errorStart, 0), 0u) << out.errors[0];
      EXPECT_NE(out.errors[0].find(c.errorHas), std::string::npos) << out.errors[0];
      // The line must carry some detail after the prefix.
      EXPECT_GT(out.errors[0].size(), prefix.size());
    } else {
      // Indexing an empty vector is no problem here: gtest evaluates the streamed message only
      // when the check fails.
      EXPECT_TRUE(out.errors.empty()) << out.errors[0];
    }
    // The document's address is an account setting: the event log names it by a label.
    for (auto& e : events) EXPECT_EQ(e.dump().find(server.Url(path)), std::string::npos) << e;
  }
}

// The route is valid, so a fetch would succeed and be counted; zero requests therefore means that
// none was made.
TEST_F(AdmobDocumentTest, AdmobDisabledFetchesNothingAndRaisesNothing) {
  server.Route("/ids", {.body = kFullDocument});
  AdmobSettings settings(false, server.Url("/ids"), Defaults());
  int raised = 0;
  listening.push_back(settings.OnLoadActualKeysEnd.Add([&](const AdmobKeys&) { ++raised; }));
  auto task = settings.LoadActualKeys();
  EXPECT_TRUE(task.IsDone()) << "finishes within the call";
  // Gives a late request or event thirty frames to show up before the counts are checked.
  Frames(30);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(server.RequestCount("/ids"), 0);
  EXPECT_EQ(settings.ActualAdmobKeys(), Defaults());
}

// Both addresses are set in each pass, so isTestAds alone decides which one is fetched.
TEST_F(AdmobDocumentTest, TestModeFetchesFromTheTestAddress) {
  server.Route("/prod", {.body = R"({"BannerId":"production"})"});
  server.Route("/test", {.body = R"({"BannerId":"test"})"});
  for (bool testMode : {true, false}) {
    SCOPED_TRACE(testMode ? "test mode" : "production");
    auto& scene = runtime->GetScene();
    scene.BeginLoad();
    // Both passes build in the same scene, hence a different object name for each.
    auto* object = scene.CreateObject(testMode ? "SettingsTest" : "SettingsProduction");
    auto* adSettings = scene.AddComponent<AD::Settings::AdSettings>(object);
    adSettings->isTestAds = testMode;
    adSettings->isAdmobEnabled = true;
    adSettings->admobServerUrl = AD::Settings::DocumentAddress(server.Url("/prod"));
    adSettings->admobTestUrl = AD::Settings::DocumentAddress(server.Url("/test"));
    scene.EndLoad();

    // Declared inside the loop, so the first pass cannot leave a value that satisfies the second.
    std::string banner;
    listening.push_back(adSettings->AdmobSettings()->OnLoadActualKeysEnd.Add(
        [&](const AdmobKeys& keys) { banner = keys.BannerId; }));
    auto task = adSettings->AdmobSettings()->LoadActualKeys();
    ASSERT_TRUE(FramesUntil([&] { return task.IsDone(); }));
    EXPECT_EQ(banner, testMode ? "test" : "production");
  }
  // Two passes with one request per address: neither pass touched the other's document.
  EXPECT_EQ(server.RequestCount("/test"), 1);
  EXPECT_EQ(server.RequestCount("/prod"), 1);
}

// An address without a scheme, here "ad-ids.json", is looked up in the assets directory and goes
// through the same load and event as a fetched one.
TEST_F(AdmobDocumentTest, APackagedAssetNameReadsFromTheAssets) {
  tessary_test::WriteFile(assets + "/ad-ids.json", R"({"InterstitialAdId":"from-assets"})");
  auto& scene = runtime->GetScene();
  scene.BeginLoad();
  auto* adSettings = scene.AddComponent<AD::Settings::AdSettings>(scene.CreateObject("Settings"));
  adSettings->isTestAds = true;
  adSettings->isAdmobEnabled = true;
  // Set on the test address because isTestAds is true.
  adSettings->admobTestUrl = AD::Settings::DocumentAddress("ad-ids.json");
  scene.EndLoad();
  std::string inter;
  listening.push_back(adSettings->AdmobSettings()->OnLoadActualKeysEnd.Add(
      [&](const AdmobKeys& keys) { inter = keys.InterstitialAdId; }));
  auto task = adSettings->AdmobSettings()->LoadActualKeys();
  ASSERT_TRUE(FramesUntil([&] { return task.IsDone(); }));
  EXPECT_EQ(inter, "from-assets");
}

}  // namespace

// --- Account settings in the scene ---------------------------------------------------------

namespace {

// Fixture for the field checks made while a scene loads, and for how those fields appear when
// described.
class AccountSettingsTest : public tessary_test::AppFixture {
 protected:
  // Loads a scene holding one AdSettings with `fields`.
  void Load(const nlohmann::json& fields) {
    // nlohmann turns a braced list of string-led pairs into an object and other lists into arrays;
    // the extra braces make "objects" and "components" arrays of one element.
    nlohmann::json scene = {
        {"format", 1},
        {"objects",
         {{{"name", "Ads"},
           {"components", {{{"type", "AD.Settings.AdSettings"}, {"fields", fields}}}}}}}};
    platform::SceneLoader::LoadJson(scene, "ads.json", runtime->GetScene());
  }
};

TEST_F(AccountSettingsTest, WrongShapesStopTheSceneNamingTheField) {
  const std::string key(86, 'k');
  struct Case {
    const char* field;
    nlohmann::json value;
    bool accepted;
  };
  // Rejected values mostly differ from a good one in a single respect. The key has 86 characters:
  // dropping one gives 85, and adding "-" restores the length but brings in a bad character. Ad
  // unit ids take 16 lowercase hex digits, so uppercase, 15 digits, a final "g" and a number all
  // fail. Addresses may be https, file or a relative asset path, but not ftp, a path that climbs
  // out with "..", or one containing a space.
  const Case cases[] = {
      {"appLovinSdkKey", key, true},
      {"appLovinSdkKey", "", true},  // unset
      {"appLovinSdkKey", key.substr(1), false},
      {"appLovinSdkKey", key.substr(1) + "-", false},
      {"appLovinInterstitialAdUnitId", "0123456789abcdef", true},
      {"appLovinRewardedAdUnitId", "0123456789ABCDEF", false},
      {"appLovinAppOpenAdUnitId", "0123456789abcde", false},
      {"appLovinBannerAdUnitId", "0123456789abcdeg", false},
      {"appLovinBannerAdUnitId", 1234, false},
      {"admobServerUrl", "https://ids.example/doc.json", true},
      {"admobTestUrl", "file:///opt/tessary/ids.json", true},
      {"admobTestUrl", "ads/test-ids.json", true},  // in the packaged assets
      {"admobTestUrl", "../outside.json", false},
      {"admobServerUrl", "ftp://ids.example/doc.json", false},
      {"admobServerUrl", "https://ids.example/a b.json", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    // The old runtime is destroyed before its successor is built; assigning directly would have
    // both alive for a moment. Each case then loads into a new scene.
    runtime.reset();
    runtime = std::make_unique<platform::Runtime>(*clock);
    if (c.accepted) {
      EXPECT_NO_THROW(Load({{c.field, c.value}}));
      continue;
    }
    try {
      Load({{c.field, c.value}});
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const platform::SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(std::string("/fields/") + c.field), std::string::npos) << what;
      // The message tells the shape but never repeats the value.
      if (c.value.is_string() && !c.value.get<std::string>().empty()) {
        // The guard above matters twice: get<std::string>() throws on the numeric case, and an
        // empty string would be found in any message.
        EXPECT_EQ(what.find(c.value.get<std::string>()), std::string::npos) << what;
      }
    }
  }
}

// Real values stay readable in code, but writing the fields out through Describe replaces them
// with a marker.
TEST_F(AccountSettingsTest, ADumpHidesTheValues) {
  const std::string key(86, 'k');
  Load({{"appLovinSdkKey", key},
        {"appLovinBannerAdUnitId", "0123456789abcdef"},
        {"admobServerUrl", "https://ids.example/doc.json"},
        {"defaultKeys",
         {{"Version", "3"},
          {"AppId", "ca-app-pub-3940256099942544~3347511713"},
          {"BannerId", "ca-app-pub-3940256099942544/6300978111"},
          {"InterstitialAdId", "ca-app-pub-3940256099942544/1033173712"}}}});
  auto* ads = runtime->GetScene().Find("/Ads")->GetComponent<AD::Settings::AdSettings>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->appLovinSdkKey.Value(), key);
  // Collects each visited field under its name, using the field's own write operation, so the
  // hiding under test comes from the field type and not from this visitor.
  struct Dump : platform::Describer {
    nlohmann::json out = nlohmann::json::object();
    void VisitField(std::string_view name, platform::FieldRef ref) override {
      ref.ops->write(ref.field, out[std::string(name)]);
    }
  } dump;
  ads->Describe(dump);
  EXPECT_EQ(dump.out["appLovinSdkKey"], "(hidden)");
  EXPECT_EQ(dump.out["appLovinBannerAdUnitId"], "(hidden)");
  EXPECT_EQ(dump.out["admobServerUrl"], "(hidden)");
  // Unset fields are written as empty, so a dump still tells "not configured" from "configured but
  // hidden".
  EXPECT_EQ(dump.out["appLovinRewardedAdUnitId"], "") << "unset";
  EXPECT_EQ(ads->defaultKeys.BannerId, "ca-app-pub-3940256099942544/6300978111");
  // Version is the one member of the nested keys checked to stay readable.
  EXPECT_EQ(dump.out["defaultKeys"]["Version"], "3");
  EXPECT_EQ(dump.out["defaultKeys"]["AppId"], "(hidden)");
  EXPECT_EQ(dump.out["defaultKeys"]["BannerId"], "(hidden)");
  EXPECT_EQ(dump.out["defaultKeys"]["InterstitialAdId"], "(hidden)");
  EXPECT_EQ(dump.out["defaultKeys"]["RewardedAdId"], "") << "unset";
  // Searches the whole dump, which also catches an id that leaks through a field not checked by
  // name.
  EXPECT_EQ(dump.out.dump().find("ca-app-pub"), std::string::npos) << dump.out;
}

}  // namespace
