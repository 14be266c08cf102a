/*
 * Keeps the one backend pointer of the process and clears the state of both SDK surfaces and the
 * native registry.
 */
#include "platform/ads/ad_backend.h"

#include <atomic>

#include "platform/ads/admob/mobile_ads.h"
#include "platform/ads/applovin/sdk.h"
#include "platform/ads/native_element_registry.h"

namespace platform::ads {

namespace {
// Atomic, because surfaces may read it on different threads.
std::atomic<AdBackend*> g_backend{nullptr};
}  // namespace

void AdBackend::Install(AdBackend* backend) {
  g_backend.store(backend);
}

AdBackend* AdBackend::Current() {
  return g_backend.load();
}

void ResetSdkSurfaces() {
  applovin::Sdk::Reset();
  admob::MobileAds::Reset();
  NativeElementRegistry::Clear();
}

}  // namespace platform::ads
