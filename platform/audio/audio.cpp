#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 256;

// What the opening thread found; read by the main thread once `done` is set.
struct Opening {
  // An SDL thread: SDL frees what it keeps per thread (its error text) when one of its own ends.
  SDL_Thread* thread = nullptr;
  std::atomic<bool> done{false};
  bool wantDummy = false;
  bool ok = false;
  std::string fellBack;  // why the real device did not open, when the dummy one did
  std::string error;
};

struct Device {
  float volume = 1;
  bool wantDummy = false;
  bool openAtFirstPlay = false;
  bool open = false;
  bool failed = false;  // tried and failed: do not retry every play
  int channels = 0;
  std::string driver;
  std::unique_ptr<Opening> opening;
  // SDL's event subsystem, which the audio one needs, started here on the main thread so that
  // the opening thread makes none of what the main thread's SDL calls use.
  bool holdsEvents = false;
};

Device& State() {
  static Device device;
  return device;
}

int MixVolume(float volume) {
  // Rounds to the mixer's 0..128 scale, so 0.5 becomes 64.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Main thread only: SDL's hints are a list that its other calls (the text renderer's among them)
// read without a lock, so the opening thread never changes one.
void ChooseDriver(const char* driver) {
  if (driver)
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  else
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

bool OpenChosenDriver() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// The slow part, safe off the main thread: nothing else in the process touches SDL's audio
// subsystem or the mixer until Finish has run. The driver was chosen before.
void Open(Opening& o) {
  o.ok = OpenChosenDriver();
  if (!o.ok) o.error = SDL_GetError();
}

// Main thread: takes over what Open did.
void Finish(Device& s, Opening& o) {
  if (!o.ok && !o.wantDummy) {
    // No real device: the dummy driver opens at once, so here on the main thread.
    o.fellBack = o.error;
    ChooseDriver("dummy");
    Open(o);
  }
  if (!o.fellBack.empty())
    Log::Info("no sound device (" + o.fellBack + "); sound goes to the dummy driver");
  if (!o.ok) {
    Log::Error("cannot open any sound device: " + o.error);
    s.failed = true;
    return;
  }
  s.open = true;
  const char* name = SDL_GetCurrentAudioDriver();
  s.driver = name ? name : "";
  s.channels = Mix_AllocateChannels(kStartChannels);
  Mix_MasterVolume(MixVolume(s.volume));
}

// Waits for an opening under way and takes it over.
void JoinOpening(Device& s) {
  if (!s.opening) return;
  SDL_WaitThread(s.opening->thread, nullptr);
  std::unique_ptr<Opening> o = std::move(s.opening);
  Finish(s, *o);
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
  // A different driver may work where the last one failed, so the next play tries again.
  s.failed = false;
}

bool Audio::EnsureOpen() {
  auto& s = State();
  JoinOpening(s);
  if (s.open) return true;
  if (s.failed) return false;
  Opening o;
  o.wantDummy = s.wantDummy;
  ChooseDriver(o.wantDummy ? "dummy" : nullptr);
  Open(o);
  Finish(s, o);
  return s.open;
}

void Audio::OpenInBackground() {
  auto& s = State();
  if (s.open || s.failed || s.opening) return;
  if (!s.holdsEvents) s.holdsEvents = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  s.opening = std::make_unique<Opening>();
  Opening* o = s.opening.get();
  o->wantDummy = s.wantDummy;
  ChooseDriver(o->wantDummy ? "dummy" : nullptr);
  o->thread = SDL_CreateThread(
      [](void* data) {
        auto* opening = static_cast<Opening*>(data);
        Open(*opening);
        opening->done.store(true, std::memory_order_release);
        return 0;
      },
      "sound device", o);
  if (!o->thread) {
    // No thread to spare: open it here and now.
    s.opening.reset();
    EnsureOpen();
  }
}

void Audio::OpenAtFirstPlay(bool on) {
  State().openAtFirstPlay = on;
}

bool Audio::PrepareToPlay() {
  if (State().openAtFirstPlay) return EnsureOpen();
  return Poll();
}

bool Audio::Poll() {
  auto& s = State();
  if (s.opening && s.opening->done.load(std::memory_order_acquire)) JoinOpening(s);
  return s.open;
}

bool Audio::IsOpen() {
  return State().open;
}

std::string Audio::DriverName() {
  return State().driver;
}

void Audio::Close() {
  auto& s = State();
  JoinOpening(s);
  s.failed = false;
  const bool held = s.open || s.holdsEvents;
  if (s.open) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (s.holdsEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  if (held && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  s.holdsEvents = false;
  s.open = false;
  s.channels = 0;
  s.driver.clear();
}

int Audio::PlayChunk(void* chunk, float volume) {
  auto& s = State();
  if (!chunk || !Poll()) return 0;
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
  return Poll() ? Mix_Playing(-1) : 0;
}

}  // namespace platform
