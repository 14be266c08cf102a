#pragma once
// Open SDL_ttf fonts by file and pixel size. Measuring and drawing share the handles, so a text
// is measured with exactly the font it is drawn with. Main thread only.
#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace platform {

class FontCache {
 public:
  static FontCache& Instance();
  ~FontCache();

  // The font file at a pixel size (at least 1); throws IOError when the file is not a font.
  _TTF_Font* Get(const std::string& path, int pixelSize);
  // True when the file opens as a font; `error` says why not.
  bool Probe(const std::string& path, std::string& error);

  // The file used when a text names no font. Defaults to the DejaVu Sans shipped in
  // content/fonts of the source tree, else the system's copy.
  void SetDefaultFontFile(std::string path);
  const std::string& DefaultFontFile();

  // Closes every open font (the files may change between test runs).
  void Clear();

 private:
  FontCache() = default;
  void EnsureInit();
  bool _initialised = false;
  std::string _defaultFile;
  std::map<std::pair<std::string, int>, _TTF_Font*> _fonts;
};

}  // namespace platform
