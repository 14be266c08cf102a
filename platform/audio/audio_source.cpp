/*
 * Plays clips through the shared device and logs each play of a non-null clip; Awake and Play both
 * end in PlayOneShot.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/core/event_log.h"
#include "platform/core/screen_object.h"

namespace platform {

void AudioSource::Describe(Describer& d) {
  d.Field("clip", clip);
  d.Field("volume", volume);
  d.Field("mute", mute);
  d.Field("playOnAwake", playOnAwake);
  d.Method("Play", &AudioSource::Play);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  PlayOneShot(clip);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) return;
  float own = mute ? 0 : std::clamp(volume * volumeScale, 0.0f, 1.0f);
  // Must come before Chunk(), which decodes only while the device is open.
  Audio::PrepareToPlay();
  int playing = Audio::PlayChunk(oneShot->Chunk(), own);
  // Written even when nothing could play. With own 0.4 and a global volume of 0.5, the event
  // reports 0.2.
  EventLog::Instance().Write("sound", {{"clip", oneShot->AssetName()},
                                       {"object", Object() ? Object()->Path() : std::string()},
                                       {"volume", own * Audio::Volume()},
                                       {"playing", playing}});
}

}  // namespace platform
