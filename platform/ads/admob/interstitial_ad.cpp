#include "platform/ads/admob/interstitial_ad.h"

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"

namespace platform::ads::admob {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) {
  AdLog::Call(AdNetwork::Admob, AdFormat::Interstitial, "load", {{"extras", request.GetExtras()}});
  auto ad = std::make_shared<AdObject>(AdNetwork::Admob, AdFormat::Interstitial, adUnitId);
  std::weak_ptr<AdObject> weakAd = ad;
  // The interstitial exists once the load has succeeded; its events reach it through here.
  auto made = std::make_shared<std::weak_ptr<InterstitialAd>>();
  AdObject::Handlers handlers;
  handlers.loaded = [weakAd, made, callback](const NativeAssets&) {
    auto object = weakAd.lock();
    if (!object) return;
    auto interstitial = std::make_shared<InterstitialAd>(PrivateTag{}, object);
    *made = interstitial;
    if (callback) callback(interstitial, std::nullopt);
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
  ad->SetHandlers(std::move(handlers));
  ad->BeginLoad(request.GetExtras());
  if (auto* backend = AdBackend::Current()) backend->Load(ad);
}

InterstitialAd::InterstitialAd(PrivateTag, std::shared_ptr<AdObject> ad) : _ad(std::move(ad)) {}

InterstitialAd::~InterstitialAd() = default;

bool InterstitialAd::CanShowAd() const {
  return _ad->IsShowable();
}

void InterstitialAd::Show() {
  AdLog::Call(AdNetwork::Admob, AdFormat::Interstitial, "show");
  if (auto* backend = AdBackend::Current()) backend->Show(_ad);
}

void InterstitialAd::Destroy() {
  AdLog::Call(AdNetwork::Admob, AdFormat::Interstitial, "destroy");
  _ad->MarkDestroyed();
  if (auto* backend = AdBackend::Current()) backend->Destroy(_ad);
}

}  // namespace platform::ads::admob
