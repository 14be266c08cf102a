#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 256;

struct Device {
  float volume = 1;
  bool wantDummy = false;
  bool open = false;
  bool failed = false;  // tried and failed: do not retry every play
  int channels = 0;
  std::string driver;
};

Device& State() {
  static Device device;
  return device;
}

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool OpenWith(const char* driver) {
  if (driver)
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  else
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

void Audio::SetVolume(float volume) {
  auto& s = State();
  s.volume = std::clamp(volume, 0.0f, 1.0f);
  if (s.open) Mix_MasterVolume(MixVolume(s.volume));
}

float Audio::Volume() {
  return State().volume;
}

void Audio::UseDummyDriver(bool dummy) {
  auto& s = State();
  if (s.wantDummy == dummy) return;
  s.wantDummy = dummy;
  s.failed = false;
}

bool Audio::EnsureOpen() {
  auto& s = State();
  if (s.open) return true;
  if (s.failed) return false;
  bool ok = OpenWith(s.wantDummy ? "dummy" : nullptr);
  if (!ok && !s.wantDummy) {
    Log::Info(std::string("no sound device (") + SDL_GetError() +
              "); sound goes to the dummy driver");
    ok = OpenWith("dummy");
  }
  if (!ok) {
    Log::Error(std::string("cannot open any sound device: ") + SDL_GetError());
    s.failed = true;
    return false;
  }
  s.open = true;
  const char* name = SDL_GetCurrentAudioDriver();
  s.driver = name ? name : "";
  s.channels = Mix_AllocateChannels(kStartChannels);
  Mix_MasterVolume(MixVolume(s.volume));
  return true;
}

bool Audio::IsOpen() {
  return State().open;
}

std::string Audio::DriverName() {
  return State().driver;
}

void Audio::Close() {
  auto& s = State();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  s.open = false;
  s.channels = 0;
  s.driver.clear();
}

int Audio::PlayChunk(void* chunk, float volume) {
  auto& s = State();
  if (!chunk || !EnsureOpen()) return 0;
  int channel = Mix_PlayChannelTimed(-1, static_cast<Mix_Chunk*>(chunk), 0, -1);
  if (channel < 0 && s.channels < kMaxChannels) {
    s.channels = Mix_AllocateChannels(std::min(s.channels * 2, kMaxChannels));
    channel = Mix_PlayChannelTimed(-1, static_cast<Mix_Chunk*>(chunk), 0, -1);
  }
  if (channel < 0) {
    Log::Error(std::string("cannot play a sound: ") + SDL_GetError());
    return PlayingCount();
  }
  Mix_Volume(channel, MixVolume(volume));
  return PlayingCount();
}

int Audio::PlayingCount() {
  return State().open ? Mix_Playing(-1) : 0;
}

}  // namespace platform
