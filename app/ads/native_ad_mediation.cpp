/*
 * Builds the pool over the given views at construction and hands it the ad id later, through
 * InitializeAdmob.
 */
#include "app/ads/native_ad_mediation.h"

#include <utility>

#include "app/ads/admob/native_ad.h"

namespace AD {

NativeAdMediation::NativeAdMediation(
    Settings::AdSettings* adSettings,
    const std::vector<Native::NativeComponentsContainer*>& nativeAdViews)
    : _admobNativeAd(std::make_unique<Admob::NativeAd>(adSettings, nativeAdViews)) {}

// The pool's type is complete only in this file, and deleting it requires that.
NativeAdMediation::~NativeAdMediation() = default;

void NativeAdMediation::InitializeAdmob(std::string workUnitId) {
  _admobNativeAd->Initialize(std::move(workUnitId));
}

}  // namespace AD
