#include "platform/audio/sound_header.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/errors.h"

namespace platform {

namespace {

[[noreturn]] void Refuse(const std::string& label, const std::string& why) {
  throw IOError("cannot decode '" + label + "': " + why);
}

uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool ReadAt(SDL_RWops* rw, int64_t at, unsigned char* out, size_t size) {
  return SDL_RWseek(rw, at, RW_SEEK_SET) == at && SDL_RWread(rw, out, 1, size) == size;
}

// The chunk's four-letter id, with '?' for bytes that are not printable ASCII: the message may
// go into the JSON event log.
std::string ChunkName(const unsigned char* id) {
  std::string name;
  for (int i = 0; i < 4; ++i)
    name += id[i] >= 0x20 && id[i] < 0x7F ? static_cast<char>(id[i]) : '?';
  return name;
}

// Every chunk after "RIFF" size "WAVE", with its pad byte when the size is odd, must fit in the
// file. A cut-off pad byte or a few trailing bytes too short for a chunk header are tolerated:
// they declare nothing.
void CheckWavChunks(SDL_RWops* rw, int64_t fileSize, uint32_t riffSize, const std::string& label) {
  if (int64_t{riffSize} + 8 > fileSize)
    Refuse(label, "the RIFF chunk declares " + std::to_string(riffSize) + " bytes, more than the " +
                      std::to_string(fileSize) + "-byte file holds");
  for (int64_t at = 12; at + 8 <= fileSize;) {
    unsigned char header[8];
    if (!ReadAt(rw, at, header, sizeof header)) Refuse(label, "cannot read a chunk header");
    const int64_t size = Le32(header + 4);
    if (at + 8 + size > fileSize)
      Refuse(label, "the '" + ChunkName(header) + "' chunk declares " + std::to_string(size) +
                        " bytes, more than the " + std::to_string(fileSize) + "-byte file holds");
    at += 8 + size + (size & 1);
  }
}

}  // namespace

void SoundHeader::Check(SDL_RWops* rw, const std::string& label) {
  const int64_t fileSize = SDL_RWsize(rw);
  unsigned char head[12] = {};
  const size_t got = fileSize > 0 ? SDL_RWread(rw, head, 1, sizeof head) : 0;
  const bool wav =
      got == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  const bool ogg = got >= 4 && std::memcmp(head, "OggS", 4) == 0;
  if (!wav && !ogg) Refuse(label, "not a WAV or OGG file");
  const int64_t minimum = wav ? kMinWavBytes : kMinOggBytes;
  if (fileSize < minimum)
    Refuse(label, "the " + std::string(wav ? "WAV" : "OGG") + " file has " +
                      std::to_string(fileSize) + " bytes, fewer than the smallest header (" +
                      std::to_string(minimum) + ")");
  if (wav) CheckWavChunks(rw, fileSize, Le32(head + 4), label);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
}

}  // namespace platform
