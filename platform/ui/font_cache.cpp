#include "platform/ui/font_cache.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "platform/core/errors.h"

namespace platform {

namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The source tree's content/fonts, found from this file's own path, so tests and development
// runs find the font without any setup. Hosts set the installed location explicitly.
std::string SourceTreeFont() {
  std::string file = __FILE__;
  const std::string tail = "platform/ui/font_cache.cpp";
  if (file.size() < tail.size() || file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
    return "";
  return file.substr(0, file.size() - tail.size()) + "content/fonts/DejaVuSans.ttf";
}

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Sizes are clamped so a wild best-fit range cannot ask SDL_ttf for a huge glyph cache.
constexpr int kMaxPixelSize = 2048;

}  // namespace

FontCache& FontCache::Instance() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() {
  Clear();
}

void FontCache::EnsureInit() {
  if (_initialised) return;
  if (!TTF_WasInit() && TTF_Init() != 0) throw IOError(std::string("SDL_ttf: ") + TTF_GetError());
  _initialised = true;
}

_TTF_Font* FontCache::Get(const std::string& path, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = std::make_pair(path, pixelSize);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  EnsureInit();
  TTF_Font* font = Open(path, pixelSize);
  if (!font) throw IOError("cannot open font '" + path + "': " + TTF_GetError());
  _fonts.emplace(key, font);
  return font;
}

TTF_Font* FontCache::Open(const std::string& path, int pixelSize) {
  auto [it, added] = _files.try_emplace(path);
  std::vector<uint8_t>& bytes = it->second;
  if (added) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > 0 && static_cast<uint64_t>(size) <= kMaxBytesInMemory) {
      bytes.resize(static_cast<size_t>(size));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
    }
  }
  // A file that cannot be read whole is opened by name, which also words its error.
  if (bytes.empty()) return TTF_OpenFont(path.c_str(), pixelSize);
  // The font closes the memory stream (not the bytes) when it closes.
  return TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                        pixelSize);
}

bool FontCache::Probe(const std::string& path, std::string& error) {
  try {
    Get(path, 16);
    return true;
  } catch (const IOError& e) {
    error = e.what();
    return false;
  }
}

void FontCache::SetDefaultFontFile(std::string path) {
  _defaultFile = std::move(path);
}

const std::string& FontCache::DefaultFontFile() {
  if (_defaultFile.empty()) {
    std::string source = SourceTreeFont();
    _defaultFile = !source.empty() && IsFile(source) ? source : kSystemFont;
  }
  return _defaultFile;
}

void FontCache::Clear() {
  for (auto& [key, font] : _fonts) TTF_CloseFont(font);
  _fonts.clear();
  _files.clear();
}

}  // namespace platform
