// The scene's asset tables with the files they name: the input's first byte picks a picture, a
// font or a sound, the rest is that file. A scene that uses the asset is loaded and drawn; the
// loaders' own signature, size and header checks stand between the input and the media libraries.
#include <string>

#include "fuzz/fuzz_world.h"

namespace {

struct Kind {
  const char* file;
  const char* scene;
};

// Each scene names the fuzzed file and draws or plays what it holds.
const Kind kKinds[] = {
    {"fuzz.png", R"({"format": 1, "assets": {"sprites": {"s": {"file": "fuzz.png"}}},
      "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "I", "components": [{"type": "Image", "fields": {"sprite": "$s"}}]}]}]})"},
    {"fuzz.ttf", R"({"format": 1, "assets": {"fonts": {"f": {"file": "fuzz.ttf"}}},
      "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "T", "components": [{"type": "Text", "fields": {"font": "$f", "text": "Ab Жж"}}]}]}]})"},
    {"fuzz.wav", R"({"format": 1, "assets": {"sounds": {"c": {"file": "fuzz.wav"}}},
      "objects": [{"name": "A", "components": [{"type": "AudioSource",
        "fields": {"clip": "$c", "playOnAwake": true}}]}]})"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tessary_fuzz::EnsureWorld();
  const Kind& kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
  tessary_fuzz::WriteScratch(std::string("assets/") + kind.file,
                             tessary_fuzz::Bytes(data + 1, size - 1));
  tessary_fuzz::RunSceneFile(tessary_fuzz::WriteScratch("assets-scene.json", kind.scene));
  return 0;
}
