#include "platform/runtime/runtime.h"

#include "platform/async/main_queue.h"
#include "platform/async/scheduler.h"
#include "platform/async/task.h"
#include "platform/core/event_log.h"
#include "platform/core/unhandled_errors.h"
#include "platform/device/device.h"
#include "platform/time/clock.h"

namespace platform {

Runtime::Runtime(Clock& clock)
    : _clock(clock),
      _time(&clock),
      _context{.runtime = this,
               .time = &_time,
               .screen = &_screen,
               .input = &_input,
               .folders = &_folders,
               .device = &_device,
               .random = &_random,
               .scheduler = &_scheduler,
               .mainQueue = std::make_shared<MainQueue>(),
               .slots = &_slots,
               .sceneSettings = &_sceneSettings},
      _scene(std::make_unique<Scene>(&_context)) {
  RunContext::SetRunning(&_context);
  EventLog::Instance().SetFrameSource([this] {
    return std::pair<int64_t, double>{_logFrame.load(), _logTime.load()};
  });
}

Runtime::~Runtime() {
  Shutdown();
  // A runtime made while this one lived has taken over the running context and the frame
  // source; only the running one hands them back.
  bool running = RunContext::Running() == &_context;
  // Always, running or not: a poster on another thread may still be reading this context.
  RunContext::EndRunning(&_context);
  if (running) EventLog::Instance().SetFrameSource(nullptr);
}

Runtime* Runtime::Current() {
  RunContext* context = RunContext::Running();
  return context ? context->runtime : nullptr;
}

void Runtime::AddStepHook(Step step, std::function<void()> hook) {
  _hooks[static_cast<size_t>(step)].push_back(std::move(hook));
}

void Runtime::RunHooks(Step step) {
  for (auto& hook : _hooks[static_cast<size_t>(step)]) {
    try {
      hook();
    } catch (...) {
      UnhandledErrors::Report(std::current_exception(), "frame step");
    }
  }
}

void Runtime::RunFrame() {
  double now = _framesRun == 0 ? _clock.Now() : _clock.AdvanceFrame();
  _time.BeginFrame(now);
  _logFrame = _time.FrameCount();
  _logTime = _time.UnscaledTime();
  ++_framesRun;

  RunHooks(Step::Input);
  RunHooks(Step::EventSystem);
  _context.mainQueue->Drain();
  Device::PollOpeners();
  RunHooks(Step::MainQueue);
  _scene->RunPendingStarts();
  RunHooks(Step::Lifecycle);
  _scene->RunUpdates();
  RunHooks(Step::Update);
  _scheduler.RunDue();
  RunHooks(Step::Coroutines);
  RunHooks(Step::Tweens);
  _scene->RunLateUpdates();
  RunHooks(Step::LateUpdate);
  RunHooks(Step::Render);
}

void Runtime::SetFocus(bool hasFocus) {
  _scene->NotifyFocus(hasFocus);
}

void Runtime::Shutdown() {
  if (_shutDown) return;
  _shutDown = true;
  DestroyRunningTasks();
  _scheduler.Clear();
  // What waits for the main thread, and what other threads post from now on, belongs to this
  // run alone: dropped, never run by a later runtime.
  _context.mainQueue->Close();
  // Their hooks own the event system and the tween manager.
  _context.eventSystem = nullptr;
  _context.tweens = nullptr;
  _context.renderer = nullptr;
  for (auto& hooks : _hooks) hooks.clear();
  _scene.reset();
  DestroyRunningTasks();  // tasks dropped by components on their way out
  _scheduler.Clear();
  // After the scene: its components may still look at the app's state on their way out.
  _slots.Clear();
  _context.store.reset();
}

}  // namespace platform
