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
};

}  // namespace platform
