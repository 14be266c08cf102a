/*
 * Presents a loaded full-screen ad object as an AdMob interstitial. Load leaves the work to
 * LoadFullScreen, which calls the factory given here only after a successful load and passes the
 * new ad to the callback. The event handlers hold that ad weakly, so the app must keep the pointer
 * it receives or the events stop.
 */
#include "platform/ads/admob/interstitial_ad.h"

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"
#include "platform/ads/admob/full_screen_load.h"

namespace platform::ads::admob {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback callback) {
  detail::LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnitId, request,
                                         std::move(callback), [](std::shared_ptr<AdObject> object) {
                                           return std::make_shared<InterstitialAd>(
                                               PrivateTag{}, std::move(object));
                                         });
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
  // Comes first so that whatever the backend reports while releasing the ad no longer raises an
  // event.
  _ad->MarkDestroyed();
  if (auto* backend = AdBackend::Current()) backend->Destroy(_ad);
}

}  // namespace platform::ads::admob
