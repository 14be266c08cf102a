/*
 * Hooks audio into the platform: AudioClip installs its section, then AudioSource is registered
 * under its string name.
 */
#include "platform/audio/register_audio_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace platform {

void RegisterAudioTypes(TypeRegistry& registry) {
  AudioClip::InstallSection();
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace platform
