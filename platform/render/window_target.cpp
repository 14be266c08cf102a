#include "platform/render/window_target.h"

#include <SDL.h>

#include <cstdio>

#include "platform/core/errors.h"
#include "platform/window/window.h"

namespace platform {

WindowTarget::WindowTarget(Window& window, const Options& options)
    : _window(window), _markFirstFrame(options.markFirstFrame) {
  // Render targets are what keep the last frame; fall back to software where the driver has none.
  _renderer = SDL_CreateRenderer(_window.Handle(), -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!_renderer) _renderer = SDL_CreateRenderer(_window.Handle(), -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) throw IOError(std::string("cannot draw into the window: ") + SDL_GetError());
  _width = _window.Frame().width;
  _height = _window.Frame().height;
  MakeCanvas();
  // Before the first drawn frame there is nothing to repaint: that frame comes in the same
  // frame as the first exposure, and a present of the empty canvas would only delay it.
  _window.onExposed = [this] {
    if (_presented) Show();
  };
}

WindowTarget::~WindowTarget() {
  _window.onExposed = nullptr;
  if (_canvas) SDL_DestroyTexture(_canvas);
  if (_renderer) SDL_DestroyRenderer(_renderer);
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
  Show();
  _presented = true;
  // An uncovered window repaints through Show alone, so the mark is on a drawn frame.
  if (_markFirstFrame) {
    _markFirstFrame = false;
    std::fputs("tessary: first frame\n", stderr);
  }
}

void WindowTarget::Show() {
  SDL_SetRenderTarget(_renderer, nullptr);
  // The bars: whatever the window held there before is cleared.
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  const FrameRect& f = _window.Frame();
  SDL_Rect frame{f.x, f.y, f.width, f.height};
  SDL_RenderCopy(_renderer, _canvas, nullptr, &frame);
  SDL_RenderPresent(_renderer);
  SDL_SetRenderTarget(_renderer, _canvas);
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

}  // namespace platform
