/*
 * Connects the app's ad requests to the per-format units and brings up the two networks. Awake
 * must run first: it publishes the controller for Instance and builds the units the other calls
 * use. StartLoadingAds then subscribes to each network's completion event before starting it, and
 * those events lead to InitializeAdmob and InitializeAppLovin, which set the units going. The show
 * calls only forward, moving the callback on to the unit.
 */
#include "app/ads/ads_controller.h"

#include <utility>

#include "app/ads/admob/native_ad.h"
#include "app/ads/applovin/app_open_ad.h"
#include "app/ads/banner_ad_mediation.h"
#include "app/ads/inter_ad_mediation.h"
#include "app/ads/native/native_components_container.h"
#include "app/ads/native_ad_mediation.h"
#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "app/ads/settings/applovin_settings.h"
#include "app/ads/video_ad_mediation.h"
#include "platform/ads/admob/mobile_ads.h"
#include "platform/core/errors.h"
#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/ui/canvas_group.h"

namespace AD {

namespace {
// The run's controller, kept in the runtime's slots so it never outlives its run.
struct InstanceSlot {
  AdsController* controller = nullptr;
};

// Null without a running context, without slots or when no slot is found, so Instance and the
// destructor also work outside a run.
InstanceSlot* FindSlot() {
  auto* context = platform::RunContext::Running();
  return context && context->slots ? context->slots->Find<InstanceSlot>() : nullptr;
}
}  // namespace

// Defined here, like the destructor, because unique_ptr needs the complete unit types to delete
// them and the header only declares them.
AdsController::AdsController() = default;

AdsController::~AdsController() {
  // Clears only its own entry: if A wakes and then B, destroying A leaves B reachable.
  if (auto* slot = FindSlot(); slot && slot->controller == this) slot->controller = nullptr;
}

AdsController* AdsController::Instance() {
  auto* slot = FindSlot();
  return slot ? slot->controller : nullptr;
}

void AdsController::Describe(platform::Describer& d) {
  d.Field("adSettings", adSettings);
  d.Field("blockingImage", blockingImage);
  d.Field("nativeAdViews", nativeAdViews);
  d.Method("StartLoadingAds", &AdsController::StartLoadingAds);
  // A call by name has no callback to pass; nullptr becomes an empty action.
  d.MethodFn<AdsController>("ShowInterAd", [](AdsController& c) { c.ShowInterAd(nullptr); });
  d.MethodFn<AdsController>("ShowVideoAd", [](AdsController& c) { c.ShowVideoAd(nullptr); });
  d.MethodFn<AdsController>("ShowAppOpenAd", [](AdsController& c) { c.ShowAppOpenAd(nullptr); });
}

void AdsController::Awake() {
  // Thrown before the slot is written, so a controller without settings is never published.
  if (!adSettings) throw platform::ArgumentError("AdsController needs its adSettings");
  platform::RunContext::RunningSlots().Get<InstanceSlot>().controller = this;
  _bannerAd = std::make_unique<BannerAdMediation>(adSettings);
  _interAd = std::make_unique<InterAdMediation>(adSettings, blockingImage);
  _videoAd = std::make_unique<VideoAdMediation>(adSettings);
  _nativeAd = std::make_unique<NativeAdMediation>(adSettings, nativeAdViews);
  _appOpenAd = std::make_unique<Assets::Scripts::AD::Applovin::AppOpenAd>(adSettings);
}

void AdsController::StartLoadingAds() {
  auto* admob = adSettings->AdmobSettings();
  auto* applovin = adSettings->ApplovinSettings();
  // Both are checked before either network starts, so a missing one leaves nothing half started.
  if (!admob || !applovin)
    throw platform::InvalidOperationError("ads started before the ad settings were created");
  _admobKeysListeners.push_back(admob->OnLoadActualKeysEnd.Add(
      [this](const Settings::AdmobKeys& keys) { InitializeAdmob(keys); }));
  // Detached because nobody awaits the task; its outcome arrives through the event subscribed
  // above.
  admob->LoadActualKeys().Detach();
  _appLovinInitListeners.push_back(applovin->OnInitializeEnd.Add([this] { InitializeAppLovin(); }));
  applovin->Initialize();
}

void AdsController::InitializeAdmob(const Settings::AdmobKeys& admobKeys) {
  // The units do not wait for the SDK's start.
  platform::ads::admob::MobileAds::Initialize({});
  _bannerAd->InitializeAdmob(admobKeys.BannerId);
  _interAd->InitializeAdmob(admobKeys.InterstitialAdId);
  _videoAd->InitializeAdmob(admobKeys.RewardedAdId);
  _nativeAd->InitializeAdmob(admobKeys.NativeAdId);
  // After a single start this removes the listener now running, so another keys event would not
  // initialize the units again. The check is needed because pop_back on an empty vector is
  // undefined.
  if (!_admobKeysListeners.empty()) _admobKeysListeners.pop_back();
}

void AdsController::InitializeAppLovin() {
  _bannerAd->InitializeAppLovin();
  _interAd->InitializeAppLovin();
  _videoAd->InitializeAppLovin();
  // The app-open unit has no mediation around it, so its first load is requested directly.
  _appOpenAd->LoadAd();
  if (!_appLovinInitListeners.empty()) _appLovinInitListeners.pop_back();
}

void AdsController::OnApplicationFocus(bool hasFocus) {
  // Focus can arrive before Awake has built the unit, hence the null check.
  if (hasFocus && _appOpenAd) _appOpenAd->ShowAd(nullptr);
}

void AdsController::ShowInterAd(AdsResultAction resultAction) {
  _interAd->ShowAd(std::move(resultAction));
}

void AdsController::ShowVideoAd(AdsResultAction resultAction) {
  _videoAd->ShowAd(std::move(resultAction));
}

void AdsController::ShowAppOpenAd(AdsResultAction resultAction) {
  _appOpenAd->ShowAd(std::move(resultAction));
}

bool AdsController::IsAppOpenAdLoaded() {
  return _appOpenAd->IsAdLoaded();
}

bool AdsController::NeedShowConsentPage() const {
  auto* applovin = adSettings->ApplovinSettings();
  // Throws rather than returning false, which a caller would take to mean that no consent page is
  // needed.
  if (!applovin)
    throw platform::InvalidOperationError("consent asked before the ad settings were created");
  return applovin->NeedShowConsentPage();
}

}  // namespace AD
