/*
 * Loads one native ad per loader and turns the ad object's reports into the loader's events. Build
 * wires the handlers, LoadAd lists the loader as in flight before the backend starts, and the
 * loaded or load-failed handler takes it off the list. The list owns the loader meanwhile, so the
 * app may drop its own pointer.
 */
#include "platform/ads/admob/ad_loader.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"
#include "platform/core/errors.h"

namespace platform::ads::admob {

namespace {
// The SDK keeps a loader alive while its load is in flight, as the app may drop it meanwhile.
std::mutex g_inFlightMutex;
// Callers hold g_inFlightMutex while they use the returned list.
std::vector<std::shared_ptr<AdLoader>>& InFlight() {
  static std::vector<std::shared_ptr<AdLoader>> loaders;
  return loaders;
}

void Land(const std::shared_ptr<AdLoader>& loader) {
  std::lock_guard lock(g_inFlightMutex);
  std::erase(InFlight(), loader);
}
}  // namespace

void ResetLoadersInFlight() {
  // Declared outside the locked block so that the loaders are released, and their destructors run,
  // after the mutex is free.
  std::vector<std::shared_ptr<AdLoader>> dropped;
  {
    std::lock_guard lock(g_inFlightMutex);
    dropped.swap(InFlight());
  }
}

std::shared_ptr<AdLoader> AdLoader::Builder::Build() const {
  if (!_native) throw InvalidOperationError("AdLoader.Builder: no ad kind asked for");
  AdLog::Call(AdNetwork::Admob, AdFormat::Native, "build-loader");
  auto loader = std::make_shared<AdLoader>(PrivateTag{}, _adUnitId);
  // The loader owns the ad object and the object owns the handlers; a shared pointer captured here
  // would close a cycle and keep both alive.
  std::weak_ptr<AdLoader> weak = loader;
  auto& ad = loader->_ad;
  std::weak_ptr<AdObject> weakAd = ad;
  AdObject::Handlers handlers;
  handlers.loaded = [weak, weakAd](const NativeAssets& assets) {
    auto self = weak.lock();
    auto object = weakAd.lock();
    if (!self || !object) return;
    // The loader leaves the list first; self keeps it alive until the event has been raised.
    Land(self);
    auto nativeAd = std::make_shared<NativeAd>(NativeAd::PrivateTag{}, self, object, assets);
    self->OnNativeAdLoaded.Invoke(self, nativeAd);
  };
  handlers.loadFailed = [weak](const AdFailure& failure) {
    auto self = weak.lock();
    if (!self) return;
    Land(self);
    self->OnAdFailedToLoad.Invoke(self, AdError(failure));
  };
  handlers.clicked = [weak] {
    if (auto self = weak.lock()) self->OnNativeAdClicked.Invoke(self);
  };
  ad->SetHandlers(std::move(handlers));
  return loader;
}

AdLoader::AdLoader(PrivateTag, std::string adUnitId)
    : _adUnitId(std::move(adUnitId)),
      _ad(std::make_shared<AdObject>(AdNetwork::Admob, AdFormat::Native, _adUnitId)) {}

AdLoader::~AdLoader() {
  _ad->MarkDestroyed();
}

void AdLoader::LoadAd(const AdRequest& request) {
  // Nothing returns an object to Idle, so a loader loads once in its life, even after a failure.
  if (_ad->GetState() != AdObject::State::Idle) {
    AdLog::Call(AdNetwork::Admob, AdFormat::Native, "load",
                {{"extras", request.GetExtras()}, {"ignored", "a loader loads one ad"}});
    return;
  }
  AdLog::Call(AdNetwork::Admob, AdFormat::Native, "load", {{"extras", request.GetExtras()}});
  {
    std::lock_guard lock(g_inFlightMutex);
    // Has to precede the backend's Load: if the report came first, Land would find no entry to
    // erase and the loader would stay listed afterwards.
    InFlight().push_back(shared_from_this());
  }
  _ad->BeginLoad(request.GetExtras());
  if (auto* backend = AdBackend::Current()) backend->Load(_ad);
}

}  // namespace platform::ads::admob
