#include "platform/pictures/picture_batch.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "platform/core/errors.h"
#include "platform/pictures/image_file.h"

namespace platform {

// Threads: the caller and the workers it starts take the next file from `next`, so each file is
// decoded by exactly one of them, which alone writes that file's result. The caller reads the
// results only after joining every worker (the jthreads' destructors), which orders those
// writes before its reads. Nothing is shared beyond the call.
std::vector<PictureBatch::Result> PictureBatch::LoadAll(const std::vector<std::string>& paths) {
  std::vector<Result> results(paths.size());
  std::atomic<size_t> next{0};
  auto work = [&paths, &results, &next] {
    for (size_t i = next++; i < paths.size(); i = next++) {
      Result& result = results[i];
      try {
        result.texture = ImageFile::Load(paths[i]);
      } catch (const IOError& e) {
        result.error = e.what();
      } catch (...) {
        result.other = std::current_exception();
      }
    }
  };
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::min<size_t>({hardware, kMaxThreads, paths.size()});
  {
    std::vector<std::jthread> workers;
    try {
      for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones started and the caller share the files.
    }
    work();
  }
  return results;
}

}  // namespace platform
