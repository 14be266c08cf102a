#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/audio/sound_header.h"
#include "platform/core/errors.h"
#include "platform/core/scene_loader.h"
#include "platform/files/paths.h"

namespace platform {

AudioClip::~AudioClip() {
  // Chunks outlive a closed device harmlessly, but freeing one that is playing would cut it off
  // mid-read; halt its channels first.
  if (_chunk) {
    if (Audio::IsOpen()) {
      for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_GetChunk(c) == _chunk) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(static_cast<Mix_Chunk*>(_chunk));
  }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (!Audio::EnsureOpen()) throw IOError("cannot decode '" + path + "': no sound device");
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) throw IOError("cannot decode '" + path + "': " + SDL_GetError());
  // SDL_mixer would try every decoder it was built with (MP3, FLAC, MOD, ...) on anything else.
  try {
    SoundHeader::Check(rw, path);
  } catch (...) {
    SDL_RWclose(rw);
    throw;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) throw IOError("cannot decode '" + path + "': " + SDL_GetError());
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->_path = path;
  clip->_chunk = chunk;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
    int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    clip->_length =
        static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * bytesPerSample);
  }
  return clip;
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
