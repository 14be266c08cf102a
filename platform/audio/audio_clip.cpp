/*
 * Turns sound files into SDL_mixer chunks, either at load or later. Load checks the header, reads
 * the whole file and decodes at once if the device is open; otherwise the bytes wait in the clip
 * until Length or Chunk is called with the device open. Both routes go through Decode, which uses
 * up the bytes. The scene's "sounds" table is read here too, and gives header-checked clips
 * without samples to a scene that is only checked.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/audio/sound_header.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/files/paths.h"

namespace platform {

AudioClip::~AudioClip() {
  // Chunks outlive a closed device harmlessly, but freeing one that is playing would cut it off
  // mid-read; halt its channels first.
  if (_chunk) {
    if (Audio::IsOpen()) {
      // Passing -1 only asks how many channels exist; it changes nothing.
      for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_GetChunk(c) == _chunk) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(static_cast<Mix_Chunk*>(_chunk));
  }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) throw IOError("cannot decode '" + path + "': " + SDL_GetError());
  std::vector<uint8_t> bytes;
  try {
    // SDL_mixer would try every decoder it was built with (MP3, FLAC, MOD, ...) on anything else.
    SoundHeader::Check(rw, path);
    Sint64 size = SDL_RWsize(rw);
    // A failed size query is negative; clamping it to 0 keeps the cast from asking for a huge
    // buffer, and the next test then throws.
    bytes.resize(static_cast<size_t>(std::max<Sint64>(size, 0)));
    if (size < 0 || SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size())
      throw IOError("cannot read '" + path + "': " + SDL_GetError());
  } catch (...) {
    SDL_RWclose(rw);
    throw;
  }
  SDL_RWclose(rw);
  // make_shared cannot reach the private constructor.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->_path = path;
  clip->_bytes = std::move(bytes);
  if (Audio::Poll()) {
    std::string error = clip->Decode();
    if (!error.empty()) throw IOError(error);
  }
  return clip;
}

float AudioClip::Length() const {
  DecodeOrLog();
  return _length;
}

void* AudioClip::Chunk() const {
  DecodeOrLog();
  return _chunk;
}

void AudioClip::DecodeOrLog() const {
  // The header passed at load, so the file is damaged further in; it stays silent.
  std::string error = Decode();
  if (!error.empty()) Log::Error(error);
}

std::string AudioClip::Decode() const {
  // An empty result also covers a clip that cannot decode yet: while the device is closed, the
  // bytes stay for a later call.
  if (_chunk || _bytes.empty() || !Audio::Poll()) return "";
  // Taking the bytes out first means a damaged file is tried once; later calls find none and
  // return early. The local vector must outlive the load, since SDL reads this memory without
  // copying it.
  std::vector<uint8_t> bytes = std::move(_bytes);
  _bytes.clear();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return "cannot decode '" + _path + "': " + SDL_GetError();
  _chunk = chunk;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
    int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    // The chunk is already in the device's format, so its byte length is divided by the device's
    // bytes per second: 88200 bytes at 44100 Hz, 2 channels and 2 bytes a sample give 88200 /
    // 176400 = 0.5 s.
    _length =
        static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * bytesPerSample);
  }
  return "";
}

std::shared_ptr<AudioClip> AudioClip::Checked(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) throw IOError("cannot read '" + path + "': " + SDL_GetError());
  try {
    SoundHeader::Check(rw, path);
  } catch (...) {
    SDL_RWclose(rw);
    throw;
  }
  SDL_RWclose(rw);
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->_path = path;
  return clip;
}

void AudioClip::InstallSection() {
  SceneLoader::RegisterAssetSection(
      "sounds", [](const Json& section, ReadContext& ctx, Scene& scene) {
        for (auto& [name, entry] : section.items()) {
          ReadContext::Scope item(ctx, name);
          if (!entry.is_object()) ctx.Fail("a sound {\"file\": \"sounds/x.wav\"}");
          for (auto& [key, value] : entry.items()) {
            if (key != "file") {
              ReadContext::Scope bad(ctx, key);
              ctx.Fail("only \"file\" in a sound");
            }
          }
          ReadContext::Scope field(ctx, "file");
          if (!entry.contains("file") || !entry["file"].is_string())
            ctx.Fail("\"file\": a path relative to the assets folder");
          std::string file = entry["file"].get<std::string>();
          try {
            Paths::CheckRelativePath(file, "a sound file");
          } catch (const ArgumentError& e) {
            ctx.Fail("\"file\": a path inside the assets folder (" + std::string(e.what()) + ")");
          }
          std::string path = Paths::Combine(ctx.Settings().assetRoot, file);
          std::shared_ptr<AudioClip> clip;
          // File errors go on through Fail, so the message also names the scene file and the JSON
          // pointer of the entry.
          try {
            clip = scene.IsCheckOnly() ? Checked(path) : Load(path);
          } catch (const IOError& e) {
            ctx.Fail("a WAV or OGG sound (" + std::string(e.what()) + ")");
          }
          clip->SetAssetName(name);
          scene.AddAsset(AssetKind(), name, clip);
        }
      });
}

}  // namespace platform
