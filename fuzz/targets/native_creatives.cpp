// The simulated network's native creatives document, beside the packaged ad pictures.
#include <filesystem>

#include "fuzz/fuzz_world.h"
#include "platform/ads/simulated/native_creatives.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessary_fuzz::EnsureWorld();
  std::string folder = tessary_fuzz::ScratchAssets() + "/ads";
  // The static initialiser copies the pictures once per process, on the first input. It must
  // follow EnsureWorld, which sets the assets folder that `folder` is built from.
  static bool copied = [&] {
    std::filesystem::create_directories(folder);
    for (auto& entry :
         std::filesystem::directory_iterator(std::string(TESSARY_SOURCE_DIR) + "/content/ads"))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
  }();
  (void)copied;
  // This path lies inside `folder`, which must already exist because WriteScratch creates no
  // directories. Each input replaces the previous document.
  tessary_fuzz::WriteScratch("assets/ads/native.json", tessary_fuzz::Bytes(data, size));
  try {
    platform::ads::NativeCreatives::Load(folder);
  } catch (const platform::Error&) {
  }
  return 0;
}
