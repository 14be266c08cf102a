#pragma once
// Where the host's frames go: a window with its input, or an offscreen surface (headless), and the
// screen the app sees on it (--screen, --density, --safe-area).
#include <memory>
#include <optional>

#include "hosts/tessary/options.h"
#include "platform/input/window_input.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/window_target.h"
#include "platform/window/window.h"

// Where frames go: an offscreen surface (headless) or a window.
struct Display {
  // The window, what draws into it and what reads its input; the last two go first.
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::WindowTarget> windowTarget;
  std::unique_ptr<platform::WindowInput> windowInput;
  std::unique_ptr<platform::OffscreenTarget> offscreen;
  std::unique_ptr<platform::Renderer> renderer;
};

// Opens the window (or the offscreen surface) and sets the screen from it; nothing when a window
// cannot open, after a message that says what to do instead.
std::optional<Display> OpenDisplayOrExplain(const HostOptions& options);
// The running run's screen again (a new launch on the same display).
void ApplyScreen(const Display& d, const HostOptions& options);
void CloseDisplay(Display& display);
