// The archive check of a downloaded add-on, through a file as a download leaves it. It returns
// what failed and throws nothing of its own.
#include "platform/files/zip_check.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessary_fuzz::EnsureWorld();
  std::string path =
      tessary_fuzz::WriteScratch("download.mcaddon", tessary_fuzz::Bytes(data, size));
  platform::ZipCheck::Check(path);
  return 0;
}
