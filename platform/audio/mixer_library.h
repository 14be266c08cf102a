#pragma once
// SDL2_mixer, opened when the first sound needs the device instead of at exec: its decoders
// (FluidSynth with GLib and JACK, FLAC, Opus, MPEG...) are 14 of the libraries the loader would
// otherwise map before main (docs/benchmarks.md, "Start-up"). Internal to platform/audio.
#include <SDL_mixer.h>

#include <string>

namespace platform {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) openAudio;
  decltype(&Mix_CloseAudio) closeAudio;
  decltype(&Mix_QuerySpec) querySpec;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_MasterVolume) masterVolume;
  decltype(&Mix_Volume) volume;
  decltype(&Mix_LoadWAV_RW) loadWavRw;
  decltype(&Mix_FreeChunk) freeChunk;
  decltype(&Mix_PlayChannelTimed) playChannelTimed;
  decltype(&Mix_HaltChannel) haltChannel;
  decltype(&Mix_Playing) playing;
  decltype(&Mix_GetChunk) getChunk;

  // Opens the library once a process; thread-safe. Null when it cannot be opened, with the
  // reason in `error`. It stays open until exit.
  static const MixerLibrary* Open(std::string& error);
  // The library opened before (the sound device is open, or a chunk exists).
  static const MixerLibrary& Opened();
};

}  // namespace platform
