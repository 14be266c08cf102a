#pragma once
// The load of an AdMob full-screen ad (interstitial or rewarded): logs the call, makes the ad
// object, builds the public ad once the load succeeded and passes its events on to it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"
#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/ad_request.h"

namespace platform::ads::admob::detail {

// `makeAd` builds the public ad around the loaded object; `moreHandlers` adds the format's own
// events, given the (weak) ad the load made.
template <class Ad>
void LoadFullScreen(
    AdFormat format, const std::string& adUnitId, const AdRequest& request,
    typename Ad::LoadCallback callback,
    std::function<std::shared_ptr<Ad>(std::shared_ptr<AdObject>)> makeAd,
    std::function<void(AdObject::Handlers&, const std::shared_ptr<std::weak_ptr<Ad>>&)>
        moreHandlers = {}) {
  AdLog::Call(AdNetwork::Admob, format, "load", {{"extras", request.GetExtras()}});
  auto ad = std::make_shared<AdObject>(AdNetwork::Admob, format, adUnitId);
  std::weak_ptr<AdObject> weakAd = ad;
  // The public ad exists once the load has succeeded; its events reach it through here.
  auto made = std::make_shared<std::weak_ptr<Ad>>();
  AdObject::Handlers handlers;
  handlers.loaded = [weakAd, made, callback, makeAd](const NativeAssets&) {
    auto object = weakAd.lock();
    if (!object) return;
    auto loaded = makeAd(object);
    *made = loaded;
    if (callback) callback(loaded, std::nullopt);
  };
  handlers.loadFailed = [callback](const AdFailure& failure) {
    if (callback) callback(nullptr, AdError(failure));
  };
  handlers.opened = [made] {
    if (auto self = made->lock()) self->OnAdFullScreenContentOpened.Invoke();
  };
  handlers.closed = [made] {
    if (auto self = made->lock()) self->OnAdFullScreenContentClosed.Invoke();
  };
  handlers.displayFailed = [made](const AdFailure& failure) {
    if (auto self = made->lock()) self->OnAdFullScreenContentFailed.Invoke(AdError(failure));
  };
  if (moreHandlers) moreHandlers(handlers, made);
  ad->SetHandlers(std::move(handlers));
  ad->BeginLoad(request.GetExtras());
  if (auto* backend = AdBackend::Current()) backend->Load(ad);
}

}  // namespace platform::ads::admob::detail
