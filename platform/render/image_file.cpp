#include "platform/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/render/picture_header.h"

namespace platform {

namespace {

// Pictures are decoded on more than one thread (the simulated ads decode theirs in the
// background).
void EnsureInit() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// SDL_image keeps unguarded state of its own behind every load and save (its lazily loaded
// codec tables), so one picture at a time goes through it, whichever thread asks.
std::mutex& CodecLock() {
  static std::mutex* lock =
      new std::mutex();  // never destroyed: a decoding thread may outlive exit
  return *lock;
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

// The decoder for the picture's signature: PNG or JPEG only. SDL_image would take any format it
// was built with (SVG, GIF, TGA, ...), each a parser of outside input we do not ship.
const char* PictureType(SDL_RWops* rw) {
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  unsigned char head[sizeof kPng] = {};
  size_t got = SDL_RWread(rw, head, 1, sizeof head);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  if (got >= sizeof kPng && std::memcmp(head, kPng, sizeof kPng) == 0) return "PNG";
  if (got >= sizeof kJpeg && std::memcmp(head, kJpeg, sizeof kJpeg) == 0) return "JPG";
  return nullptr;
}

// Decodes `rw` (always closed) after its signature check.
std::shared_ptr<Texture> DecodeChecked(SDL_RWops* rw, const std::string& label) {
  if (!rw) throw IOError("cannot read picture '" + label + "': " + SDL_GetError());
  const char* type = PictureType(rw);
  if (!type) {
    SDL_RWclose(rw);
    throw IOError("cannot read picture '" + label + "': not a PNG or JPEG file");
  }
  try {
    PictureHeader::Check(rw, std::strcmp(type, "PNG") == 0, label);
  } catch (...) {
    SDL_RWclose(rw);
    throw;
  }
  std::lock_guard lock(CodecLock());
  return FromSurface(IMG_LoadTyped_RW(rw, 1, type), label);
}

}  // namespace

std::shared_ptr<Texture> ImageFile::Load(const std::string& path) {
  EnsureInit();
  return DecodeChecked(SDL_RWFromFile(path.c_str(), "rb"), path);
}

std::shared_ptr<Texture> ImageFile::Decode(const void* data, size_t size,
                                           const std::string& label) {
  EnsureInit();
  return DecodeChecked(SDL_RWFromConstMem(data, static_cast<int>(size)), label);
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
  int rc;
  {
    std::lock_guard lock(CodecLock());
    rc = IMG_SavePNG(surface, path.c_str());
  }
  SDL_FreeSurface(surface);
  if (rc != 0) throw IOError("cannot write '" + path + "': " + IMG_GetError());
}

}  // namespace platform
