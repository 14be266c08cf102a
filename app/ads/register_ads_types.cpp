/*
 * Ties each component type to a string name in the registry the caller passes in. The names are
 * literals independent of the C++ identifiers, so renaming a class leaves its registered name as
 * it was.
 */
#include "app/ads/register_ads_types.h"

#include "app/ads/ads_controller.h"
#include "app/ads/ads_runner.h"
#include "app/ads/native/disable_if_overlaps.h"
#include "app/ads/native/enable_if_fully_overlaps.h"
#include "app/ads/native/native_components_container.h"
#include "app/ads/settings/ad_settings.h"
#include "app/ads/ui/ads_toggle.h"
#include "platform/core/type_registry.h"

namespace AD {

void RegisterAdsTypes(platform::TypeRegistry& registry) {
  registry.Register<Settings::AdSettings>("AD.Settings.AdSettings");
  registry.Register<AdsController>("AD.AdsController");
  registry.Register<AdsRunner>("AD.AdsRunner");
  registry.Register<UI::AdsToggle>("AD.UI.AdsToggle");
  registry.Register<Native::NativeComponentsContainer>("AD.Native.NativeComponentsContainer");
  // The two concrete overlap components are listed without their base, ActionIfOverlaps, which is
  // abstract and cannot be instantiated.
  registry.Register<Native::DisableIfOverlaps>("AD.Native.DisableIfOverlaps");
  registry.Register<Native::EnableIfFullyOverlaps>("AD.Native.EnableIfFullyOverlaps");
}

}  // namespace AD
