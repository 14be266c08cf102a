// Pictures and sounds are told by their signature before a media library decodes them: PNG or
// JPEG, WAV or OGG; anything else is an error naming the file. So is a picture whose header
// declares more pixels than the limit, or a sound whose header is cut off or lies about sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/errors.h"
#include "platform/pictures/image_file.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::ReadFile;
using tessary_test::WriteFile;

const std::string kMedia = std::string(TESSARY_SOURCE_DIR) + "/tests/fixtures/media/";

std::string Png(const tessary_test::TempDir& dir, int width = 3, int height = 2) {
  platform::Texture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(static_cast<size_t>(width) * height * 4, 0x80);
  platform::ImageFile::SavePng(picture, dir.File("made.png"));
  return ReadFile(dir.File("made.png"));
}

void PutBe(std::string& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The PNG with the width and height of its IHDR header replaced (the chunk's CRC no longer
// matches: the size check comes first).
std::string PngDeclaring(std::string png, uint32_t width, uint32_t height) {
  PutBe(png, 16, width, 4);
  PutBe(png, 20, height, 4);
  return png;
}

// The JPEG with the height and width of its frame header (SOF0) replaced.
std::string JpegDeclaring(std::string jpeg, uint32_t width, uint32_t height) {
  size_t frame = jpeg.find("\xFF\xC0");
  PutBe(jpeg, frame + 5, height, 2);
  PutBe(jpeg, frame + 7, width, 2);
  return jpeg;
}

// The bytes with the one at `at` changed.
std::string Damaged(std::string bytes, size_t at, char value = 0) {
  bytes[at] = value ? value : static_cast<char>(bytes[at] ^ 0x55);
  return bytes;
}

// A mono 16-bit WAV of 800 samples; `extra` is a whole chunk put between "fmt " and "data".
std::string Wav(const std::string& extra = "") {
  const uint32_t samples = 800;
  std::string out = "RIFF";
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  u32(static_cast<uint32_t>(36 + extra.size() + samples * 2));
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  out += extra;
  out += "data";
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.2))));
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  bool loads;
  // A part of the error message of a refused file, beyond its name.
  const char* says = nullptr;
};

// Runs `load` on each case's bytes written to a file; a refused one names the file.
template <class Load>
void Check(const tessary_test::TempDir& dir, const std::vector<Case>& cases, Load load) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File(std::string("case-") + c.name);
    WriteFile(path, c.bytes);
    try {
      load(path);
      EXPECT_TRUE(c.loads) << "decoded";
    } catch (const platform::IOError& e) {
      EXPECT_FALSE(c.loads) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      if (c.says) {
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      }
    }
  }
}

TEST(MediaSignatureTest, PicturesArePngOrJpeg) {
  tessary_test::TempDir dir;
  const std::string png = Png(dir);
  const std::string jpeg = ReadFile(kMedia + "tiny.jpg");
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
      43);
  const std::vector<Case> cases = {
      {"png", png, true},
      {"jpeg", jpeg, true},
      {"svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
       "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>",
       false},
      {"gif", gif, false},
      {"bmp", "BM" + std::string(60, '\0'), false},
      {"truncated png", png.substr(0, 40), false},
      {"signature only", png.substr(0, 8), false},
      {"empty", "", false},
      {"garbage", "this is not a picture at all", false},
      // The declared size is checked before the decoder allocates the pixels for it.
      {"png at the side limit", Png(dir, 8192, 1), true},
      {"png one over the side limit", Png(dir, 8193, 1), false, "over the limit of 8192"},
      {"png over the pixel limit", PngDeclaring(png, 4097, 4096), false, "16777216 pixels in all"},
      {"huge png", PngDeclaring(png, 30000, 30000), false, "30000 x 30000"},
      {"png of no pixels", PngDeclaring(png, 0, 2), false, "0 x 2"},
      {"png without IHDR first", png.substr(0, 12) + "IDAT" + png.substr(16), false, "IHDR"},
      {"huge jpeg", JpegDeclaring(jpeg, 30000, 30000), false, "30000 x 30000"},
      {"jpeg over the side limit", JpegDeclaring(jpeg, 8, 9000), false, "8 x 9000"},
      {"jpeg cut before its frame header", jpeg.substr(0, jpeg.find("\xFF\xC0")), false,
       "ends before its frame header"},
      {"jpeg cut inside its frame header", jpeg.substr(0, jpeg.find("\xFF\xC0") + 6), false,
       "ends before its frame header"},
      // Failures inside the decoders are errors too, naming the file and libpng's or libjpeg's
      // reason.
      {"png whose image data is damaged", Damaged(png, png.find("IDAT") + 6), false, "IDAT"},
      {"jpeg of 12-bit samples", Damaged(jpeg, jpeg.find("\xFF\xC0") + 4, 12), false,
       "precision 12"},
      {"jpeg scan before a frame",
       std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + std::string(40, '\x11'), false,
       "no frame header"},
  };
  Check(dir, cases, [](const std::string& path) { platform::ImageFile::Load(path); });
  // A picture in memory (a download) goes through the same check.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("memory: ") + c.name);
    try {
      platform::ImageFile::Decode(c.bytes.data(), c.bytes.size(), "downloaded picture");
      EXPECT_TRUE(c.loads);
    } catch (const platform::IOError& e) {
      EXPECT_FALSE(c.loads) << e.what();
      EXPECT_NE(std::string(e.what()).find("downloaded picture"), std::string::npos);
    }
  }
}

TEST(MediaSignatureTest, SoundsAreWavOrOgg) {
  platform::Audio::UseDummyDriver(true);
  // Open, so a file that passes is decoded at load as well.
  ASSERT_TRUE(platform::Audio::EnsureOpen());
  tessary_test::TempDir dir;
  const std::string wav = Wav();
  auto lying = [&wav](size_t at, uint32_t size) {
    std::string bytes = wav;
    PutLe32(bytes, at, size);
    return bytes;
  };
  // A chunk id of bytes that are not text, declaring 0x0FFFFFF0 bytes.
  const std::string oddChunk =
      std::string("\x01\xFF", 2) + "ab" + std::string("\xF0\xFF\xFF\x0F", 4);
  const std::vector<Case> cases = {
      {"wav", wav, true},
      {"ogg", ReadFile(kMedia + "tone.ogg"), true},
      {"mp3",
       std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + std::string("\xff\xfb\x90\x64", 4) +
           std::string(400, '\x55'),
       false},
      {"mp3 frame", std::string("\xff\xfb\x90\x64", 4) + std::string(400, '\0'), false},
      {"truncated wav", wav.substr(0, 30), false},
      {"truncated ogg", ReadFile(kMedia + "tone.ogg").substr(0, 200), false},
      {"riff not wave", "RIFF\x10\x00\x00\x00AVI LIST" + std::string(40, '\0'), false},
      {"flac", "fLaC" + std::string(60, '\0'), false},
      {"empty", "", false},
      {"garbage", "definitely not a sound", false},
      // Chunk sizes are checked against the file before SDL allocates a chunk at its declared
      // size; files shorter than a header never reach SDL_mixer, which leaks their source.
      {"wav with an odd chunk before its data", Wav(std::string("LIST\x03\0\0\0abc\0", 12)), true},
      {"wav whose data chunk lies", lying(40, 0xD6000000), false, "'data' chunk declares"},
      {"wav whose fmt chunk lies", lying(16, 0x7FFFFFF0), false, "'fmt ' chunk declares"},
      {"wav whose oddly named chunk lies", Wav(oddChunk), false, "'??ab' chunk declares"},
      {"wav whose riff size lies", lying(4, 0xFFFFFFF0), false, "RIFF chunk declares"},
      {"wav of its signature only", wav.substr(0, 12), false, "fewer than the smallest header"},
      {"wav of 43 bytes", wav.substr(0, 43), false, "fewer than the smallest header"},
      {"ogg of its signature only", std::string("OggS\0\x02\0", 7), false,
       "fewer than the smallest header"},
  };
  Check(dir, cases, [](const std::string& path) { platform::AudioClip::Load(path); });
  platform::Audio::Close();
}

}  // namespace
