/*
 * Fills one registry with the component types a scene can use: the platform's first, then
 * AddonLoader directly, then the app's modules, each through a function of its own.
 */
#include "app/register_app_types.h"

#include "app/addon_load/addon_loader.h"
#include "app/ads/register_ads_types.h"
#include "app/audio/register_audio_types.h"
#include "app/language/register_language_types.h"
#include "app/particles/register_particles_types.h"
#include "app/services/register_service_types.h"
#include "app/ui/animations/register_animation_types.h"
#include "app/ui/fixed_scroll/register_fixed_scroll_types.h"
#include "app/ui/linked_scroll/register_linked_scroll_types.h"
#include "app/ui/states/register_states_types.h"
#include "platform/core/type_registry.h"
#include "platform/register_platform_types.h"

void RegisterAppTypes(platform::TypeRegistry& registry) {
  platform::RegisterPlatformTypes(registry);
  registry.Register<AddonLoad::AddonLoader>("AddonLoad.AddonLoader");
  // This call also registers two kinds of parameter asset with RecordAssets, which is not handed
  // the registry, so RegisterAppTypes does more than fill its argument.
  UI::Animations::RegisterAnimationTypes(registry);
  Services::RegisterServiceTypes(registry);
  AD::RegisterAdsTypes(registry);
  UI::UIStates::RegisterStatesTypes(registry);
  Language::RegisterLanguageTypes(registry);
  Particles::RegisterParticlesTypes(registry);
  Audio::RegisterAudioTypes(registry);
  UI::FixedScroll::RegisterFixedScrollTypes(registry);
  UI::LinkedScroll::RegisterLinkedScrollTypes(registry);
}
