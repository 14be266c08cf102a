/*
 * Keeps one ad object per ad unit id and forwards banner calls for it to the installed backend.
 * Create makes the object and must come first; the other calls look it up with Find and do nothing
 * more when it is missing. Results come back through the handlers set in Create, which raise the
 * two public events. The mutex guards the map only and is released before the backend is called.
 */
#include "platform/ads/applovin/banner_ads.h"

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"

namespace platform::ads::applovin {

namespace {
const AdInfo kBannerInfo{"BANNER", "Test network"};
}

void BannerAds::Create(const std::string& adUnitId, BannerPosition position) {
  bool top = position == BannerPosition::TopCenter;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "create",
              {{"position", top ? "top-center" : "bottom-center"}});
  auto ad = std::make_shared<AdObject>(AdNetwork::Applovin, AdFormat::Banner, adUnitId);
  AdObject::BannerLayout layout;
  layout.top = top;
  ad->SetBannerLayout(layout);
  AdObject::Handlers handlers;
  // The id is captured by copy, since the handler runs long after the caller's string may be gone.
  // Each refresh that reports a load passes through here too.
  handlers.loaded = [this, adUnitId](const NativeAssets&) {
    OnAdLoadedEvent.Invoke(adUnitId, kBannerInfo);
  };
  handlers.loadFailed = [this, adUnitId](const AdFailure& failure) {
    OnAdLoadFailedEvent.Invoke(adUnitId, ErrorInfo::From(failure));
  };
  ad->SetHandlers(std::move(handlers));
  std::shared_ptr<AdObject> replaced;
  {
    std::lock_guard lock(_mutex);
    // For a new id the map yields a null pointer, so `replaced` stays null and nothing is
    // destroyed below. For a known id the new banner takes the slot before the old one is torn
    // down.
    replaced = std::exchange(_banners[adUnitId], ad);
  }
  if (replaced) {
    replaced->MarkDestroyed();
    if (auto* backend = AdBackend::Current()) backend->Destroy(replaced);
  }
}

// Returns a shared pointer, so the banner stays alive for the caller even if another thread
// removes it from the map meanwhile. `what` names the call in the log when there is no such
// banner.
std::shared_ptr<AdObject> BannerAds::Find(const std::string& adUnitId, const char* what) const {
  {
    std::lock_guard lock(_mutex);
    auto it = _banners.find(adUnitId);
    if (it != _banners.end()) return it->second;
  }
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, what, {{"ignored", "no such banner"}});
  return nullptr;
}

void BannerAds::SetBackgroundColor(const std::string& adUnitId, const Color& color) {
  auto ad = Find(adUnitId, "set-background-color");
  if (!ad) return;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "set-background-color",
              {{"color", color.ToHex()}});
  // The layout is read, changed and written back so that the position chosen in Create survives
  // the colour change.
  auto layout = ad->GetBannerLayout();
  layout.background = color;
  ad->SetBannerLayout(layout);
}

void BannerAds::StopAutoRefresh(const std::string& adUnitId) {
  auto ad = Find(adUnitId, "stop-auto-refresh");
  if (!ad) return;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "stop-auto-refresh");
  if (auto* backend = AdBackend::Current()) backend->SetBannerAutoRefresh(ad, false);
}

void BannerAds::StartAutoRefresh(const std::string& adUnitId) {
  auto ad = Find(adUnitId, "start-auto-refresh");
  if (!ad) return;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "start-auto-refresh");
  if (auto* backend = AdBackend::Current()) backend->SetBannerAutoRefresh(ad, true);
}

void BannerAds::Load(const std::string& adUnitId) {
  auto ad = Find(adUnitId, "load");
  if (!ad) return;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "load");
  // The ad object is put into its loading state before the backend hears of it, as the backend may
  // report a result from another thread.
  ad->BeginLoad();
  if (auto* backend = AdBackend::Current()) backend->Load(ad);
}

void BannerAds::Show(const std::string& adUnitId) {
  auto ad = Find(adUnitId, "show");
  if (!ad) return;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "show");
  if (auto* backend = AdBackend::Current()) backend->SetBannerVisible(ad, true);
}

void BannerAds::Hide(const std::string& adUnitId) {
  auto ad = Find(adUnitId, "hide");
  if (!ad) return;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "hide");
  if (auto* backend = AdBackend::Current()) backend->SetBannerVisible(ad, false);
}

void BannerAds::Destroy(const std::string& adUnitId) {
  auto ad = Find(adUnitId, "destroy");
  if (!ad) return;
  AdLog::Call(AdNetwork::Applovin, AdFormat::Banner, "destroy");
  {
    std::lock_guard lock(_mutex);
    _banners.erase(adUnitId);
  }
  ad->MarkDestroyed();
  if (auto* backend = AdBackend::Current()) backend->Destroy(ad);
}

// Marks the banners destroyed without calling the backend, then drops the listeners.
void BannerAds::Reset() {
  std::map<std::string, std::shared_ptr<AdObject>> dropped;
  {
    std::lock_guard lock(_mutex);
    dropped.swap(_banners);
  }
  for (auto& [id, ad] : dropped) ad->MarkDestroyed();
  OnAdLoadedEvent.Clear();
  OnAdLoadFailedEvent.Clear();
}

}  // namespace platform::ads::applovin
