#pragma once
// A decoded sound (WAV, OGG, MP3, FLAC: whatever SDL_mixer reads). Scene files name clips in
// the "sounds" asset table: "sounds": {"tap": {"file": "sounds/tap.wav"}}, the file relative
// to the run's asset folder (SceneSettings::assetRoot). Decoding needs the open sound device (the
// samples are converted to its format), so a clip loaded before the device is open keeps the
// checked file's bytes and decodes them on first use once it is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/named_asset.h"

namespace platform {

class AudioClip : public NamedAsset {
 public:
  static const char* AssetKind() { return "sounds"; }

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Checks a sound file's header and decodes it, or keeps its bytes until the device is open;
  // throws IOError naming the file and what went wrong.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Checks a sound file's header as Load does, without the sound device; the clip holds no
  // samples (a scene that is only checked never plays).
  static std::shared_ptr<AudioClip> Checked(const std::string& path);

  const std::string& Path() const { return _path; }
  // Seconds; 0 until decoded.
  float Length() const;
  // The decoded samples (a Mix_Chunk), for the audio module; null until the device is open.
  void* Chunk() const;

  // Installs the "sounds" asset table into the scene loader.
  static void InstallSection();

 private:
  AudioClip() = default;
  // Decodes the kept bytes once the device is open; what went wrong, "" when nothing did.
  std::string Decode() const;
  void DecodeOrLog() const;

  std::string _path;
  mutable std::vector<uint8_t> _bytes;
  mutable void* _chunk = nullptr;
  mutable float _length = 0;
};

}  // namespace platform
