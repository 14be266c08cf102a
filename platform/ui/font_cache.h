#pragma once
// Open SDL_ttf fonts by file and pixel size. Measuring and drawing share the handles, so a text
// is measured with exactly the font it is drawn with. Each file is read into memory once and
// every size opens from those bytes: a glyph then costs no seek and read of the file. Main
// thread only.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

  // Closes every open font and forgets the files' bytes (the files may change between test
  // runs).
  void Clear();

  // Files larger than this are read by FreeType from the file as it needs them.
  static constexpr size_t kMaxBytesInMemory = size_t{32} << 20;

 private:
  FontCache() = default;
  void EnsureInit();
  _TTF_Font* Open(const std::string& path, int pixelSize);
  bool _initialised = false;
  std::string _defaultFile;
  std::map<std::pair<std::string, int>, _TTF_Font*> _fonts;
  // The bytes of each file opened, for as long as a font opened from them may be open (empty:
  // read from the file).
  std::map<std::string, std::vector<uint8_t>> _files;
};

}  // namespace platform
