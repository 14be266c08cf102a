// The window's events as the platform's pointer and back key: presses on a bar, a press that
// outlives the focus, held keys.
#include "platform/input/window_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/run_context.h"
#include "platform/input/frame_input.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"

namespace {

using platform::RawInput;
using platform::Window;
using platform::WindowEvent;
using Kind = WindowEvent::Kind;
using Key = WindowEvent::Key;

// Hands window events straight to the window's input callback and compares what comes out in the
// runtime's frame input. Each case gets a new WindowInput, so a press left held cannot leak into
// the next, while the window and runtime are shared. Events carry their position in x alone, with
// y at 0.
WindowEvent At(Kind kind, float x, bool onFrame = true) {
  WindowEvent e;
  e.kind = kind;
  e.at = {x, 0};
  e.onFrame = onFrame;
  return e;
}

WindowEvent KeyDown(Key key, bool repeat = false) {
  WindowEvent e;
  e.kind = Kind::Key;
  e.key = key;
  e.repeat = repeat;
  return e;
}

// Kind and x are enough to tell the pushed events apart; the defaulted comparison lets whole lists
// be compared in order.
struct Pushed {
  RawInput::Kind kind;
  float x;
  bool operator==(const Pushed&) const = default;
};

// The driver is chosen before the Window is built, since SDL reads the variable when its video
// starts.
TEST(WindowInputTest, WindowEventsBecomeThePointerAndTheBackKey) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Window::Options options;
  options.width = 1200;
  options.height = 800;
  Window window(options);
  platform::ManualClock clock{60};
  platform::Runtime runtime(clock);
  using R = RawInput::Kind;
  struct Case {
    const char* what;
    std::vector<WindowEvent> events;
    std::vector<Pushed> pushed;
  };
  // In the lost focus case the press at 5 is released at 9, where the focus went, and the real
  // release at 10 then adds nothing.
  const Case cases[] = {
      {"a press and release on the frame",
       {At(Kind::LeftPress, 5), At(Kind::Motion, 6), At(Kind::LeftRelease, 7)},
       {{R::PointerDown, 5}, {R::PointerMove, 6}, {R::PointerUp, 7}}},
      {"a press on a bar touches nothing, nor does its release",
       {At(Kind::LeftPress, -5, false), At(Kind::LeftRelease, 7)},
       {}},
      {"a release over a bar still ends a press begun on the frame",
       {At(Kind::LeftPress, 5), At(Kind::LeftRelease, -7, false)},
       {{R::PointerDown, 5}, {R::PointerUp, -7}}},
      {"a lost focus ends a held press where the mouse was, once",
       {At(Kind::LeftPress, 5), At(Kind::FocusLost, 9), At(Kind::LeftRelease, 10)},
       {{R::PointerDown, 5}, {R::PointerUp, 9}}},
      {"a lost focus with nothing held pushes nothing", {At(Kind::FocusLost, 9)}, {}},
      {"Escape and the back key are the back key; a held key and others are not",
       {KeyDown(Key::Escape), KeyDown(Key::Back), KeyDown(Key::Escape, true), KeyDown(Key::Other)},
       {{R::BackKey, 0}, {R::BackKey, 0}}},
  };
  for (const auto& c : cases) {
    platform::WindowInput input(window);
    for (const auto& e : c.events) window.onInput(e);
    platform::FrameInput& frame = *runtime.Context().input;
    // Starting a frame makes the events pushed so far readable through FrameEvents, so it comes
    // after the whole case has been fed in.
    frame.BeginFrame();
    std::vector<Pushed> pushed;
    for (const auto& raw : frame.FrameEvents()) pushed.push_back({raw.kind, raw.position.x});
    EXPECT_EQ(pushed, c.pushed) << c.what;
  }
  // The last WindowInput went with the loop's scope, and a callback left behind would point at a
  // destroyed object.
  EXPECT_FALSE(window.onInput) << "the input stops listening when it goes";
}

}  // namespace
