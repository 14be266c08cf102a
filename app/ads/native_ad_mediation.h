#pragma once
// Native ads come from AdMob only: the mediation holds the AdMob native-ad pool.
#include <memory>
#include <string>
#include <vector>

namespace AD {

namespace Settings {
class AdSettings;
}
namespace Admob {
class NativeAd;
}
namespace Native {
class NativeComponentsContainer;
}

class NativeAdMediation {
 public:
  NativeAdMediation(Settings::AdSettings* adSettings,
                    const std::vector<Native::NativeComponentsContainer*>& nativeAdViews);
  ~NativeAdMediation();
  NativeAdMediation(const NativeAdMediation&) = delete;
  NativeAdMediation& operator=(const NativeAdMediation&) = delete;

  void InitializeAdmob(std::string workUnitId);

  Admob::NativeAd& Pool() const { return *_admobNativeAd; }

 private:
  const std::unique_ptr<Admob::NativeAd> _admobNativeAd;
};

}  // namespace AD
