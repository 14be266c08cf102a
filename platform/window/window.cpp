/*
 * Owns SDL's video subsystem and one window, and turns SDL's events into callbacks. PumpEvents
 * drains the queue; pointer events go through Emit, which scales window points to pixels and maps
 * them into _frame. PlaceFrame alone recomputes _frame, from the drawable size and _shape, so it
 * has to run after either changes and before points are mapped again.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include "platform/core/errors.h"

namespace platform {

Window::Window(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw IOError(std::string("cannot open a window: ") + SDL_GetError());
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    // Copied before the subsystem is shut down, which could change SDL's error text. The
    // destructor does not run when a constructor throws, so the subsystem is released here.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw IOError("cannot open a window: " + error);
  }
  PlaceFrame();
}

Window::~Window() {
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also releases what video brought up on the side (D-Bus, for one).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::DrawableSize(int& width, int& height) const {
  // The window's own pixels: a renderer's output size would be the canvas it draws into.
  SDL_GetWindowSizeInPixels(_window, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSize(_window, &width, &height);
}

void Window::PlaceFrame() {
  int w = 0, h = 0;
  DrawableSize(w, h);
  _frame = Letterbox::Fit(w, h, _shape);
}

void Window::SetFrameShape(Vector2 shape) {
  _shape = shape;
  PlaceFrame();
  // Called even when the new shape leaves the frame's size as it was.
  if (onResize) onResize(_frame.width, _frame.height);
}

std::string Window::DriverName() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

float Window::PixelsPerPoint() const {
  int points = 0, h = 0, pixels = 0;
  SDL_GetWindowSize(_window, &points, &h);
  // The drawable area's, not the frame's: the frame may be narrower than the window.
  DrawableSize(pixels, h);
  // A window 450 points wide with 900 pixels gives 2. Without a width the ratio falls back to 1,
  // which avoids a division by zero.
  return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

Vector2 Window::ScreenPoint(int x, int y) const {
  const float k = PixelsPerPoint();
  // SDL reports the mouse in points while _frame is in pixels, so the point is scaled before it is
  // mapped.
  return Letterbox::ToScreen(_frame, {static_cast<float>(x) * k, static_cast<float>(y) * k});
}

bool Window::OnFrame(int x, int y) const {
  const float k = PixelsPerPoint();
  return Letterbox::Contains(_frame, {static_cast<float>(x) * k, static_cast<float>(y) * k});
}

void Window::Emit(WindowEvent::Kind kind, int x, int y) {
  if (!onInput) return;
  WindowEvent e;
  e.kind = kind;
  e.at = ScreenPoint(x, y);
  // A point on a bar is still sent, marked by onFrame being false; the listener decides what to do
  // with it.
  e.onFrame = OnFrame(x, y);
  onInput(e);
}

void Window::OnWindowEvent(int event) {
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (onFocus) onFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // Sent before onFocus(false), so the input listener hears of the loss first. The event
      // carries no position, hence the query of the mouse state.
      Emit(WindowEvent::Kind::FocusLost, x, y);
      if (onFocus) onFocus(false);
      break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The frame is placed first, so onResize gets the new size and later pointer events are
      // mapped with it.
      PlaceFrame();
      if (onResize) onResize(_frame.width, _frame.height);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (onExposed) onExposed();
      break;
    default:
      break;
  }
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Only noted here: the rest of the queue is still read, and the owner asks CloseRequested.
        _closeRequested = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          Emit(e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::LeftPress
                                             : WindowEvent::Kind::LeftRelease,
               e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        Emit(WindowEvent::Kind::Motion, e.motion.x, e.motion.y);
        break;
      case SDL_KEYDOWN:
        if (onInput) {
          // Built without Emit: a key has no position, so `at` and onFrame keep their defaults.
          WindowEvent k;
          k.kind = WindowEvent::Kind::Key;
          k.key = e.key.keysym.sym == SDLK_ESCAPE    ? WindowEvent::Key::Escape
                  : e.key.keysym.sym == SDLK_AC_BACK ? WindowEvent::Key::Back
                                                     : WindowEvent::Key::Other;
          k.repeat = e.key.repeat != 0;
          onInput(k);
        }
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window.event);
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
