#pragma once
// The structure of a WAV or OGG file checked before SDL_mixer sees it. SDL 2.26 allocates a WAV
// chunk at its declared size before reading it (gigabytes for a file of 45 bytes), and SDL_mixer
// 2.6.2 leaks the source of a file shorter than the 12 bytes it reads first (docs/fuzzing.md).
#include <cstdint>
#include <string>

struct SDL_RWops;

namespace platform {

class SoundHeader {
 public:
  // "RIFF" size "WAVE", a 16-byte "fmt " chunk and the header of a "data" chunk.
  static constexpr int64_t kMinWavBytes = 44;
  // One Ogg page header without its segment table.
  static constexpr int64_t kMinOggBytes = 27;

  // Leaves `rw` at its start; throws IOError naming `label` for a file that is neither WAV nor
  // OGG, is shorter than the smallest header of its kind, or (a WAV) declares a chunk that runs
  // past the end of the file.
  static void Check(SDL_RWops* rw, const std::string& label);
};

}  // namespace platform
