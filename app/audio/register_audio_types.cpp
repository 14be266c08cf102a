/*
 * Registers the audio components under fixed text names. The names are written out and not derived
 * from the classes, so renaming a class leaves its registered name as it was until the string is
 * changed too.
 */
#include "app/audio/register_audio_types.h"

#include "app/audio/audio_toggle_button.h"
#include "app/audio/on_audio_mute_sprite_changer.h"
#include "app/audio/on_audio_mute_text_changer.h"
#include "app/audio/sound_player_on_tap.h"
#include "platform/core/type_registry.h"

namespace Audio {

void RegisterAudioTypes(platform::TypeRegistry& registry) {
  registry.Register<AudioToggleButton>("Audio.AudioToggleButton");
  registry.Register<OnAudioMuteTextChanger>("Audio.OnAudioMuteTextChanger");
  registry.Register<OnAudioMuteSpriteChanger>("Audio.OnAudioMuteSpriteChanger");
  registry.Register<SoundPlayerOnTap>("Audio.SoundPlayerOnTap");
}

}  // namespace Audio
