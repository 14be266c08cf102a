// The scene's asset tables with the files they name: the input's first byte picks a picture, a
// font or a sound, the rest is that file. A scene that uses the asset is loaded and drawn.
#include <cstring>
#include <string>

#include "fuzz/fuzz_world.h"

namespace {

struct Kind {
  const char* file;
  const char* scene;
  // Files shorter than this are skipped: SDL_mixer 2.6.2 leaks the file handle of a sound
  // shorter than its 12-byte header (docs/fuzzing.md), until the loader refuses them itself.
  size_t minimumSize;
  bool sound;
  bool picture;
};

// A PNG whose header declares more pixels than this is skipped: SDL_image 2.6 allocates the
// whole surface before decoding (3.6 GB for a 69-byte file; docs/fuzzing.md), until the
// picture loader refuses such sizes itself.
constexpr uint64_t kMaxPixels = uint64_t{16} << 20;

// Sprites are PNG or JPEG; SDL_image also tries its other decoders on anything else, and its SVG
// decoder leaks on a cut file (docs/fuzzing.md). Other files are skipped until the picture loader
// checks the signature itself.
bool PngOrJpeg(const uint8_t* data, size_t size) {
  return (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) ||
         (size >= 3 && std::memcmp(data, "\xFF\xD8\xFF", 3) == 0);
}

bool DeclaresHugePng(const uint8_t* data, size_t size) {
  if (size < 24 || std::memcmp(data, "\x89PNG", 4) != 0) return false;
  auto be32 = [data](size_t at) {
    return uint64_t{data[at]} << 24 | uint64_t{data[at + 1]} << 16 | uint64_t{data[at + 2]} << 8 |
           uint64_t{data[at + 3]};
  };
  return be32(16) * be32(20) > kMaxPixels;
}

// A RIFF file whose chunk sizes run past its end. SDL 2.26 allocates the declared size of the
// data chunk before reading it (3.6 GB for a 45-byte file; docs/fuzzing.md); such files are
// skipped until the sound loader refuses them itself.
bool ChunksRunPastTheEnd(const uint8_t* data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0) return false;
  auto le32 = [data](size_t at) {
    return uint64_t{data[at]} | uint64_t{data[at + 1]} << 8 | uint64_t{data[at + 2]} << 16 |
           uint64_t{data[at + 3]} << 24;
  };
  for (size_t at = 12; at + 8 <= size;
       at += 8 + static_cast<size_t>(le32(at + 4)) + (le32(at + 4) & 1)) {
    if (at + 8 + le32(at + 4) > size) return true;
  }
  return false;
}

// Each scene names the fuzzed file and draws or plays what it holds.
const Kind kKinds[] = {
    {"fuzz.png", R"({"format": 1, "assets": {"sprites": {"s": {"file": "fuzz.png"}}},
      "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "I", "components": [{"type": "Image", "fields": {"sprite": "$s"}}]}]}]})",
     0, false, true},
    {"fuzz.ttf", R"({"format": 1, "assets": {"fonts": {"f": {"file": "fuzz.ttf"}}},
      "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "T", "components": [{"type": "Text", "fields": {"font": "$f", "text": "Ab Жж"}}]}]}]})",
     0, false, false},
    {"fuzz.wav", R"({"format": 1, "assets": {"sounds": {"c": {"file": "fuzz.wav"}}},
      "objects": [{"name": "A", "components": [{"type": "AudioSource",
        "fields": {"clip": "$c", "playOnAwake": true}}]}]})",
     12, true, false},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tessary_fuzz::EnsureWorld();
  const Kind& kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  if (size - 1 < kind.minimumSize) return 0;
  if (kind.sound && ChunksRunPastTheEnd(data + 1, size - 1)) return 0;
  if (kind.picture && (!PngOrJpeg(data + 1, size - 1) || DeclaresHugePng(data + 1, size - 1)))
    return 0;
  tessary_fuzz::WriteScratch(std::string("assets/") + kind.file,
                             tessary_fuzz::Bytes(data + 1, size - 1));
  tessary_fuzz::RunSceneFile(tessary_fuzz::WriteScratch("assets-scene.json", kind.scene));
  return 0;
}
