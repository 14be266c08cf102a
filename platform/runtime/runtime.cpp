#include "platform/runtime/runtime.h"

#include <atomic>

#include "platform/async/main_thread.h"
#include "platform/async/scheduler.h"
#include "platform/async/task.h"
#include "platform/core/event_log.h"
#include "platform/core/unhandled_errors.h"
#include "platform/time/clock.h"
#include "platform/time/time.h"

namespace platform {

namespace {
Runtime* g_current = nullptr;
// The event log may be written from other threads; it reads the frame from these.
std::atomic<int64_t> g_logFrame{0};
std::atomic<double> g_logTime{0};
}  // namespace

Runtime::Runtime(Clock& clock) : _clock(clock), _scene(std::make_unique<Scene>()) {
  g_current = this;
  Time::Reset();
  Time::SetClock(&clock);
  g_logFrame = 0;
  g_logTime = 0;
  EventLog::Instance().SetFrameSource([] {
    return std::pair<int64_t, double>{g_logFrame.load(), g_logTime.load()};
  });
}

Runtime::~Runtime() {
  Shutdown();
  if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::Current() {
  return g_current;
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
  Time::BeginFrame(now);
  g_logFrame = Time::FrameCount();
  g_logTime = Time::UnscaledTime();
  ++_framesRun;

  RunHooks(Step::Input);
  RunHooks(Step::EventSystem);
  MainThread::Drain();
  RunHooks(Step::MainQueue);
  _scene->RunPendingStarts();
  RunHooks(Step::Lifecycle);
  _scene->RunUpdates();
  RunHooks(Step::Update);
  Scheduler::Instance().RunDue();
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
  Scheduler::Instance().Clear();
  MainThread::Clear();
  for (auto& hooks : _hooks) hooks.clear();
  _scene.reset();
  DestroyRunningTasks();  // tasks dropped by components on their way out
  Scheduler::Instance().Clear();
  Time::SetClock(nullptr);
}

}  // namespace platform
