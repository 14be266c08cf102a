#pragma once
// One frame, in a fixed order:
//   1 input  2 event system  3 main-thread queue  4 pending Awake/Start  5 Update
//   6 coroutines due  7 tweens  8 LateUpdate  9 layout and rendering
// Modules that own a step (input, event system, tweens, rendering) hook into it.
// The runtime owns its run's context (docs/frame-order.md): a runtime made after another one
// shares none of its state.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/async/scheduler.h"
#include "platform/core/random.h"
#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/core/scene.h"
#include "platform/core/scene_settings.h"
#include "platform/core/screen_metrics.h"
#include "platform/device/device_settings.h"
#include "platform/files/folders.h"
#include "platform/input/frame_input.h"
#include "platform/time/frame_time.h"

namespace platform {

class Clock;
class MainQueue;

class Runtime {
 public:
  enum class Step {
    Input,
    EventSystem,
    MainQueue,
    Lifecycle,
    Update,
    Coroutines,
    Tweens,
    LateUpdate,
    Render
  };
  static constexpr size_t kStepCount = 9;

  explicit Runtime(Clock& clock);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this run, for modules that hook into it; null when none is running.
  static Runtime* Current();

  Scene& GetScene() { return *_scene; }
  Clock& GetClock() { return _clock; }
  RunContext& Context() { return _context; }
  FrameTime& GetTime() { return _time; }
  ScreenMetrics& GetScreen() { return _screen; }
  FrameInput& GetInput() { return _input; }
  Folders& GetFolders() { return _folders; }
  DeviceSettings& GetDeviceSettings() { return _device; }
  Scheduler& GetScheduler() { return _scheduler; }
  Random& GetRandom() { return _random; }
  MainQueue& GetMainQueue() { return *_context.mainQueue; }
  RunSlots& GetSlots() { return _slots; }
  SceneSettings& GetSceneSettings() { return _sceneSettings; }
  void AddStepHook(Step step, std::function<void()> hook);

  // Waits for (real clock) or steps to (manual clock) the next frame and runs it.
  void RunFrame();
  int64_t FramesRun() const { return _framesRun; }
  bool IsShutDown() const { return _shutDown; }
  // Focus changes reach every active component at once.
  void SetFocus(bool hasFocus);

  // Ends every running task and drops the scene; called once, before the process ends.
  void Shutdown();
  // The app asks to end (a leave-the-app button): the host ends the run after this frame.
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

 private:
  void RunHooks(Step step);
  Clock& _clock;
  FrameTime _time;
  ScreenMetrics _screen;
  FrameInput _input;
  Folders _folders;
  DeviceSettings _device;
  Scheduler _scheduler{_time};
  Random _random;
  RunSlots _slots;
  SceneSettings _sceneSettings;
  RunContext _context;
  // The event log may be written from other threads; it reads the frame from these.
  std::atomic<int64_t> _logFrame{0};
  std::atomic<double> _logTime{0};
  std::unique_ptr<Scene> _scene;
  std::array<std::vector<std::function<void()>>, kStepCount> _hooks;
  int64_t _framesRun = 0;
  bool _shutDown = false;
  bool _quitRequested = false;
};

}  // namespace platform
