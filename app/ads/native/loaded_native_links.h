#pragma once
// A loaded native ad and the loader that produced it; the loader traces a click on the ad, once
// it is shown, back to its container.
#include <memory>
#include <utility>

#include "platform/ads/admob/ad_loader.h"
#include "platform/ads/admob/native_ad.h"

namespace AD::Native {

class LoadedNativeLinks {
 public:
  LoadedNativeLinks(std::shared_ptr<platform::ads::admob::AdLoader> adLoader,
                    std::shared_ptr<platform::ads::admob::NativeAd> nativeAd)
      : AdLoader(std::move(adLoader)), NativeAd(std::move(nativeAd)) {}

  const std::shared_ptr<platform::ads::admob::AdLoader> AdLoader;
  const std::shared_ptr<platform::ads::admob::NativeAd> NativeAd;
};

}  // namespace AD::Native
