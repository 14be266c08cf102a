// A scene file: read through the file, loaded, three frames run and one drawn.
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessary_fuzz::EnsureWorld();
  tessary_fuzz::RunSceneFile(
      tessary_fuzz::WriteScratch("scene.json", tessary_fuzz::Bytes(data, size)));
  return 0;
}
