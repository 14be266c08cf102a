#pragma once
// The AdMob SDK's hand-off to the main thread: the action runs there during the next frame
// update (frame step 3, in the order handed over), whichever thread hands it over.
#include <functional>

namespace platform::ads::admob {

class MainThreadExecutor {
 public:
  static void ExecuteInUpdate(std::function<void()> action);
};

}  // namespace platform::ads::admob
