#include "platform/render/register_render_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/render/render_assets.h"

namespace platform {

void RegisterRenderTypes(platform::TypeRegistry& registry) {
  RenderAssets::InstallSections();
  AudioClip::InstallSection();
  registry.Register<AudioSource>("AudioSource");
  registry.Register<ParticleEffect>("ParticleEffect");
  registry.Register<Camera>("Camera");
}

}  // namespace platform
