/*
 * Runs one full-screen format, with the latest ad of each unit kept in a map. Load puts a fresh ad
 * object there and hands it to the backend, IsReady asks that object, and Show passes it on to be
 * displayed. The object's handlers turn its reports into the public events, adding the unit id, so
 * one listener serves every unit of the format. The mutex guards the map and is released before
 * the backend is called.
 */
#include "platform/ads/applovin/full_screen_ads.h"

#include "platform/ads/ad_backend.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/ad_object.h"

namespace platform::ads::applovin {

FullScreenAds::FullScreenAds(AdFormat format) : _format(format) {}

AdInfo FullScreenAds::Info() const {
  switch (_format) {
    case AdFormat::Rewarded:
      return {"REWARDED", "Test network"};
    case AdFormat::AppOpen:
      return {"APPOPEN", "Test network"};
    // Interstitial lands here, as would a format that has no case of its own.
    default:
      return {"INTER", "Test network"};
  }
}

// The handlers hold the singleton by `this`: the formats live as long as the process.
std::shared_ptr<AdObject> FullScreenAds::MakeAd(const std::string& adUnitId) {
  // The ad is only built here: the caller decides whether it goes into the map.
  auto ad = std::make_shared<AdObject>(AdNetwork::Applovin, _format, adUnitId);
  AdObject::Handlers handlers;
  handlers.loaded = [this, adUnitId](const NativeAssets&) {
    OnAdLoadedEvent.Invoke(adUnitId, Info());
  };
  handlers.loadFailed = [this, adUnitId](const AdFailure& failure) {
    OnAdLoadFailedEvent.Invoke(adUnitId, ErrorInfo::From(failure));
  };
  handlers.opened = [this, adUnitId] { OnAdDisplayedEvent.Invoke(adUnitId, Info()); };
  handlers.closed = [this, adUnitId] { OnAdHiddenEvent.Invoke(adUnitId, Info()); };
  handlers.displayFailed = [this, adUnitId](const AdFailure& failure) {
    OnAdDisplayFailedEvent.Invoke(adUnitId, ErrorInfo::From(failure), Info());
  };
  handlers.rewarded = [this, adUnitId] { OnAdReceivedRewardEvent.Invoke(adUnitId, Info()); };
  ad->SetHandlers(std::move(handlers));
  return ad;
}

void FullScreenAds::Load(const std::string& adUnitId) {
  std::shared_ptr<AdObject> ad;
  {
    std::lock_guard lock(_mutex);
    // A new unit gets a null entry, which is filled below before the lock is released, so IsReady
    // and Show can use a found entry without a null check.
    auto& current = _ads[adUnitId];
    if (current) {
      auto state = current->GetState();
      if (state == AdObject::State::Loading || state == AdObject::State::Loaded) {
        AdLog::Call(AdNetwork::Applovin, _format, "load",
                    {{"ignored", state == AdObject::State::Loading ? "loading" : "ready"}});
        return;
      }
    }
    // Reached for a new unit or one whose ad is in another state, such as showing or destroyed. An
    // ad object serves one load, so a new one replaces it.
    current = ad = MakeAd(adUnitId);
  }
  AdLog::Call(AdNetwork::Applovin, _format, "load");
  ad->BeginLoad();
  if (auto* backend = AdBackend::Current()) backend->Load(ad);
}

bool FullScreenAds::IsReady(const std::string& adUnitId) const {
  std::lock_guard lock(_mutex);
  auto it = _ads.find(adUnitId);
  return it != _ads.end() && it->second->IsShowable();
}

void FullScreenAds::Show(const std::string& adUnitId) {
  AdLog::Call(AdNetwork::Applovin, _format, "show");
  std::shared_ptr<AdObject> ad;
  {
    std::lock_guard lock(_mutex);
    auto it = _ads.find(adUnitId);
    // A unit that never loaded still gets its display-failed event.
    ad = it != _ads.end() ? it->second : MakeAd(adUnitId);
  }
  // The ad made for an unknown unit is not stored, so a later Load starts from an empty slot.
  if (auto* backend = AdBackend::Current()) backend->Show(ad);
}

void FullScreenAds::Reset() {
  std::map<std::string, std::shared_ptr<AdObject>> dropped;
  {
    std::lock_guard lock(_mutex);
    dropped.swap(_ads);
  }
  for (auto& [id, ad] : dropped) ad->MarkDestroyed();
  OnAdLoadedEvent.Clear();
  OnAdLoadFailedEvent.Clear();
  OnAdDisplayedEvent.Clear();
  OnAdDisplayFailedEvent.Clear();
  OnAdHiddenEvent.Clear();
  OnAdReceivedRewardEvent.Clear();
}

}  // namespace platform::ads::applovin
