#pragma once
// GPU-side (SDL_Texture) copies of pictures and of drawn text lines, made on first use and kept
// while they are used. Entries unused for a while are dropped at the end of a frame.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/pictures/texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class TextureCache {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Textures belong to one SDL_Renderer; a new one empties the cache.
  void SetRenderer(SDL_Renderer* renderer);
  // The picture's texture, uploaded again when its version changed; null on failure.
  SDL_Texture* ForTexture(const std::shared_ptr<Texture>& texture);
  // A line of text drawn in an opaque colour (0xRRGGBB); texture null for an empty line. The
  // colour is baked in because the software renderer's blit without colour modulation is several
  // times faster; opacity is left to the alpha modulation, as fades change it every frame.
  Line ForLine(const std::string& fontFile, int pixelSize, const std::string& text, uint32_t rgb);
  // The line ForLine made before, kept for the frames to come; an empty Line when it has none
  // (nothing is drawn).
  Line CachedLine(const std::string& fontFile, int pixelSize, const std::string& text,
                  uint32_t rgb);
  // Drops what was not used in the last frames.
  void EndFrame();
  void Clear();
  size_t Size() const { return _pictures.size() + _lines.size(); }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    // A picture freed and another made at its address must not inherit its texture.
    std::weak_ptr<Texture> owner;
    uint64_t version = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };
  struct LineEntry {
    Line line;
    uint64_t lastUsed = 0;
  };
  static std::string LineKey(const std::string& fontFile, int pixelSize, const std::string& text,
                             uint32_t rgb);
  SDL_Renderer* _renderer = nullptr;
  uint64_t _frame = 0;
  std::unordered_map<const Texture*, Picture> _pictures;
  std::unordered_map<std::string, LineEntry> _lines;
};

}  // namespace platform
