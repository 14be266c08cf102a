#pragma once
// An AdMob banner view: created for an ad unit id with a size and a position, loaded with a
// request, shown and hidden by the app. It stays off screen until Show is called. The SDK may
// refresh a loaded banner by itself: every refresh raises OnBannerAdLoaded again.
#include <memory>
#include <string>

#include "platform/ads/admob/ad_error.h"
#include "platform/ads/admob/ad_request.h"
#include "platform/ads/admob/ad_size.h"
#include "platform/ads/sdk_event.h"

namespace platform::ads {
class AdObject;
}

namespace platform::ads::admob {

class BannerView : public std::enable_shared_from_this<BannerView> {
  struct PrivateTag {};

 public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size,
                                            AdPosition position);
  BannerView(PrivateTag, const std::string& adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  SdkEvent<> OnBannerAdLoaded;
  SdkEvent<const AdError&> OnBannerAdLoadFailed;

 private:
  void Connect();
  std::shared_ptr<AdObject> _ad;
};

}  // namespace platform::ads::admob
