// Pictures and sounds are told by their signature before a media library decodes them: PNG or
// JPEG, WAV or OGG; anything else is an error naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/errors.h"
#include "platform/render/image_file.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using tessary_test::ReadFile;
using tessary_test::WriteFile;

// Ends in a slash, so a case appends a bare file name.
const std::string kMedia = std::string(TESSARY_SOURCE_DIR) + "/tests/fixtures/media/";

// Goes through the project's own SavePng and reads the file back, so the bytes are a complete
// picture that can then be cut short. It leaves made.png in `dir`, which can't clash with the
// "case-" files Check writes there.
std::string Png(const tessary_test::TempDir& dir) {
  platform::Texture picture;
  picture.width = 3;
  picture.height = 2;
  picture.rgba.assign(3 * 2 * 4, 0x80);
  platform::ImageFile::SavePng(picture, dir.File("made.png"));
  return ReadFile(dir.File("made.png"));
}

// Builds a tenth of a second of mono 16-bit PCM at 8000 Hz: a 44-byte header and 800 samples of 2
// bytes, 1644 bytes in all. The integers are appended in the host's byte order, and WAV wants
// little-endian.
std::string Wav() {
  const uint32_t samples = 800;
  std::string out = "RIFF";
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out its own 8-byte chunk header: 36 + 1600 = 1636, for a file of 1644
  // bytes.
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Bytes per second: 8000 samples of 2 bytes. It has to change along with the rate, channels or
  // sample width.
  u32(16000);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  // Half the sine is negative, so each value becomes a signed 16-bit integer before it is
  // reinterpreted as unsigned; converting a negative double straight to unsigned is undefined.
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.2))));
  return out;
}

// `name` also becomes part of a file name, so keep it unique within a table and free of path
// separators.
struct Case {
  const char* name;
  std::string bytes;
  bool loads;
};

// Runs `load` on each case's bytes written to a file; a refused one names the file.
template <class Load>
void Check(const tessary_test::TempDir& dir, const std::vector<Case>& cases, Load load) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File(std::string("case-") + c.name);
    WriteFile(path, c.bytes);
    // Only IOError counts as a refusal; another exception type leaves the loop and fails the test.
    try {
      load(path);
      EXPECT_TRUE(c.loads) << "decoded";
    } catch (const platform::IOError& e) {
      EXPECT_FALSE(c.loads) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST(MediaSignatureTest, PicturesArePngOrJpeg) {
  tessary_test::TempDir dir;
  const std::string png = Png(dir);
  // The length is explicit because the data holds zero bytes; without it the string would end
  // after 7.
  const std::string gif(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
      43);
  // The 40-byte cut keeps the PNG signature and the whole header chunk (8 + 25 bytes), so a
  // signature check alone would let it through.
  const std::vector<Case> cases = {
      {"png", png, true},
      {"jpeg", ReadFile(kMedia + "tiny.jpg"), true},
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
  };
  Check(dir, cases, [](const std::string& path) { platform::ImageFile::Load(path); });
  // A picture in memory (a download) goes through the same check.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("memory: ") + c.name);
    try {
      // There is no path here, so the label passed in is what the error must name.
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
  tessary_test::TempDir dir;
  const std::string wav = Wav();
  // The 30-byte WAV still has its RIFF and WAVE tags but stops inside the format chunk.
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
  };
  Check(dir, cases, [](const std::string& path) { platform::AudioClip::Load(path); });
  platform::Audio::Close();
}

}  // namespace
