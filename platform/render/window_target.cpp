/*
 * Shows frames in a desktop window by way of a canvas texture, and turns window events into input
 * and callbacks. Drawing lands on the canvas, which stays the render target between presents;
 * Present switches to the window, copies the canvas into the frame rectangle and switches back.
 * Two sizes are in play: the frame rectangle follows the window and the shape at once, while the
 * canvas, once constructed, changes size only through Resize. Until onResize has led to that call,
 * Present stretches the old canvas into the new rectangle.
 */
#include "platform/render/window_target.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/errors.h"
#include "platform/input/input_queue.h"

namespace platform {

WindowTarget::WindowTarget(const Options& options) : _markFirstFrame(options.markFirstFrame) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw IOError(std::string("cannot open a window: ") + SDL_GetError());
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    // The destructor does not run when a constructor throws, so what was opened is undone here.
    // The error text is copied first, as the clean-up calls may change it.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw IOError("cannot open a window: " + error);
  }
  // Render targets are what keep the last frame; fall back to software where the driver has none.
  _renderer =
      SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw IOError("cannot draw into the window: " + error);
  }
  // The canvas takes its size from the frame, so the frame is placed first. These are drawable
  // pixels, which on a high-density display can be more than the width and height in the options.
  PlaceFrame();
  _width = _frame.width;
  _height = _frame.height;
  MakeCanvas();
}

WindowTarget::~WindowTarget() {
  // The order matters: destroying a renderer frees its textures, so the canvas has to go before
  // it, and the window last.
  if (_canvas) SDL_DestroyTexture(_canvas);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also releases what video brought up on the side (D-Bus, for one).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void WindowTarget::MakeCanvas() {
  if (_canvas) SDL_DestroyTexture(_canvas);
  _canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width,
                              _height);
  if (!_canvas) throw IOError(std::string("cannot make the window's canvas: ") + SDL_GetError());
  // The canvas is left as the render target for the drawing that follows. A new target texture has
  // undefined contents, hence the clear to black.
  SDL_SetRenderTarget(_renderer, _canvas);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
}

void WindowTarget::DrawableSize(int& width, int& height) const {
  // The window's own pixels: the renderer's output size would be the canvas it draws into.
  SDL_GetWindowSizeInPixels(_window, &width, &height);
  // Falls back to the window's own units when no pixel size is reported.
  if (width <= 0 || height <= 0) SDL_GetWindowSize(_window, &width, &height);
}

void WindowTarget::PlaceFrame() {
  int w = 0, h = 0;
  DrawableSize(w, h);
  _frame = Letterbox::Fit(w, h, _shape);
}

void WindowTarget::SetFrameShape(Vector2 shape) {
  _shape = shape;
  PlaceFrame();
  // Called even when the size came out the same; Resize returns early in that case.
  if (onResize) onResize(_frame.width, _frame.height);
}

std::string WindowTarget::DriverName() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

bool WindowTarget::Resize(int width, int height) {
  // False means the canvas and its pixels were kept. True means a new black canvas, so the picture
  // has to be drawn again.
  if (width == _width && height == _height) return false;
  _width = width;
  _height = height;
  MakeCanvas();
  return true;
}

void WindowTarget::Present() {
  // A null target is the window itself.
  SDL_SetRenderTarget(_renderer, nullptr);
  // The bars: whatever the window held there before is cleared.
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  SDL_Rect frame{_frame.x, _frame.y, _frame.width, _frame.height};
  SDL_RenderCopy(_renderer, _canvas, nullptr, &frame);
  SDL_RenderPresent(_renderer);
  // Back to the canvas, or the next frame's drawing would go straight to the window.
  SDL_SetRenderTarget(_renderer, _canvas);
  if (_markFirstFrame) {
    // Cleared before writing, so the line appears once, after whichever present comes first, even
    // one caused by an expose event.
    _markFirstFrame = false;
    std::fputs("tessary: first frame\n", stderr);
  }
}

Texture WindowTarget::Capture() {
  Texture out;
  out.width = _width;
  out.height = _height;
  out.source = "window frame";
  out.rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
  // Pixels are read from the current render target, so the canvas is selected first. The result
  // has the canvas's size and no bars.
  SDL_SetRenderTarget(_renderer, _canvas);
  SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), _width * 4);
  // Every fourth byte from index 3 is alpha; blending may have left it below 255, and the captured
  // frame is to be opaque.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

float WindowTarget::PixelsPerPoint() const {
  int points = 0, h = 0, pixels = 0;
  SDL_GetWindowSize(_window, &points, &h);
  // The drawable area's, not the frame's: the frame may be narrower than the window.
  DrawableSize(pixels, h);
  // A window 450 units wide with 900 pixels gives 2, so a mouse x of 100 becomes pixel 200. The
  // factor comes from the widths but scales both axes.
  return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

Vector2 WindowTarget::ScreenPoint(int x, int y) const {
  const float k = PixelsPerPoint();
  return Letterbox::ToScreen(_frame, {static_cast<float>(x) * k, static_cast<float>(y) * k});
}

bool WindowTarget::OnFrame(int x, int y) const {
  const float k = PixelsPerPoint();
  return Letterbox::Contains(_frame, {static_cast<float>(x) * k, static_cast<float>(y) * k});
}

void WindowTarget::PumpEvents() {
  SDL_Event e;
  auto toScreen = [&](int x, int y) { return ScreenPoint(x, y); };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Only noted here; the remaining events are still read, and the owner learns of it through
        // CloseRequested.
        _closeRequested = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A press on a bar touches no app.
        if (e.button.button == SDL_BUTTON_LEFT && OnFrame(e.button.x, e.button.y)) {
          // Remembers that this press was passed on, so that its release will be too.
          _pointerDown = true;
          InputQueue::PointerDown(toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // The release is sent wherever it happens, even on a bar, since a drag may end there. One
        // whose press was dropped is dropped as well.
        if (e.button.button == SDL_BUTTON_LEFT && _pointerDown) {
          _pointerDown = false;
          InputQueue::PointerUp(toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves are passed on with or without a press, and over the bars too.
        InputQueue::PointerMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
        // A held key sends repeats; only the first press counts as a back key.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          InputQueue::BackKey();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (onFocus) onFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (_pointerDown) {
              // The release happens elsewhere; end the press where the pointer was last seen.
              _pointerDown = false;
              int x = 0, y = 0;
              SDL_GetMouseState(&x, &y);
              // The flag is already clear, so a button-up event arriving later adds no second
              // release.
              InputQueue::PointerUp(toScreen(x, y));
            }
            if (onFocus) onFocus(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Placed before the callback, so that it reports the new size and later pointer events
            // in this loop are mapped through the new rectangle.
            PlaceFrame();
            if (onResize) onResize(_frame.width, _frame.height);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            Present();
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
