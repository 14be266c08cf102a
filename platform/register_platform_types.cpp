/*
 * Fills one registry with the platform's types: the record asset section is installed first,
 * StartEvent is registered directly, and each module's own function then adds its types. A further
 * module needs its call here too.
 */
#include "platform/register_platform_types.h"

#include "platform/audio/register_audio_types.h"
#include "platform/core/record_assets.h"
#include "platform/core/start_event.h"
#include "platform/core/type_registry.h"
#include "platform/particles/register_particle_types.h"
#include "platform/render/register_render_types.h"
#include "platform/tween/register_tween_types.h"
#include "platform/ui/register_ui_types.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
  RecordAssets::InstallSection();
  registry.Register<StartEvent>("StartEvent");
  RegisterTweenTypes(registry);
  RegisterUiTypes(registry);
  RegisterRenderTypes(registry);
  RegisterAudioTypes(registry);
  RegisterParticleTypes(registry);
}

}  // namespace platform
