#include "platform/media/sdl_library.h"

#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/run_time_library.h"

namespace platform {

namespace {

// The sonames of the libraries the build's headers belong to. With the deep binding of
// kRunTimeLibraryFlags, SDL's own calls between its functions also bind inside SDL, not to the
// forwarders that the executable exports (it is linked with -rdynamic for stack traces).
constexpr const char* kLibraryNames[] = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0"};
constexpr int kParts = 2;

// Joins the background open at exit.
struct Joiner {
  ~Joiner() {
    if (thread.joinable()) thread.join();
  }
  std::thread thread;
};

// Never destroyed: a forwarder may run for the first time in another object's destructor at
// exit (a font closed by the font cache).
class Opener {
 public:
  void StartInBackground(std::function<void()> then) {
    std::lock_guard lock(_mutex);
    if (_started) return;
    _started = true;
    static Joiner joiner;
    joiner.thread = std::thread([this, then = std::move(then)] {
      OpenOnce();
      if (then) then();
    });
  }

  void* Library(int part) {
    OpenOnce();
    if (!_handles[part]) throw IOError(_failure);
    return _handles[part];
  }

 private:
  void OpenOnce() {
    std::call_once(_once, [this] {
      for (int part = 0; part < kParts; ++part) {
        _handles[part] = dlopen(kLibraryNames[part], kRunTimeLibraryFlags);
        if (!_handles[part] && _failure.empty()) {
          const char* reason = dlerror();
          _failure = std::string("cannot open the media library ") + kLibraryNames[part] + ": " +
                     (reason ? reason : "not found");
        }
      }
    });
  }

  std::mutex _mutex;
  bool _started = false;
  std::once_flag _once;
  void* _handles[kParts] = {};
  std::string _failure;  // the first library that did not open
};

Opener& TheOpener() {
  static Opener& opener = *new Opener;
  return opener;
}

}  // namespace

void SdlLibrary::OpenInBackground(std::function<void()> then) {
  TheOpener().StartInBackground(std::move(then));
}

void SdlLibrary::Open() {
  for (int part = 0; part < kParts; ++part) TheOpener().Library(part);
}

void* SdlLibrary::Symbol(Part part, const char* name) {
  int index = static_cast<int>(part);
  void* address = dlsym(TheOpener().Library(index), name);
  if (!address)
    throw IOError(std::string("the media library ") + kLibraryNames[index] + " lacks " + name);
  return address;
}

}  // namespace platform
