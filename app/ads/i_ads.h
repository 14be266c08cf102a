#pragma once
// A full-screen ad unit of either network.
#include "app/ads/ads_result.h"

namespace AD::AdsInterfaces {

class IAds {
 public:
  virtual ~IAds() = default;
  // Shows the loaded ad. Reports at most one result to `resultAction` (which may be empty), on
  // the main thread, during the call or later; once it has reported, the unit loads its next ad.
  virtual void ShowAd(AdsResultAction resultAction) = 0;
  // True when ShowAd would present an ad now.
  virtual bool IsAdLoaded() = 0;
  // Starts loading an ad; returns at once.
  virtual void LoadAd() = 0;
};

}  // namespace AD::AdsInterfaces
