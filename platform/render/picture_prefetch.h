#pragma once
// A scene's pictures decoded on threads before the scene loads, so that a window's start pays
// for them while the window opens rather than after it. The host makes one for the scene it is
// about to load; the scene's "sprites" table takes the pictures from it (LoadAll) instead of
// decoding them again.
//
// What is decoded ahead: every distinct file the scene's "sprites" table names, read from the
// scene file itself, when their headers put them within the picture budget (else nothing: the
// load refuses the scene before decoding, as without a prefetch). A picture is taken only when
// its file is unchanged since it was read (size, time, inode); the rest, and every failure, are
// decoded and reported by the load itself, so its errors are the same either way.
//
// Threads: one thread reads the scene and decodes (PictureBatch, several threads). Everything
// else, making, taking and destroying, runs on the thread that loads scenes; that thread joins
// the decoding thread before it reads a result, and it alone sees the current prefetch.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/scene_settings.h"
#include "platform/pictures/picture_batch.h"

namespace platform {

class PicturePrefetch {
 public:
  // Starts decoding the pictures of the scene file at `scenePath`, with the asset folder and the
  // budget of `settings`; it becomes the current prefetch until destroyed (one at a time).
  PicturePrefetch(std::string scenePath, SceneSettings settings);
  // Waits for the decoding thread; what was not taken is freed.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // The pictures of `paths` in that order, as PictureBatch::LoadAll gives them: those the
  // current prefetch holds for an unchanged file from it, the others decoded now. The first call
  // after a prefetch starts waits for it and ends it: later calls decode everything.
  static std::vector<PictureBatch::Result> LoadAll(const std::vector<std::string>& paths);

  // Waits until the decoding thread is done (the tests change files after it).
  void Wait() {
    if (_thread.joinable()) _thread.join();
  }
  // Pictures of this prefetch that a load took.
  size_t Taken() const { return _taken; }

 private:
  struct Decoded;
  void Run();
  std::vector<Decoded> TakeAll();

  std::string _scenePath;
  SceneSettings _settings;
  std::vector<Decoded> _decoded;
  size_t _taken = 0;
  bool _done = false;
  std::jthread _thread;
};

}  // namespace platform
