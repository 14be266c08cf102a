/*
 * Loads SDL2_mixer at run time and fills a table of function pointers that the audio code calls
 * through. Open does the work once per process and remembers the outcome, success or failure;
 * Opened then hands out the table without trying to load anything, so a successful Open has to
 * come first.
 */
#include "platform/audio/mixer_library.h"

#include <dlfcn.h>

#include <cassert>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/media/sdl_library.h"

namespace platform {

namespace {

// The soname of the SDL2_mixer the build's headers belong to.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

struct Loaded {
  std::once_flag once;
  MixerLibrary mixer;
  const MixerLibrary* opened = nullptr;  // set inside `once`
  std::string failure;
};

Loaded& TheLibrary() {
  static Loaded loaded;
  return loaded;
}

template <typename Function>
bool Resolve(void* library, const char* name, Function& out, std::string& error) {
  // Function takes its type from the table's field, which comes from the mixer's header, so the
  // cast matches the declared signature.
  out = reinterpret_cast<Function>(dlsym(library, name));
  if (!out) error = std::string("SDL2_mixer lacks ") + name;
  return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Open(std::string& error) {
  Loaded& loaded = TheLibrary();
  std::call_once(loaded.once, [&loaded] {
    std::string& failure = loaded.failure;
    // Caught inside the once block because an exception leaving it would keep the flag unset, and
    // the next Open would run it all again.
    try {
      SdlLibrary::Open();
    } catch (const IOError& e) {
      failure = std::string("cannot open the sound library: ") + e.what();
      return;
    }
    // RTLD_NOW binds every symbol here, so an unresolved one fails the open and not a later call.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* reason = dlerror();
      failure = std::string("cannot open the sound library: ") + (reason ? reason : kLibraryName);
      return;
    }
    MixerLibrary& m = loaded.mixer;
    // The chain stops at the first missing function, so the failure names that one.
    bool ok = Resolve(library, "Mix_OpenAudio", m.openAudio, failure) &&
              Resolve(library, "Mix_CloseAudio", m.closeAudio, failure) &&
              Resolve(library, "Mix_QuerySpec", m.querySpec, failure) &&
              Resolve(library, "Mix_AllocateChannels", m.allocateChannels, failure) &&
              Resolve(library, "Mix_MasterVolume", m.masterVolume, failure) &&
              Resolve(library, "Mix_Volume", m.volume, failure) &&
              Resolve(library, "Mix_LoadWAV_RW", m.loadWavRw, failure) &&
              Resolve(library, "Mix_FreeChunk", m.freeChunk, failure) &&
              Resolve(library, "Mix_PlayChannelTimed", m.playChannelTimed, failure) &&
              Resolve(library, "Mix_HaltChannel", m.haltChannel, failure) &&
              Resolve(library, "Mix_Playing", m.playing, failure) &&
              Resolve(library, "Mix_GetChunk", m.getChunk, failure);
    // Set only when every function was found; a partly filled table is never handed out.
    if (ok) loaded.opened = &loaded.mixer;
  });
  // Later callers get the stored reason too, as a failed load is not retried.
  if (!loaded.opened) error = loaded.failure;
  return loaded.opened;
}

const MixerLibrary& MixerLibrary::Opened() {
  assert(TheLibrary().opened);
  return *TheLibrary().opened;
}

}  // namespace platform
