/*
 * Moves containers between a queue of free ones and a map of those showing an ad, and parks
 * surplus ads in a queue of spares. Initialize stores the id and starts the loads, each on a
 * loader of its own whose events are posted through the hand-off link to the handlers. A loaded ad
 * takes the front free container or joins the spares; a click gives its container to the oldest
 * spare, or frees it and starts new loads. The loader pointer ties a click back to the container
 * its ad fills.
 */
#include "app/ads/admob/native_ad.h"

#include "app/ads/native/native_components_container.h"
#include "app/ads/settings/ad_settings.h"
#include "app/ads/settings/admob_settings.h"
#include "platform/core/log.h"

namespace AD::Admob {

using platform::ads::admob::AdError;

NativeAd::NativeAd(Settings::AdSettings* adSettings, const std::vector<Container*>& nativeAdViews)
    : _adSettings(adSettings) {
  // Null entries are left out here, so the handlers can use a container unchecked and the load
  // counts cover real views only.
  for (auto* container : nativeAdViews)
    if (container) _unusedNativeAdViews.push_back(container);
}

NativeAd::~NativeAd() = default;

void NativeAd::Initialize(std::string admobId) {
  _admobId = std::move(admobId);
  // With 3 free containers this starts 6 loads: if all succeed, the first 3 ads fill the
  // containers and the other 3 become spares.
  LoadAd(2 * _unusedNativeAdViews.size());
}

void NativeAd::LoadAd(size_t count) {
  for (size_t i = 0; i < count; ++i) LoadAd();
}

void NativeAd::LoadAd() {
  auto* admob = _adSettings->AdmobSettings();
  if (_admobId.empty() || !admob || !admob->IsEnabled()) return;
  auto loader = Loader::Builder(_admobId).ForNativeAd().Build();
  auto link = _handOff.GetLink();
  // Raised on the SDK's thread, one at a time; handed over in that order. The listeners touch
  // nothing of this unit there and reach it only through the link, which drops the work once the
  // unit is gone, so they stay with the loader for its life.
  loader->OnAdFailedToLoad
      .Add([this, link](const std::shared_ptr<Loader>& sender, const AdError& error) {
        link.Post([this, sender, error] { OnNativeAdFailedToLoad(sender, error); });
      })
      .Detach();
  loader->OnNativeAdClicked
      .Add([this, link](const std::shared_ptr<Loader>& sender) {
        link.Post([this, sender] { OnNativeAdClicked(sender); });
      })
      .Detach();
  loader->OnNativeAdLoaded
      .Add([this, link](const std::shared_ptr<Loader>& sender,
                        const std::shared_ptr<SdkNativeAd>& ad) {
        link.Post([this, sender, ad] { OnNativeAdLoaded(sender, ad); });
      })
      .Detach();
  // The request goes out last, once the listeners are attached, so even an event raised at once
  // finds them.
  loader->LoadAd(admob->GetBuildedRequest());
}

void NativeAd::OnNativeAdLoaded(const std::shared_ptr<Loader>& sender,
                                const std::shared_ptr<SdkNativeAd>& ad) {
  platform::Log::Info("AdLoaderOnOnNativeAdLoaded");
  if (!_unusedNativeAdViews.empty()) {
    Container* container = _unusedNativeAdViews.front();
    _unusedNativeAdViews.pop_front();
    // Holding the loader as the key also keeps it alive while its ad fills the container.
    _usedNativeAdViews[sender] = container;
    RegisterNativeAd(ad, container);
    return;
  }
  _unusedNativeAds.emplace_back(sender, ad);
}

void NativeAd::OnNativeAdClicked(const std::shared_ptr<Loader>& sender) {
  auto used = _usedNativeAdViews.find(sender);
  // A click that was already handled has no container any more.
  if (used != _usedNativeAdViews.end()) {
    Container* container = used->second;
    _usedNativeAdViews.erase(used);
    if (!_unusedNativeAds.empty()) {
      // A copy, because pop_front destroys the queue's element while its ad and loader are still
      // needed below.
      Native::LoadedNativeLinks spare = _unusedNativeAds.front();
      _unusedNativeAds.pop_front();
      RegisterNativeAd(spare.NativeAd, container);
      _usedNativeAdViews[spare.AdLoader] = container;
      // The clicked ad is dropped; no load is started.
    } else {
      container->Object()->SetActive(false);
      _unusedNativeAdViews.push_back(container);
      // Counted after the push, so the freed container is included: if it is the only free one, 2
      // loads start, one to refill it and one for a spare.
      LoadAd(2 * _unusedNativeAdViews.size());
    }
  }
  platform::Log::Info("AdLoaderOnOnNativeAdClicked");
}

void NativeAd::OnNativeAdFailedToLoad(const std::shared_ptr<Loader>&, const AdError& error) {
  // A load takes no container until it succeeds, so a failure has nothing to give back.
  platform::Log::Error(error.GetMessage());
}

void NativeAd::RegisterNativeAd(const std::shared_ptr<SdkNativeAd>& nativeAd,
                                Container* container) {
  if (auto* o = container->SetAdvertiserText(nativeAd->GetAdvertiserText()))
    nativeAd->RegisterAdvertiserTextObject(o);
  if (auto* o = container->SetBodyText(nativeAd->GetBodyText()))
    nativeAd->RegisterBodyTextObject(o);
  if (auto* o = container->SetHeadlineText(nativeAd->GetHeadlineText()))
    nativeAd->RegisterHeadlineTextObject(o);
  if (auto* o = container->SetButtonText(nativeAd->GetCallToActionText()))
    nativeAd->RegisterCallToActionObject(o);
  if (auto* o = container->SetIconTexture(nativeAd->GetIconTexture()))
    nativeAd->RegisterIconImageObject(o);
  const auto& images = nativeAd->GetImageTextures();
  // Only the first image is used. Without images the setter still runs, with null.
  auto imageObjects = container->SetImageTexture(images.empty() ? nullptr : images.front());
  if (!imageObjects.empty()) nativeAd->RegisterImageObjects(imageObjects);
  if (auto* o = container->SetAdChoicesLogoTexture(nativeAd->GetAdChoicesLogoTexture()))
    nativeAd->RegisterAdChoicesLogoObject(o);
  // Activated last, so a container hidden by an earlier click reappears with its new content
  // already set.
  container->Object()->SetActive(true);
}

}  // namespace AD::Admob
