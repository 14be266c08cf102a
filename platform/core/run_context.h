#pragma once
// Everything one run shares, owned by the Runtime that creates it: the frame time and time
// scale, the screen, the frame's input, the event system, the app's folders, the device
// settings, the random source, the task scheduler, the tween manager, the main-thread queue, the
// settings store, the scene settings, the drawn version and the app's own per-run state (its
// slots). The
// scene carries it, so components reach it through their object; code without an object is handed
// it.
//
// `Running()` is the one process-wide pointer left: the static facades (`Time`, `Screen`,
// `Input`, `InputQueue`, `AppFolders`, `Device`) and deep helpers with neither an object nor a
// caller to hand it in read the running context through it. It is set and cleared on the main
// thread by the Runtime's constructor and destructor, so two runtimes created one after the other
// share nothing. Other threads reach the run only through `RunningMainQueue`, which is read
// under the lock that setting and clearing take, so it never reads a context being destroyed.
#include <memory>

namespace platform {

struct DeviceSettings;
class EventSystem;
class FrameInput;
class FrameTime;
class Folders;
class KeyValueStore;
class MainQueue;
class Random;
class Renderer;
class Runtime;
class RunSlots;
class Scheduler;
struct SceneSettings;
class ScreenMetrics;
class TweenManager;

struct RunContext {
  Runtime* runtime = nullptr;
  FrameTime* time = nullptr;
  ScreenMetrics* screen = nullptr;
  FrameInput* input = nullptr;
  Folders* folders = nullptr;
  DeviceSettings* device = nullptr;
  // Installed by the host (EventSystem::Install); null without one.
  EventSystem* eventSystem = nullptr;
  Random* random = nullptr;
  Scheduler* scheduler = nullptr;
  // Made with the run's first tween (TweenManager); null before.
  TweenManager* tweens = nullptr;
  // Shared with the posters that reached it (platform/async/main_queue.h).
  std::shared_ptr<MainQueue> mainQueue;
  // The run's settings store, opened by the host (KeyValueStore::OpenForRun); closed when the
  // run ends.
  std::shared_ptr<KeyValueStore> store;
  // The renderer attached to this run (Renderer::Attach; not owned); null without a display.
  Renderer* renderer = nullptr;
  // The app's state of this run, under its own types (platform/core/run_slots.h).
  RunSlots* slots = nullptr;
  // What the run's scenes load with: their asset folder and picture budget (set by the host).
  SceneSettings* sceneSettings = nullptr;
  // Bumped whenever anything drawn changes (Graphic::MarkChanged); the renderer skips a frame
  // whose version it has drawn. Main thread.
  uint64_t drawnVersion = 1;

  // The context of the running runtime; null when none runs.
  static RunContext* Running();
  // Main thread: the running runtime's slots; throws std::logic_error when none runs, since
  // what would be kept there would belong to no run.
  static RunSlots& RunningSlots();
  // Any thread: the running context's main-thread queue; null when none runs.
  static std::shared_ptr<MainQueue> RunningMainQueue();
  // The runtime's side: one runtime runs at a time; a newer one takes over.
  static void SetRunning(RunContext* context);
  // The runtime's end: clears the running context if it is `context`. Once it returns, no
  // other thread reads `context` any more.
  static void EndRunning(RunContext* context);
};

}  // namespace platform
