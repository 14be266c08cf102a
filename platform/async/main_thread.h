#pragma once
// The only way another thread reaches app code: post a function, and the main thread runs it at
// frame step 3, in posting order.
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThread {
 public:
  static void Post(std::function<void()> fn);
  // Runs everything posted so far (functions posted meanwhile wait for the next drain).
  static void Drain();
  static void Clear();
};

}  // namespace platform
