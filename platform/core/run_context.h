#pragma once
// Everything one run shares, owned by the Runtime that creates it: the frame time and time
// scale, the screen, the frame's input, the event system, the app's folders, the device
// settings, the random source, the task scheduler and the tween manager. The scene carries it,
// so components reach it through their object; code without an object is handed it.
//
// `Running()` is the one process-wide pointer left: the static facades (`Time`, `Screen`,
// `Input`, `InputQueue`, `AppFolders`, `Device`) and deep helpers with neither an object nor a
// caller to hand it in read the running context through it. It is set and cleared on the main
// thread by the Runtime's constructor and destructor, so two runtimes created one after the other
// share nothing.
namespace platform {

struct DeviceSettings;
class EventSystem;
class FrameInput;
class FrameTime;
class Folders;
class Random;
class Runtime;
class Scheduler;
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

  // The context of the running runtime; null when none runs.
  static RunContext* Running();
  // The runtime's side: one runtime runs at a time.
  static void SetRunning(RunContext* context);
};

}  // namespace platform
