#include "platform/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "platform/core/errors.h"

namespace platform {

namespace {

// Pictures are decoded on more than one thread (the simulated ads decode theirs in the
// background).
void EnsureInit() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, const std::string& label) {
  if (!loaded) throw IOError("cannot read picture '" + label + "': " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw IOError("cannot convert picture '" + label + "': " + SDL_GetError());
  auto texture = std::make_shared<Texture>();
  texture->width = rgba->w;
  texture->height = rgba->h;
  texture->source = label;
  texture->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(texture->rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace

std::shared_ptr<Texture> ImageFile::Load(const std::string& path) {
  EnsureInit();
  return FromSurface(IMG_Load(path.c_str()), path);
}

std::shared_ptr<Texture> ImageFile::Decode(const void* data, size_t size,
                                           const std::string& label) {
  EnsureInit();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  return FromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, label);
}

void ImageFile::SavePng(const Texture& texture, const std::string& path) {
  EnsureInit();
  if (texture.width <= 0 || texture.height <= 0 ||
      texture.rgba.size() < static_cast<size_t>(texture.width) * texture.height * 4)
    throw IOError("cannot write '" + path + "': the picture has no pixels");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(texture.rgba.data()), texture.width, texture.height, 32,
      texture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw IOError("cannot write '" + path + "': " + SDL_GetError());
  int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) throw IOError("cannot write '" + path + "': " + IMG_GetError());
}

}  // namespace platform
