/*
 * Drives one banner ad object for the app. Create builds the view and then connects the object's
 * loaded and load-failed reports to the view's events. Loading, showing, hiding and destroying are
 * logged and passed to the current backend, if there is one; the view itself stores no visibility.
 */
#include "platform/ads/admob/banner_view.h"

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"

namespace platform::ads::admob {

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
  AdLog::Call(AdNetwork::Admob, AdFormat::Banner, "create",
              {{"width", size.width},
               {"height", size.height},
               {"position", position == AdPosition::Top ? "top" : "bottom"}});
  auto view = std::make_shared<BannerView>(PrivateTag{}, adUnitId, size, position);
  // Kept out of the constructor because weak_from_this is still empty there, and handlers wired
  // with it would never reach the view.
  view->Connect();
  return view;
}

BannerView::BannerView(PrivateTag, const std::string& adUnitId, AdSize size, AdPosition position)
    : _ad(std::make_shared<AdObject>(AdNetwork::Admob, AdFormat::Banner, adUnitId)) {
  AdObject::BannerLayout layout;
  layout.size = {static_cast<float>(size.width), static_cast<float>(size.height)};
  // A 320 x 50 banner at Top gives size {320, 50} and top = true; Bottom gives top = false.
  layout.top = position == AdPosition::Top;
  _ad->SetBannerLayout(layout);
}

BannerView::~BannerView() {
  // Reports made through an object that outlives the view are dropped from here on.
  _ad->MarkDestroyed();
}

void BannerView::Connect() {
  // Weak, since the view owns the object that stores these handlers; a shared pointer would keep
  // both alive for good.
  std::weak_ptr<BannerView> weak = weak_from_this();
  AdObject::Handlers handlers;
  handlers.loaded = [weak](const NativeAssets&) {
    if (auto self = weak.lock()) self->OnBannerAdLoaded.Invoke();
  };
  handlers.loadFailed = [weak](const AdFailure& failure) {
    if (auto self = weak.lock()) self->OnBannerAdLoadFailed.Invoke(AdError(failure));
  };
  _ad->SetHandlers(std::move(handlers));
}

void BannerView::LoadAd(const AdRequest& request) {
  AdLog::Call(AdNetwork::Admob, AdFormat::Banner, "load", {{"extras", request.GetExtras()}});
  _ad->BeginLoad(request.GetExtras());
  if (auto* backend = AdBackend::Current()) backend->Load(_ad);
}

void BannerView::Show() {
  AdLog::Call(AdNetwork::Admob, AdFormat::Banner, "show");
  if (auto* backend = AdBackend::Current()) backend->SetBannerVisible(_ad, true);
}

void BannerView::Hide() {
  AdLog::Call(AdNetwork::Admob, AdFormat::Banner, "hide");
  if (auto* backend = AdBackend::Current()) backend->SetBannerVisible(_ad, false);
}

void BannerView::Destroy() {
  AdLog::Call(AdNetwork::Admob, AdFormat::Banner, "destroy");
  // Marked before the backend is told, so a report it makes while destroying the banner is already
  // dropped.
  _ad->MarkDestroyed();
  if (auto* backend = AdBackend::Current()) backend->Destroy(_ad);
}

}  // namespace platform::ads::admob
