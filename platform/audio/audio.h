#pragma once
// The global output volume (what a listener hears, 0 silent to 1 full) and the one sound device.
// The device opens on first use; headless runs use SDL's dummy driver, which consumes sound in
// real time without playing it. Main thread only.
#include <string>

namespace platform {

class Audio {
 public:
  // Clamped to 0..1; applies to clips already playing.
  static void SetVolume(float volume);
  static float Volume();

  // Asks for SDL's dummy driver (headless runs); takes effect when the device next opens.
  static void UseDummyDriver(bool dummy);
  // Opens the device (falling back to the dummy driver); false when not even that opens.
  static bool EnsureOpen();
  static bool IsOpen();
  // The driver in use ("dummy", "pulseaudio", ...), "" while closed.
  static std::string DriverName();
  static void Close();

  // Plays decoded samples on a free channel, adding channels when all are busy, so one-shots
  // overlap. Returns the number of channels playing afterwards (0 when nothing could play).
  static int PlayChunk(void* chunk, float volume);
  // Channels playing right now.
  static int PlayingCount();
};

}  // namespace platform
