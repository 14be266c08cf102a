#pragma once
// The AdMob SDK as a whole: its start. Ads may be loaded before the start has completed.
#include <functional>

namespace platform::ads::admob {

class MobileAds {
 public:
  // What the SDK reports when it has started (nothing the app reads).
  struct InitializationStatus {
    bool ready = true;
  };
  using InitializationCallback = std::function<void(const InitializationStatus&)>;

  // Starts the SDK; `onComplete` (may be empty) runs on the SDK's event thread when it is ready.
  static void Initialize(InitializationCallback onComplete);
  static bool IsInitialized();
  // Forgets the started state and the loaders in flight (ResetSdkSurfaces).
  static void Reset();
};

}  // namespace platform::ads::admob
