#pragma once
// What the frame benchmarks share: the app's types registered once, an offscreen renderer on a
// run, the layout of a whole tree, and the "drawn" counter of a measure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/vector2.h"

namespace platform {
class KeyValueStore;
class OffscreenTarget;
class Renderer;
class Runtime;
class ScreenObject;
}  // namespace platform

namespace bench {

// The app's component types, once a process. The log is kept quiet: a scene without its ad
// controller says so once, which is not part of a measure.
void RegisterAppTypesOnce();

// Draws `runtime`'s frames offscreen at width × height pixels.
void AttachOffscreen(platform::Runtime& runtime, int width, int height,
                     std::unique_ptr<platform::OffscreenTarget>& target,
                     std::unique_ptr<platform::Renderer>& renderer);

// Every rectangle of the tree placed, as the layout step does.
void LayoutAll(const platform::ScreenObject& object);

// A finger on the side menu's grip (`gripPath`) pulls a menu `menuWidth` units wide out to
// `percent` and stays down; the finger's point, for the measure to go on moving it.
platform::Vector2 PullMenuOpen(platform::Runtime& runtime, const char* gripPath, float menuWidth,
                               float percent, float screenHeight);
// Where the pull started: the grip's point.
float GripX(platform::Runtime& runtime, const char* gripPath);

// A fresh folder of the system's temporary folder, `name` and the process id, whose data/
// holds the settings store the app reads at start (language, sound, consent), opened for the
// running run (make it once the run exists, end the run first); the folder goes with it.
class ScratchPrefs {
 public:
  explicit ScratchPrefs(const std::string& name);
  ~ScratchPrefs();
  ScratchPrefs(const ScratchPrefs&) = delete;
  ScratchPrefs& operator=(const ScratchPrefs&) = delete;
  const std::filesystem::path& Folder() const { return _folder; }

 private:
  std::filesystem::path _folder;
};

// The "drawn" counter: frames drawn per iteration since `drawnBefore`.
void CountDrawn(benchmark::State& state, const platform::Renderer& renderer, int64_t drawnBefore);

}  // namespace bench
