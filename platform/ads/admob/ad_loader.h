#pragma once
// An AdMob ad loader for native ads: built for an ad unit id, it loads one native ad per LoadAd
// and raises its events on the SDK's event thread, one at a time, with itself as the sender.
// The SDK keeps a loader alive while a load is in flight; afterwards its native ad does.
//
//   auto loader = AdLoader::Builder(id).ForNativeAd().Build();
//   loader->OnNativeAdLoaded.Add([](const std::shared_ptr<AdLoader>& sender,
//                                   const std::shared_ptr<NativeAd>& ad) { ... });
//   loader->LoadAd(request);
#include <memory>
#include <string>

#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/ad_request.h"
#include "platform/ads/admob/native_ad.h"
#include "platform/ads/sdk_event.h"

namespace platform::ads {
class AdObject;
}

namespace platform::ads::admob {

class AdLoader : public std::enable_shared_from_this<AdLoader> {
  struct PrivateTag {};

 public:
  using Sender = std::shared_ptr<AdLoader>;

  class Builder {
   public:
    explicit Builder(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
    Builder& ForNativeAd() {
      _native = true;
      return *this;
    }
    // Throws InvalidOperationError when no ad kind was asked for.
    std::shared_ptr<AdLoader> Build() const;

   private:
    std::string _adUnitId;
    bool _native = false;
  };

  AdLoader(PrivateTag, std::string adUnitId);
  ~AdLoader();
  AdLoader(const AdLoader&) = delete;
  AdLoader& operator=(const AdLoader&) = delete;

  // One native ad. A loader that is still loading ignores a second call.
  void LoadAd(const AdRequest& request);

  SdkEvent<const Sender&, const AdError&> OnAdFailedToLoad;
  SdkEvent<const Sender&> OnNativeAdClicked;
  SdkEvent<const Sender&, const std::shared_ptr<NativeAd>&> OnNativeAdLoaded;

 private:
  std::string _adUnitId;
  std::shared_ptr<AdObject> _ad;
};

}  // namespace platform::ads::admob
