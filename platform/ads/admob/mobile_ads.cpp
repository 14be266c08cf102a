/*
 * Starts the AdMob SDK through the current backend and remembers that it has started. The flag
 * waits for the backend's completion call; with no backend the request is logged and onComplete
 * never runs.
 */
#include "platform/ads/admob/mobile_ads.h"

#include <atomic>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"

namespace platform::ads::admob {

namespace {
std::atomic<bool> g_initialized{false};
}  // namespace

void ResetLoadersInFlight();  // ad_loader.cpp

void MobileAds::Initialize(InitializationCallback onComplete) {
  AdLog::Call(AdNetwork::Admob, AdFormat::Sdk, "initialize");
  auto* backend = AdBackend::Current();
  if (!backend) return;
  AdBackend::SdkStart start;
  start.network = AdNetwork::Admob;
  backend->Initialize(start, [onComplete = std::move(onComplete)] {
    // Set before onComplete, so IsInitialized already returns true inside it.
    g_initialized = true;
    AdLog::Event(AdNetwork::Admob, AdFormat::Sdk, "started");
    if (onComplete) onComplete(InitializationStatus{});
  });
}

bool MobileAds::IsInitialized() {
  return g_initialized;
}

void MobileAds::Reset() {
  g_initialized = false;
  ResetLoadersInFlight();
}

}  // namespace platform::ads::admob
