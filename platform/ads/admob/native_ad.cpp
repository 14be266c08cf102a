/*
 * Ties screen elements to a loaded ad so that a tap can be traced back to it. The public methods
 * differ only in the role they pass to Register, which logs it with the element's path; the
 * registry is not told the role.
 */
#include "platform/ads/admob/native_ad.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/native_element_registry.h"
#include "platform/core/screen_object.h"

namespace platform::ads::admob {

NativeAd::NativeAd(PrivateTag, std::shared_ptr<AdLoader> loader, std::shared_ptr<AdObject> ad,
                   NativeAssets assets)
    : _loader(std::move(loader)), _ad(std::move(ad)), _assets(std::move(assets)) {}

bool NativeAd::Register(const char* role, ScreenObject* element) {
  if (!element) return false;
  AdLog::Call(AdNetwork::Admob, AdFormat::Native, role, {{"element", element->Path()}});
  // The registry gets the ad object and a shared pointer to this NativeAd. shared_from_this throws
  // std::bad_weak_ptr unless a shared_ptr already owns the object.
  NativeElementRegistry::Register(element, _ad, shared_from_this());
  _registered.push_back(element);
  return true;
}

bool NativeAd::RegisterAdvertiserTextObject(ScreenObject* element) {
  return Register("register-advertiser", element);
}

bool NativeAd::RegisterBodyTextObject(ScreenObject* element) {
  return Register("register-body", element);
}

bool NativeAd::RegisterHeadlineTextObject(ScreenObject* element) {
  return Register("register-headline", element);
}

bool NativeAd::RegisterCallToActionObject(ScreenObject* element) {
  return Register("register-call-to-action", element);
}

bool NativeAd::RegisterIconImageObject(ScreenObject* element) {
  return Register("register-icon", element);
}

size_t NativeAd::RegisterImageObjects(const std::vector<ScreenObject*>& elements) {
  size_t count = 0;
  // For {a, null, b} this returns 2, and a and b are appended in that order.
  for (auto* element : elements)
    if (Register("register-image", element)) ++count;
  return count;
}

bool NativeAd::RegisterAdChoicesLogoObject(ScreenObject* element) {
  return Register("register-ad-choices-logo", element);
}

}  // namespace platform::ads::admob
