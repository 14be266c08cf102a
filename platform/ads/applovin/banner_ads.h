#pragma once
// AppLovin banners, keyed by ad unit id, as Sdk::Banner() gives them: created at a position,
// loaded on request, off screen until shown. A loaded banner refreshes itself until its
// automatic refresh is stopped; every refresh raises OnAdLoadedEvent again.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/applovin/ad_info.h"
#include "platform/ads/applovin/error_info.h"
#include "platform/ads/sdk_event.h"
#include "platform/ui/color.h"

namespace platform::ads {
class AdObject;
}

namespace platform::ads::applovin {

enum class BannerPosition { TopCenter, BottomCenter };

class BannerAds {
 public:
  BannerAds() = default;
  BannerAds(const BannerAds&) = delete;
  BannerAds& operator=(const BannerAds&) = delete;

  // 320 x 50 UI units. Creating a unit again replaces its banner.
  void Create(const std::string& adUnitId, BannerPosition position);
  void SetBackgroundColor(const std::string& adUnitId, const Color& color);
  void StopAutoRefresh(const std::string& adUnitId);
  void StartAutoRefresh(const std::string& adUnitId);
  // Calls for a unit that was not created are logged and ignored.
  void Load(const std::string& adUnitId);
  void Show(const std::string& adUnitId);
  void Hide(const std::string& adUnitId);
  void Destroy(const std::string& adUnitId);

  SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
  SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;

  void Reset();

 private:
  std::shared_ptr<AdObject> Find(const std::string& adUnitId, const char* what) const;

  mutable std::mutex _mutex;
  std::map<std::string, std::shared_ptr<AdObject>> _banners;
};

}  // namespace platform::ads::applovin
