#pragma once
// The memory a scene's pictures may take in all (SceneSettings::pictureBudget). A picture costs
// its decoded pixels (4 bytes each) and the renderer's copy of them (the texture it draws from):
// twice its pixels. The cost is read from each file's header, so a scene past the budget is
// refused before anything is decoded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/describer.h"

namespace platform {

class PictureBudget {
 public:
  // The copies of a picture's pixels that stay in memory while the scene lives.
  static constexpr uint64_t kCopiesKept = 2;

  struct Picture {
    std::string file;  // as the scene names it
    std::string path;
  };

  // Bytes a picture of that size costs.
  static uint64_t Cost(uint32_t width, uint32_t height) {
    return uint64_t{width} * height * 4 * kCopiesKept;
  }
  // Fails `ctx` (a SceneError at its pointer) when the pictures together cost more than its
  // budget, naming the budget, their cost and the three largest. A file whose header cannot be
  // read counts nothing here: its decode reports it at its entry.
  static void Check(const std::vector<Picture>& pictures, ReadContext& ctx);
  // "256 MiB", "1.5 GiB", "12 KiB", "300 bytes".
  static std::string Bytes(uint64_t bytes);
};

}  // namespace platform
