#pragma once
// Pixels in memory, rows from the top, 4 bytes (R, G, B, A) each. `source` names where they came
// from (a file, a download), for logs and dumps.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string source;
  // Bumped whenever the pixels change, so a renderer can re-upload them.
  uint64_t version = 0;

  // True when every pixel has alpha 255 (a picture that hides what lies under it); scanned once
  // per version.
  bool IsOpaque() const {
    if (opaqueFor != version + 1) {
      opaque = !rgba.empty();
      for (size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
      opaqueFor = version + 1;
    }
    return opaque;
  }
  // The cache of IsOpaque: the version it was scanned for, plus one (0: never scanned).
  mutable uint64_t opaqueFor = 0;
  mutable bool opaque = false;
};

}  // namespace platform
