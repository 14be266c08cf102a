#pragma once
// A scene's picture files decoded on a few threads at once (ImageFile::Load each), results in the
// order asked.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/texture.h"

namespace platform {

class PictureBatch {
 public:
  // At most this many threads decode at once, the calling thread among them.
  static constexpr unsigned kMaxThreads = 8;

  struct Result {
    std::shared_ptr<Texture> texture;  // null when the decode failed
    std::string error;                 // the IOError's message
    std::exception_ptr other;          // any other failure, to be rethrown
  };

  // Decodes every file of `paths` (distinct ones: each is decoded once per entry) on
  // min(hardware threads, kMaxThreads, files) threads; a single file on the calling thread.
  // Returns when all are done; never throws for a file that fails.
  static std::vector<Result> LoadAll(const std::vector<std::string>& paths);
};

}  // namespace platform
