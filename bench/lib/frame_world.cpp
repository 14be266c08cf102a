/*
 * Supports the frame benchmarks by preparing the process, hooking an offscreen renderer to a run,
 * and driving or measuring frames. Types are registered before a scene is loaded. A measure then
 * either calls the layout walk directly or lets the run's frames draw. The simulated finger goes
 * through the global input queue, so each queued event is followed by a frame.
 */
#include "bench/lib/frame_world.h"

#include <unistd.h>

#include <algorithm>

#include "app/register_app_types.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen_object.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_queue.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/rect_layout.h"

namespace bench {

void RegisterAppTypesOnce() {
  static bool registered = false;
  if (registered) return;
  RegisterAppTypes(platform::TypeRegistry::Instance());
  platform::Log::SetQuiet(true);
  registered = true;
}

ScratchPrefs::ScratchPrefs(const std::string& name)
    : _folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(_folder / "data");
  platform::KeyValueStore::OpenForRun((_folder / "data/prefs.sqlite").string());
}

ScratchPrefs::~ScratchPrefs() {
  // The error_code overload reports failure without throwing, so a folder that can't be removed is
  // left behind quietly.
  std::error_code ignored;
  std::filesystem::remove_all(_folder, ignored);
}

void AttachOffscreen(platform::Runtime& runtime, int width, int height,
                     std::unique_ptr<platform::OffscreenTarget>& target,
                     std::unique_ptr<platform::Renderer>& renderer) {
  target = std::make_unique<platform::OffscreenTarget>(width, height);
  renderer = std::make_unique<platform::Renderer>(*target);
  renderer->Attach(runtime);
}

void LayoutAll(const platform::ScreenObject& object) {
  for (auto& child : object.Children()) {
    // Keeps the compiler from dropping the unused rectangle; the object passed in first is not
    // measured itself, only its descendants.
    benchmark::DoNotOptimize(platform::RectTransforms::WorldRect(*child));
    LayoutAll(*child);
  }
}

float GripX(platform::Runtime& runtime, const char* gripPath) {
  // Half of a 56-unit-wide grip, so the point is its middle.
  return platform::RectTransforms::WorldRect(*runtime.GetScene().Find(gripPath)).x + 28;
}

platform::Vector2 PullMenuOpen(platform::Runtime& runtime, const char* gripPath, float menuWidth,
                               float percent, float screenHeight) {
  const float grip = GripX(runtime, gripPath);
  platform::Vector2 finger{grip, screenHeight / 2};
  platform::InputQueue::PointerDown(finger);
  runtime.RunFrame();
  const float target = grip + menuWidth * percent / 100;
  while (finger.x < target) {
    // Steps of at most 40 end exactly on the target: 10 % of 760 is 76, moved as 40 then 36. At 0
    // % the finger only presses.
    finger.x = std::min(finger.x + 40, target);
    platform::InputQueue::PointerMove(finger);
    runtime.RunFrame();
  }
  return finger;
}

void CountDrawn(benchmark::State& state, const platform::Renderer& renderer, int64_t drawnBefore) {
  // Call after the timing loop, when the iteration count is final.
  state.counters["drawn"] = static_cast<double>(renderer.FramesDrawn() - drawnBefore) /
                            static_cast<double>(state.iterations());
}

}  // namespace bench
