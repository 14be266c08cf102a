#pragma once
// The desktop window: SDL's window and its events. Given the scene's shape, a wider window shows
// the app's frame centred with black bars on the sides (Letterbox). The window's pointer and key
// events go to onInput in frame pixels, for input/ to turn into pointers and keys; focus, size,
// exposure and close go to the callbacks. What is drawn into it is render/'s WindowTarget.
#include <functional>
#include <string>

#include "platform/core/vector2.h"
#include "platform/window/letterbox.h"

struct SDL_Window;

namespace platform {

// A pointer or key event of the window, as it happened.
struct WindowEvent {
  enum class Kind {
    LeftPress,
    LeftRelease,
    Motion,
    Key,
    // The window lost the focus; `at` is where the mouse was last seen.
    FocusLost,
  };
  enum class Key { Escape, Back, Other };
  Kind kind = Kind::Motion;
  // Screen point of the frame (pixels, origin bottom-left); outside it on a bar.
  Vector2 at;
  bool onFrame = false;
  Key key = Key::Other;
  bool repeat = false;  // a key held down
};

class Window {
 public:
  struct Options {
    std::string title = "Tessary";
    int width = 450;
    int height = 800;
  };
  // Throws IOError when there is no display or the window cannot be made.
  explicit Window(const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return _window; }
  // Reads every pending window event.
  void PumpEvents();
  bool CloseRequested() const { return _closeRequested; }
  // The size of the drawable area, pixels.
  void DrawableSize(int& width, int& height) const;
  // Keeps the frame no wider than `shape` (the scene's reference resolution); the frame's size
  // changes at once, and onResize hears of it. A zero shape fills the window.
  void SetFrameShape(Vector2 shape);
  // Where the app's frame lies in the drawable area.
  const FrameRect& Frame() const { return _frame; }
  // A window point (the window system's units, origin top-left) as a screen point of the frame
  // (pixels, origin bottom-left), and whether it lies on the frame rather than on a bar.
  Vector2 ScreenPoint(int x, int y) const;
  bool OnFrame(int x, int y) const;
  // The video driver in use ("x11", "wayland", ...).
  std::string DriverName() const;

  std::function<void(const WindowEvent&)> onInput;
  std::function<void(bool hasFocus)> onFocus;
  // The frame's new size in pixels, after the window was resized.
  std::function<void(int width, int height)> onResize;
  // The window was uncovered: what it showed must be shown again.
  std::function<void()> onExposed;

 private:
  float PixelsPerPoint() const;
  void PlaceFrame();
  void Emit(WindowEvent::Kind kind, int x, int y);
  void OnWindowEvent(int event);
  SDL_Window* _window = nullptr;
  Vector2 _shape;
  FrameRect _frame;
  bool _closeRequested = false;
};

}  // namespace platform
