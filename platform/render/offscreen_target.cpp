#include "platform/render/offscreen_target.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/errors.h"

namespace platform {

OffscreenTarget::OffscreenTarget(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)) {}

void OffscreenTarget::EnsureCreated() {
  if (!_renderer) Create();
}

OffscreenTarget::~OffscreenTarget() {
  Destroy();
}

void OffscreenTarget::Create() {
  // Pages the kernel hands out zeroed: SDL's own surface would write every pixel at start, and
  // the first frame writes them again (it clears or covers the screen; Capture makes it opaque).
  const int pitch = _width * 4;
  _pixels = std::calloc(static_cast<size_t>(pitch) * static_cast<size_t>(_height), 1);
  if (!_pixels) throw IOError("cannot make an offscreen surface: out of memory");
  // SDL's software blitters and fills have their fast paths for ARGB8888.
  _surface = SDL_CreateRGBSurfaceWithFormatFrom(_pixels, _width, _height, 32, pitch,
                                                SDL_PIXELFORMAT_ARGB8888);
  if (!_surface) {
    std::string error = SDL_GetError();
    Destroy();
    throw IOError("cannot make an offscreen surface: " + error);
  }
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    std::string error = SDL_GetError();
    Destroy();
    throw IOError("cannot make a software renderer: " + error);
  }
}

void OffscreenTarget::Destroy() {
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  std::free(_pixels);
  _renderer = nullptr;
  _surface = nullptr;
  _pixels = nullptr;
}

bool OffscreenTarget::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == _width && height == _height) return false;
  bool created = _renderer != nullptr;
  Destroy();
  _width = width;
  _height = height;
  if (created) Create();
  return true;
}

Texture OffscreenTarget::Capture() {
  EnsureCreated();
  Texture out;
  out.width = _width;
  out.height = _height;
  out.source = "offscreen frame";
  out.rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
  SDL_ConvertPixels(_width, _height, _surface->format->format, _surface->pixels, _surface->pitch,
                    SDL_PIXELFORMAT_RGBA32, out.rgba.data(), _width * 4);
  // The surface's alpha channel is whatever blending left there; a frame is opaque.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

}  // namespace platform
