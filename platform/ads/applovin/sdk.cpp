/*
 * Holds the whole state of the AppLovin SDK in one process-wide object that the static methods
 * read and write. Setters store the flags and the key; InitializeSdk copies them and passes the
 * copy to the backend, whose callback marks the SDK as started and raises the event. The state's
 * mutex guards the flags and the key, while the ad formats lock for themselves.
 */
#include "platform/ads/applovin/sdk.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/core/log.h"

namespace platform::ads::applovin {

namespace {
constexpr size_t kSdkKeyLength = 86;

struct SdkState {
  std::mutex mutex;
  bool hasUserConsent = false;
  bool doNotSell = false;
  bool ageRestrictedUser = false;
  std::string sdkKey;  // an account setting: kept here, handed to the backend, never logged
  bool initialized = false;
  SdkEvent<const SdkConfiguration&> onInitialized;
  FullScreenAds interstitial{AdFormat::Interstitial};
  FullScreenAds rewarded{AdFormat::Rewarded};
  FullScreenAds appOpen{AdFormat::AppOpen};
  BannerAds banner;
};

// Built on first use, which C++ makes thread-safe for a local static. The references given out by
// Sdk::Banner() and the like point into it, so they stay valid across Reset.
SdkState& State() {
  static SdkState state;
  return state;
}

// Takes a pointer to member, so one function serves all three privacy flags: SetDoNotSell(true)
// passes &SdkState::doNotSell and sets just that field.
void SetFlag(bool SdkState::*flag, bool value, const char* what) {
  AdLog::Call(AdNetwork::Applovin, AdFormat::Sdk, what, {{"value", value}});
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.*flag = value;
}

bool GetFlag(bool SdkState::*flag) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.*flag;
}
}  // namespace

void Sdk::SetHasUserConsent(bool consent) {
  SetFlag(&SdkState::hasUserConsent, consent, "set-has-user-consent");
}
bool Sdk::HasUserConsent() {
  return GetFlag(&SdkState::hasUserConsent);
}

void Sdk::SetDoNotSell(bool doNotSell) {
  SetFlag(&SdkState::doNotSell, doNotSell, "set-do-not-sell");
}
bool Sdk::IsDoNotSell() {
  return GetFlag(&SdkState::doNotSell);
}

void Sdk::SetIsAgeRestrictedUser(bool restricted) {
  SetFlag(&SdkState::ageRestrictedUser, restricted, "set-is-age-restricted-user");
}
bool Sdk::IsAgeRestrictedUser() {
  return GetFlag(&SdkState::ageRestrictedUser);
}

bool Sdk::IsWellFormedSdkKey(const std::string& sdkKey) {
  // The cast matters because std::isalnum is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes. A key of 85 characters fails on length before a character is looked
  // at.
  return sdkKey.size() == kSdkKeyLength && std::all_of(sdkKey.begin(), sdkKey.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

void Sdk::SetSdkKey(const std::string& sdkKey) {
  // Only the key's shape goes to the log.
  AdLog::Call(AdNetwork::Applovin, AdFormat::Sdk, "set-sdk-key",
              {{"wellFormed", IsWellFormedSdkKey(sdkKey)}});
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Stored even when badly formed; InitializeSdk reports the problem later.
  s.sdkKey = sdkKey;
}

bool Sdk::HasSdkKey() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return !s.sdkKey.empty();
}

void Sdk::InitializeSdk() {
  auto& s = State();
  AdBackend::SdkStart start;
  start.network = AdNetwork::Applovin;
  {
    // One lock covers all four reads, so the start gets a consistent set. Setters called after
    // this do not change it.
    std::lock_guard lock(s.mutex);
    start.sdkKey = s.sdkKey;
    start.hasUserConsent = s.hasUserConsent;
    start.doNotSell = s.doNotSell;
    start.ageRestrictedUser = s.ageRestrictedUser;
  }
  AdLog::Call(AdNetwork::Applovin, AdFormat::Sdk, "initialize",
              {{"flags",
                {{"hasUserConsent", start.hasUserConsent},
                 {"doNotSell", start.doNotSell},
                 {"ageRestrictedUser", start.ageRestrictedUser}}},
               {"sdkKeySet", !start.sdkKey.empty()}});
  // A missing or badly formed key is logged as an error, but the start still goes to the backend.
  if (start.sdkKey.empty())
    Log::Error("AppLovin SDK: no SDK key is set");
  else if (!IsWellFormedSdkKey(start.sdkKey))
    Log::Error("AppLovin SDK: the SDK key is not 86 letters and digits");
  auto* backend = AdBackend::Current();
  // Without a backend nothing calls back, so IsInitialized stays false and no event is raised.
  if (!backend) return;
  backend->Initialize(start, [] {
    auto& state = State();
    {
      std::lock_guard lock(state.mutex);
      // Set before the event is raised, so a listener that asks IsInitialized gets true. The lock
      // ends first because that question takes the same mutex, which is not recursive.
      state.initialized = true;
    }
    AdLog::Event(AdNetwork::Applovin, AdFormat::Sdk, "started");
    state.onInitialized.Invoke(SdkConfiguration{});
  });
}

bool Sdk::IsInitialized() {
  return GetFlag(&SdkState::initialized);
}

SdkEvent<const SdkConfiguration&>& Sdk::OnSdkInitializedEvent() {
  return State().onInitialized;
}

FullScreenAds& Sdk::Interstitial() {
  return State().interstitial;
}
FullScreenAds& Sdk::Rewarded() {
  return State().rewarded;
}
FullScreenAds& Sdk::AppOpen() {
  return State().appOpen;
}
BannerAds& Sdk::Banner() {
  return State().banner;
}

void Sdk::Reset() {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    s.hasUserConsent = s.doNotSell = s.ageRestrictedUser = false;
    s.sdkKey.clear();
    s.initialized = false;
  }
  // The formats are reset in place rather than replaced, which keeps references to them usable.
  s.onInitialized.Clear();
  s.interstitial.Reset();
  s.rewarded.Reset();
  s.appOpen.Reset();
  s.banner.Reset();
}

}  // namespace platform::ads::applovin
