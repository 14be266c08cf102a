#pragma once
// A loaded AdMob native ad: its parts, and the screen elements that the app registers as showing
// them. A tap on a registered element whose BoxCollider is enabled raises the loader's
// OnNativeAdClicked. Registration is a screen change: main thread only. A registered element
// keeps its ad alive until it is registered with another ad.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/native_assets.h"
#include "platform/core/forward.h"

namespace platform::ads {
class AdObject;
}

namespace platform::ads::admob {

class AdLoader;

class NativeAd : public std::enable_shared_from_this<NativeAd> {
  struct PrivateTag {};

 public:
  // Made by the loader that loaded it, which it keeps alive (clicks are the loader's events).
  NativeAd(PrivateTag, std::shared_ptr<AdLoader> loader, std::shared_ptr<AdObject> ad,
           NativeAssets assets);

  // Empty when the ad has no such part.
  const std::string& GetAdvertiserText() const { return _assets.advertiser; }
  const std::string& GetBodyText() const { return _assets.body; }
  const std::string& GetHeadlineText() const { return _assets.headline; }
  const std::string& GetCallToActionText() const { return _assets.callToAction; }
  // Null when the ad has no such picture; the list may be empty.
  std::shared_ptr<Texture> GetIconTexture() const { return _assets.icon; }
  const std::vector<std::shared_ptr<Texture>>& GetImageTextures() const { return _assets.images; }
  std::shared_ptr<Texture> GetAdChoicesLogoTexture() const { return _assets.adChoicesLogo; }

  // Each returns false (and registers nothing) for a null element.
  bool RegisterAdvertiserTextObject(ScreenObject* element);
  bool RegisterBodyTextObject(ScreenObject* element);
  bool RegisterHeadlineTextObject(ScreenObject* element);
  bool RegisterCallToActionObject(ScreenObject* element);
  bool RegisterIconImageObject(ScreenObject* element);
  // The number of elements registered (null entries are skipped).
  size_t RegisterImageObjects(const std::vector<ScreenObject*>& elements);
  bool RegisterAdChoicesLogoObject(ScreenObject* element);

  // The elements registered so far, in order.
  const std::vector<ScreenObject*>& RegisteredObjects() const { return _registered; }

 private:
  friend class AdLoader;
  bool Register(const char* role, ScreenObject* element);
  std::shared_ptr<AdLoader> _loader;
  std::shared_ptr<AdObject> _ad;
  NativeAssets _assets;
  std::vector<ScreenObject*> _registered;
};

}  // namespace platform::ads::admob
