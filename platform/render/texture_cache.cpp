/*
 * Turns pictures in memory and lines of text into SDL textures and hands the same texture back on
 * later frames. A lookup that finds or makes an entry stamps it with the current frame number;
 * EndFrame advances that number and now and then destroys entries whose stamp is too old. Pictures
 * are refreshed in place, while a line's key holds everything that shapes its pixels, so a change
 * makes a new entry. The cache owns the textures it returns, and callers must not destroy them.
 */
#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/font_cache.h"

namespace platform {

namespace {
// Frames an entry may go unused before it is dropped; long enough for a page to come back.
constexpr uint64_t kKeepFrames = 300;
// An entry last used at frame 10 survives the sweep at 300 (290 frames unused) and goes at 360
// (350).
constexpr uint64_t kSweepEvery = 60;
// The pixels go to the renderer a band of rows at a time, converted on the way: a converted copy
// of the whole picture would be a third copy of it at the upload (64 MiB for the largest).
constexpr size_t kUploadBandBytes = size_t{1} << 20;

void Upload(SDL_Texture* target, const Texture& texture) {
  const int pitch = texture.width * 4;
  // A width of 1000 gives a pitch of 4000 and 262 rows a band, so 600 rows go as 262, 262 and 76.
  // The minimum of 1 matters for rows over 1 MiB: a step of 0 would never end the loop.
  const int bandRows = std::max(1, static_cast<int>(kUploadBandBytes / static_cast<size_t>(pitch)));
  std::vector<uint8_t> band(static_cast<size_t>(pitch) *
                            static_cast<size_t>(std::min(bandRows, texture.height)));
  for (int y = 0; y < texture.height; y += bandRows) {
    const int rows = std::min(bandRows, texture.height - y);
    // SDL_UpdateTexture expects the texture's own format, so the target here must match the one
    // ForTexture creates with.
    SDL_ConvertPixels(texture.width, rows, SDL_PIXELFORMAT_RGBA32,
                      texture.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                      pitch, SDL_PIXELFORMAT_ARGB8888, band.data(), pitch);
    const SDL_Rect area{0, y, texture.width, rows};
    SDL_UpdateTexture(target, &area, band.data(), pitch);
  }
}
}  // namespace

TextureCache::~TextureCache() {
  Clear();
}

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
  if (renderer == _renderer) return;
  // Must run while the old renderer still exists, since destroying a renderer also frees its
  // textures.
  Clear();
  _renderer = renderer;
}

SDL_Texture* TextureCache::ForTexture(const std::shared_ptr<Texture>& texture) {
  // Upload relies on these checks: it divides by the row size and reads width * height * 4 bytes.
  if (!texture || !_renderer || texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() < static_cast<size_t>(texture->width) * texture->height * 4)
    return nullptr;
  Picture& p = _pictures[texture.get()];
  p.lastUsed = _frame;
  // A new entry has an empty owner and passes through here too. The null texture then forces a
  // fresh upload, whatever version the entry holds.
  if (p.owner.lock() != texture) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.owner = texture;
  }
  if (p.texture && p.version == texture->version && p.width == texture->width &&
      p.height == texture->height)
    return p.texture;
  // A texture's size is fixed at creation; a change of version alone reuses it.
  if (p.texture && (p.width != texture->width || p.height != texture->height)) {
    SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
  }
  if (!p.texture) {
    // ARGB8888 is what the software renderer blits fastest, and every GPU renderer takes it.
    p.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  texture->width, texture->height);
    if (!p.texture) {
      Log::Error("cannot upload picture '" + texture->source + "': " + SDL_GetError());
      // Forgetting the entry makes the next call try again. `p` dangles from here on.
      _pictures.erase(texture.get());
      return nullptr;
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  }
  Upload(p.texture, *texture);
  p.version = texture->version;
  p.width = texture->width;
  p.height = texture->height;
  return p.texture;
}

std::string TextureCache::LineKey(const std::string& fontFile, int pixelSize,
                                  const std::string& text, uint32_t rgb) {
  // Without the separators, size 1 with colour 23 and size 12 with colour 3 would both read "123".
  std::string key = fontFile;
  key += '\0';
  key += std::to_string(pixelSize);
  key += '\0';
  key += std::to_string(rgb);
  key += '\0';
  key += text;
  return key;
}

TextureCache::Line TextureCache::CachedLine(const std::string& fontFile, int pixelSize,
                                            const std::string& text, uint32_t rgb) {
  auto it = _lines.find(LineKey(fontFile, pixelSize, text, rgb));
  if (it == _lines.end()) return {};
  it->second.lastUsed = _frame;
  return it->second.line;
}

TextureCache::Line TextureCache::ForLine(const std::string& fontFile, int pixelSize,
                                         const std::string& text, uint32_t rgb) {
  if (text.empty() || !_renderer) return {};
  std::string key = LineKey(fontFile, pixelSize, text, rgb);
  auto it = _lines.find(key);
  if (it != _lines.end()) {
    it->second.lastUsed = _frame;
    return it->second.line;
  }
  Line line;
  try {
    TTF_Font* font = FontCache::Instance().Get(fontFile, pixelSize);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(
        font, text.c_str(),
        SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                  static_cast<Uint8>(rgb), 255});
    if (surface) {
      line.texture = SDL_CreateTextureFromSurface(_renderer, surface);
      line.width = surface->w;
      line.height = surface->h;
      SDL_FreeSurface(surface);
      if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
  // Failures are stored too, so a font that cannot be loaded is not tried and logged again every
  // frame while the line stays in use.
  _lines[key] = {line, _frame};
  return line;
}

void TextureCache::EndFrame() {
  ++_frame;
  if (_frame % kSweepEvery != 0) return;
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    if (_frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = _pictures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _lines.begin(); it != _lines.end();) {
    if (_frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
      it = _lines.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Clear() {
  for (auto& [k, p] : _pictures)
    if (p.texture) SDL_DestroyTexture(p.texture);
  for (auto& [k, l] : _lines)
    if (l.line.texture) SDL_DestroyTexture(l.line.texture);
  _pictures.clear();
  _lines.clear();
}

}  // namespace platform
