#pragma once
// A scene file parsed and its pictures decoded on threads before the scene loads, so that a
// window's start pays for them while the window opens rather than after it. The host makes one
// for the scene it is about to load and loads the document it parsed (TakeDocument); the
// scene's "sprites" tables take the pictures from it (LoadAll) instead of decoding them again.
//
// What is decoded ahead: every distinct file that a "sprites" table of the scene or of its
// asset files ("assetFiles") names, when their headers put them within the picture budget
// (else nothing: the load refuses the scene before decoding, as without a prefetch). The
// document and each picture are taken only when their file still holds the bytes it held when
// read; the rest, and every failure, are read and reported by the load itself, so its errors
// are the same either way.
//
// Threads: one thread parses and decodes (PictureBatch, several threads). Everything else,
// making, taking and destroying, runs on the thread that loads scenes, which alone sees the
// current prefetch: it reads the document after the prefetch's thread says it is parsed (a
// promise), and the pictures after joining that thread.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/describer.h"
#include "platform/core/scene_settings.h"
#include "platform/pictures/picture_batch.h"

namespace platform {

class ScenePrefetch {
 public:
  // Starts parsing the scene file at `scenePath` and decoding its pictures, with the asset
  // folder and the budget of `settings`; it becomes the current prefetch until destroyed (one at
  // a time).
  ScenePrefetch(std::string scenePath, SceneSettings settings);
  // Waits for the prefetch's thread; what was not taken is freed.
  ~ScenePrefetch();
  ScenePrefetch(const ScenePrefetch&) = delete;
  ScenePrefetch& operator=(const ScenePrefetch&) = delete;

  // The document of `scenePath` as the current prefetch parsed it, when it is that scene's, it
  // parsed and the file is unchanged since; else nothing (the load reads the file itself). Waits
  // for the parse only; once only, and not after LoadAll ended the prefetch.
  static std::optional<Json> TakeDocument(const std::string& scenePath);

  // The pictures of `paths` in that order, as PictureBatch::LoadAll gives them: those the
  // current prefetch holds for an unchanged file from it, the others decoded now. The first call
  // after a prefetch starts waits for it and ends it: later calls decode everything.
  static std::vector<PictureBatch::Result> LoadAll(const std::vector<std::string>& paths);

  // Waits until the prefetch's thread is done (the tests change files after it).
  void Wait() {
    if (_thread.joinable()) _thread.join();
  }
  // Pictures of this prefetch that a load took.
  size_t Taken() const { return _taken; }

 private:
  // A picture file larger than this is left to the load.
  static constexpr size_t kMaxPictureFileBytes = size_t{64} << 20;
  // The whole file into `out`; false when it cannot be read or holds more than `limit` bytes.
  static bool ReadWhole(const std::string& path, size_t limit, std::string& out);
  // True when the file still holds exactly `bytes`.
  static bool Unchanged(const std::string& path, const std::string& bytes);
  struct Decoded;
  void Run();
  std::vector<Decoded> TakeAll();

  std::string _scenePath;
  SceneSettings _settings;
  std::optional<Json> _document;
  std::string _documentBytes;
  // Set once the document is read (or found unreadable).
  std::promise<void> _parsed;
  bool _documentTaken = false;
  std::vector<Decoded> _decoded;
  size_t _taken = 0;
  bool _done = false;
  std::jthread _thread;
};

}  // namespace platform
