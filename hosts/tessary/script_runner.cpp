/*
 * Plays a parsed script against a running scene, one OnFrame call per frame. Each call first lets
 * Waited settle what holds the script back (queued input, frames, time or a condition), then runs
 * commands until one returns false because it needs a later frame. A failed command is counted and
 * logged, and the script goes on. Attach must come before OnFrame, since commands use the runtime
 * it stores, and Detach while that run's clock still counts. The place in the script and a wait
 * under way carry over to the next Attach.
 */
#include "hosts/tessary/script_runner.h"

#include <algorithm>
#include <iostream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/event_log.h"
#include "platform/core/members.h"
#include "platform/core/scene_dump.h"
#include "platform/core/type_registry.h"
#include "platform/core/unhandled_errors.h"
#include "platform/input/input_queue.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_layout.h"

namespace {

using Kind = ScriptCommand::Kind;

// Arguments are JSON when they parse as JSON, otherwise plain text.
platform::Json ParseValue(const std::string& text) {
  // A missing argument becomes null, not an empty string.
  if (text.empty()) return platform::Json();
  auto value = platform::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // So 5 is a number, "5" with its quotes is a string, and hello, which is not JSON, is the text
  // hello.
  return value.is_discarded() ? platform::Json(text) : value;
}

// to_string gives six decimals: 1.5 is 1.500000 and ends as 1.5s, 10 is 10.000000 and ends as 10s.
// The point stops the erasing, so the zero of 10 stays.
std::string SecondsText(double seconds) {
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text + "s";
}

}  // namespace

std::unique_ptr<EventWatch> ScriptRunner::WatchFor(const std::vector<ScriptCommand>& commands) {
  std::set<std::string> events;
  for (auto& c : commands)
    if (c.kind == Kind::WaitFor && c.condition.GetKind() == WaitCondition::Kind::Event)
      events.insert(c.condition.Subject());
  // State conditions look at the scene itself, so a script with only those needs no watch.
  if (events.empty()) return nullptr;
  return std::make_unique<EventWatch>(std::move(events));
}

// `_watch` may be built from `_commands`, which works because the class declares `_commands`
// first. The list must not change afterwards, as `_waitFor` points into it.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string label,
                           std::unique_ptr<EventWatch> watch)
    : _commands(std::move(commands)),
      _label(std::move(label)),
      _watch(watch ? std::move(watch) : WatchFor(_commands)) {}

// SetAdCommand has to come after this call, which clears the handler. A 5 s wait begun at 10 s and
// detached at 12 s has 3 s left, so on a clock that starts at 0 it ends at 3 s.
void ScriptRunner::Attach(platform::Runtime& runtime) {
  _runtime = &runtime;
  if (_waitLeft >= 0) _waitUntil = platform::Time::RealtimeSinceStartup() + _waitLeft;
  _waitLeft = -1;
  // The ad network of the run before is gone; the host hands over the new run's.
  _adCommand = nullptr;
}

void ScriptRunner::Detach() {
  // An overdue wait leaves 0 and not a negative number, because Attach takes anything below 0 as
  // no wait.
  if (_waitUntil >= 0)
    _waitLeft = std::max(0.0, _waitUntil - platform::Time::RealtimeSinceStartup());
  _waitUntil = -1;
  // A press of the run before is not released in the next one.
  _pendingInput.clear();
  _runtime = nullptr;
}

// ---- the frame ----------------------------------------------------------------------------

void ScriptRunner::OnFrame() {
  if (_finished || !Waited()) return;
  while (_next < _commands.size()) {
    // The index moves on before the command runs, so a command that waits is not started again in
    // the next frame.
    const ScriptCommand& command = _commands[_next++];
    if (!Run(command)) return;
    if (_finished) return;
  }
  _finished = true;
}

bool ScriptRunner::Waited() {
  if (!_pendingInput.empty()) {
    auto feed = std::move(_pendingInput.front());
    _pendingInput.pop_front();
    feed();
    // This holds for the last entry too, so the frame with the release finishes before the next
    // command runs.
    return false;
  }
  // `frames 3` run in frame 10 counts down to 2 in frame 11 and 1 in frame 12, then reaches 0 in
  // frame 13, where the script goes on.
  if (_framesLeft > 0 && --_framesLeft > 0) return false;
  if (_waitUntil >= 0) {
    // The small tolerance keeps a rounding error in the clock from costing one more frame.
    if (platform::Time::RealtimeSinceStartup() + 1e-9 < _waitUntil) return false;
    _waitUntil = -1;
  }
  return !_waitFor || WaitForDone();
}

bool ScriptRunner::Run(const ScriptCommand& c) {
  switch (c.kind) {
    case Kind::Quit:
      _finished = true;
      _quit = true;
      return true;
    case Kind::Wait:
      return StartWait(c);
    case Kind::Frames:
      return StartFrames(c);
    case Kind::WaitFor:
      return StartWaitFor(c);
    case Kind::Focus:
      _runtime->SetFocus(c.words[1] == "on");
      return true;
    case Kind::Ad:
      return RunAd(c);
    case Kind::Back:
      platform::InputQueue::BackKey();
      // No wait state is set, so returning false gives up just the rest of this frame.
      return false;
    case Kind::Screenshot:
      return RunScreenshot(c);
    case Kind::Reload:
      _reloadRequested = true;
      return false;
    case Kind::Tap:
    case Kind::Drag:
    case Kind::Dump:
    case Kind::Set:
    case Kind::Call:
      break;
  }
  // The kinds left all name an object in their first argument. It is looked up when the command
  // runs, so objects created earlier in the script's run are found.
  auto* object = _runtime->GetScene().Find(c.words[1]);
  if (!object) {
    Fail(c, "no object at " + c.words[1]);
    return true;
  }
  if (c.kind == Kind::Tap || c.kind == Kind::Drag) return RunPointer(c, *object);
  if (c.kind == Kind::Dump) return RunDump(c, *object);
  return RunMember(c, *object);
}

// ---- waits ----------------------------------------------------------------------------------

bool ScriptRunner::StartWait(const ScriptCommand& c) {
  _waitUntil = platform::Time::RealtimeSinceStartup() + c.seconds;
  return false;
}

bool ScriptRunner::StartFrames(const ScriptCommand& c) {
  _framesLeft = c.frames;
  // `frames 0` lets no frame pass.
  return _framesLeft == 0;
}

bool ScriptRunner::StartWaitFor(const ScriptCommand& c) {
  _waitFor = &c;
  // Otherwise a timeout could quote the reason left by an earlier wait-for.
  _waitForLastSeen.clear();
  _waitForDeadline = WallClock::now() + std::chrono::duration_cast<WallClock::duration>(
                                            std::chrono::duration<double>(c.seconds));
  return WaitForDone();
}

bool ScriptRunner::WaitForDone() {
  const ScriptCommand& c = *_waitFor;
  const WaitCondition& condition = c.condition;
  bool holds = false;
  if (condition.GetKind() == WaitCondition::Kind::Event) {
    // `_watch` is not null here: with an event condition in the script, the constructor makes one
    // if none was handed over.
    holds = _watch->TakeFirst([&](const nlohmann::json& r) { return condition.MatchesRecord(r); })
                .has_value();
  } else if (auto* object = _runtime->GetScene().Find(condition.Subject())) {
    holds = condition.MatchesState(platform::SceneDump::Subtree(*object), _waitForLastSeen);
  } else {
    _waitForLastSeen = "no object at " + condition.Subject();
  }
  // The test comes before the deadline, so a condition that holds counts even when time is up, and
  // a timeout of 0 still gets one test.
  if (!holds && WallClock::now() < _waitForDeadline) return false;
  _waitFor = nullptr;
  // A match took the records up to it; any other end leaves everything so far behind.
  bool matchedEvent = holds && condition.GetKind() == WaitCondition::Kind::Event;
  if (_watch && !matchedEvent) _watch->DropAll();
  if (!holds) {
    std::string why = "wait-for " + condition.Text() + " timed out after " + SecondsText(c.seconds);
    if (!_waitForLastSeen.empty()) why += " (" + _waitForLastSeen + ")";
    Fail(c, why);
  }
  return true;
}

// ---- commands -------------------------------------------------------------------------------

bool ScriptRunner::RunAd(const ScriptCommand& c) {
  if (!_adCommand) {
    Fail(c, "no simulated ad network in this run");
    return true;
  }
  // An exception from the handler becomes a script error instead of leaving OnFrame.
  try {
    _adCommand(c.words[1], c.words[2], c.words[3]);
  } catch (const std::exception& e) {
    Fail(c, e.what());
  }
  return true;
}

bool ScriptRunner::RunScreenshot(const ScriptCommand& c) {
  auto* renderer = platform::Renderer::Current();
  if (!renderer) {
    Fail(c, "no renderer to take a screenshot from");
    return true;
  }
  renderer->RequestScreenshot(c.words[1]);
  // The picture is made at the end of this frame, so later commands must not change the scene
  // before then.
  return false;
}

bool ScriptRunner::RunPointer(const ScriptCommand& c, platform::ScreenObject& object) {
  if (!object.ActiveInHierarchy()) {
    Fail(c, c.words[1] + " is not active");
    return true;
  }
  // Worked out once, at the press. The queued steps hold copies of positions, so they neither
  // follow the object nor need it to exist still.
  platform::Vector2 from = platform::RectTransforms::WorldRect(object).Center();
  platform::InputQueue::PointerDown(from);
  if (c.kind == Kind::Tap) {
    _pendingInput.push_back([from] { platform::InputQueue::PointerUp(from); });
    return false;
  }
  for (int i = 1; i <= kDragSteps; ++i) {
    // With DX 60 the moves land 10, 20, 30, 40, 50 and 60 pixels from the centre. The last has k =
    // 1, so the release comes where the pointer already is.
    float k = static_cast<float>(i) / kDragSteps;
    platform::Vector2 at{from.x + c.dx * k, from.y + c.dy * k};
    _pendingInput.push_back([at] { platform::InputQueue::PointerMove(at); });
  }
  platform::Vector2 to{from.x + c.dx, from.y + c.dy};
  _pendingInput.push_back([to] { platform::InputQueue::PointerUp(to); });
  return false;
}

bool ScriptRunner::RunDump(const ScriptCommand& c, platform::ScreenObject& object) {
  platform::EventLog::Instance().Write(
      "dump", {{"path", c.words[1]}, {"state", platform::SceneDump::Subtree(object)}});
  return true;
}

// `set` and `call`, through the components' declared members. `call PATH Type.Method` picks the
// first component of that registered type (or one derived from it), for objects where two
// components declare the same method (a page and its animator both have Show).
bool ScriptRunner::RunMember(const ScriptCommand& c, platform::ScreenObject& object) {
  platform::ReadContext ctx(Where(c), &_runtime->GetScene());
  std::string member = c.words[2];
  std::string typeName;
  if (c.kind == Kind::Call) {
    // Splitting at the last dot lets a type name hold dots itself: A.B.Show is method Show of type
    // A.B.
    if (auto dot = member.rfind('.'); dot != std::string::npos) {
      typeName = member.substr(0, dot);
      member = member.substr(dot + 1);
    }
  }
  auto& registry = platform::TypeRegistry::Instance();
  try {
    for (auto& component : object.Components()) {
      if (c.kind == Kind::Set) {
        if (platform::SetMember(*component, member, ParseValue(c.rest), ctx)) {
          // A field written from outside passes no setter; the next frame must still show it.
          platform::Graphic::MarkChanged();
          return true;
        }
        // The next component is tried; the first one that takes the value ends the search.
        continue;
      }
      if (!typeName.empty() && !registry.IsKindOf(*component, typeName)) continue;
      if (auto bound = platform::BindMethod(*component, member, ParseValue(c.rest), ctx)) {
        // The script's argument is already bound, so the call itself passes null.
        bound(platform::Json());
        return true;
      }
    }
    if (!typeName.empty())
      Fail(c, "no component of type " + typeName + " on " + c.words[1] + " declares a method '" +
                  member + "'");
    else
      Fail(c, "no component on " + c.words[1] + " declares " +
                  (c.kind == Kind::Set ? "'" : "a method '") + member + "'");
  } catch (const platform::SceneError& e) {
    Report(e.what());  // names the place through `ctx`
  } catch (...) {
    // Counted by hand, because this path does not go through Report, which counts for the others.
    ++_errors;
    platform::UnhandledErrors::Report(std::current_exception(), Where(c) + " " + c.words[0]);
  }
  return true;
}

// ---- errors ---------------------------------------------------------------------------------

std::string ScriptRunner::Where(const ScriptCommand& c) const {
  return _label + ":" + std::to_string(c.line);
}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
  Report(Where(c) + ": " + why);
}

void ScriptRunner::Report(const std::string& message) {
  ++_errors;
  std::cerr << "tessary: " << message << std::endl;
  platform::EventLog::Instance().Write("error", {{"type", "ScriptError"}, {"message", message}});
}
