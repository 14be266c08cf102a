#pragma once
// SDL2 and SDL2_ttf, opened at run time instead of at exec. Mapping them and their sixty
// companions (X11, Wayland, PulseAudio, FreeType, ...) is most of what a process linked with them
// costs before main; opened on a thread of their own, they map while a headless run sets up,
// loads its scene and sends its first requests, none of which needs them. Every SDL function the
// platform calls is a small forwarder (sdl_forwarders.cpp) that waits for the libraries the
// first time it runs, so callers use SDL as usual.
#include <functional>

namespace platform {

class SdlLibrary {
 public:
  enum class Part { Core, Text };

  // Starts opening the libraries on a thread; later calls do nothing. Optional: the first SDL
  // call opens them anyway. `then` runs on the same thread afterwards: more libraries to map at
  // start, one after another on the one thread, since creating a thread waits for any library
  // being mapped meanwhile (glibc holds its TLS lock through dlopen). For the same reason, call
  // it after the threads that start-up makes.
  static void OpenInBackground(std::function<void()> then = {});
  // Opens the libraries now, or waits for the background open; throws IOError naming a library
  // that cannot be opened. For libraries built on SDL that are opened later (SDL2_mixer): they
  // then find it mapped, and the two opens never run at once.
  static void Open();
  // The address of `name` in `part`, once the libraries are open. Throws IOError naming the
  // library or the name when one is missing.
  static void* Symbol(Part part, const char* name);
};

}  // namespace platform
