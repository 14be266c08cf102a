#pragma once
// The global output volume (what a listener hears, 0 silent to 1 full) and the one sound device.
// Opening a device can take a tenth of a second (more on a machine with none, where every driver
// is tried), so a window opens it on a thread after the first frame; until it is open, plays play
// nothing. Headless runs use SDL's dummy driver, which consumes sound in real time without
// playing it, and open it at their first play (OpenAtFirstPlay): closing a device costs a fixed
// 50-70 ms (SDL lets two buffers drain), which a run that plays nothing need not pay. Main
// thread only (the opening thread is this class's own).
#include <string>

namespace platform {

class Audio {
 public:
  // Clamped to 0..1; applies to clips already playing.
  static void SetVolume(float volume);
  static float Volume();

  // Asks for SDL's dummy driver (headless runs); takes effect when the device next opens.
  static void UseDummyDriver(bool dummy);
  // Opens the device (falling back to the dummy driver), waiting for an opening under way; false
  // when not even the dummy driver opens.
  static bool EnsureOpen();
  // Starts opening the device on a thread; nothing when it is open, opening or failed to open.
  static void OpenInBackground();
  // When on, the first play opens the device then and there (PrepareToPlay); off by default.
  static void OpenAtFirstPlay(bool on);
  // Before a play: opens the device when plays open it; true when the device is open.
  static bool PrepareToPlay();
  // Takes over a device that the thread has opened; true when the device is open.
  static bool Poll();
  // Open and taken over (Poll).
  static bool IsOpen();
  // The driver in use ("dummy", "pulseaudio", ...), "" while closed.
  static std::string DriverName();
  static void Close();

  // Plays decoded samples on a free channel, adding channels when all are busy, so one-shots
  // overlap. Returns the number of channels playing afterwards (0 when nothing could play, as
  // before the device is open: that is no error).
  static int PlayChunk(void* chunk, float volume);
  // Channels playing right now.
  static int PlayingCount();
};

}  // namespace platform
