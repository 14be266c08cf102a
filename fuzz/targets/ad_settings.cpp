// The simulated ad network's settings file.
#include "fuzz/fuzz_world.h"
#include "platform/ads/simulated/simulated_ads_settings.h"
#include "platform/core/errors.h"

// The reader takes a path, so the input goes through a scratch file. A platform::Error is a normal
// rejection; any other exception leaves the function and ends the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessary_fuzz::EnsureWorld();
  std::string path = tessary_fuzz::WriteScratch("settings.json", tessary_fuzz::Bytes(data, size));
  try {
    platform::ads::SimulatedAdsSettings::FromFile(path,
                                                  platform::ads::SimulatedAdsSettings::Defaults());
  } catch (const platform::Error&) {
  }
  return 0;
}
