#include "platform/media/sdl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/errors.h"

namespace platform {

namespace {

// The sonames of the libraries the build's headers belong to.
constexpr const char* kLibraryNames[] = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0"};
constexpr int kParts = 2;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSARY_NO_DEEPBIND 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSARY_NO_DEEPBIND 1
#endif
#endif

// As for libcurl (platform/net/curl_library.cpp): the libraries look their symbols up in their own
// tree first, which is where they are defined; the sanitizer runtimes refuse the flag.
#ifdef TESSARY_NO_DEEPBIND
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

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
        _handles[part] = dlopen(kLibraryNames[part], kOpenFlags);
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
