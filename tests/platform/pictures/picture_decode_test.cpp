// Pictures decode to the pixels their file holds: every PNG colour type and depth, with tRNS and
// interlacing, written here by libpng and compared sample by sample; colour and grey JPEGs close
// to what was encoded, CMYK refused; a PNG that cannot be written on a full disk leaves no file.
#include <gtest/gtest.h>
#include <png.h>

#include <jpeglib.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/pictures/image_file.h"
#include "tests/fixtures/mount_namespace.h"
#include "tests/fixtures/temp_dir.h"

namespace {

constexpr int kWidth = 19;  // over 8 x 8, so an interlaced file uses all seven passes
constexpr int kHeight = 13;

struct PngCase {
  const char* name;
  int type;
  int depth;
  bool interlaced = false;
  bool trns = false;
};

int Channels(int type) {
  switch (type) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;  // grey, palette
  }
}

png_color PaletteColour(unsigned index) {
  return {static_cast<png_byte>(index * 37), static_cast<png_byte>(index * 91),
          static_cast<png_byte>(255 - index * 13)};
}

// Palette entries 0 and 1 see-through and half see-through; the rest opaque.
const png_byte kPaletteAlpha[] = {0, 128};

// Samples of the file, full precision, varying in every bit of the depth.
struct Samples {
  std::vector<unsigned> values;  // kWidth * kHeight * channels
  png_color_16 key{};            // the tRNS colour: pixel (1, 0)
};

Samples MakeSamples(const PngCase& c) {
  const int channels = Channels(c.type);
  const unsigned top = (1u << c.depth) - 1;
  Samples s;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int ch = 0; ch < channels; ++ch)
        s.values.push_back((static_cast<unsigned>(x * 977 + y * 131 + ch * 4099) ^ 0x5A5Au) & top);
  auto at = [&](int x, int ch) -> unsigned& {
    return s.values[static_cast<size_t>(x * channels + ch)];
  };
  s.key.gray = static_cast<png_uint_16>(at(1, 0));
  if (channels >= 3) {
    s.key.red = static_cast<png_uint_16>(at(1, 0));
    s.key.green = static_cast<png_uint_16>(at(1, 1));
    s.key.blue = static_cast<png_uint_16>(at(1, 2));
  }
  // Pixel (2, 0): the key's high bytes with other low bytes, which must stay opaque.
  if (c.depth == 16)
    for (int ch = 0; ch < channels; ++ch) at(2, ch) = at(1, ch) ^ 1u;
  return s;
}

void WritePng(const std::string& path, const PngCase& c, const Samples& s) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, kWidth, kHeight, c.depth, c.type,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (c.type == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> palette;
    for (unsigned i = 0; i < (1u << c.depth); ++i) palette.push_back(PaletteColour(i));
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (c.trns) png_set_tRNS(png, info, kPaletteAlpha, 2, nullptr);
  } else if (c.trns) {
    png_color_16 key = s.key;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = Channels(c.type);
  const size_t rowBytes = (static_cast<size_t>(kWidth) * channels * c.depth + 7) / 8;
  std::vector<std::vector<png_byte>> rows(kHeight, std::vector<png_byte>(rowBytes, 0));
  std::vector<png_bytep> table;
  for (int y = 0; y < kHeight; ++y) {
    for (int i = 0; i < kWidth * channels; ++i) {
      const unsigned v = s.values[static_cast<size_t>(y * kWidth * channels + i)];
      const size_t bit = static_cast<size_t>(i) * c.depth;
      if (c.depth == 16) {
        rows[y][bit / 8] = static_cast<png_byte>(v >> 8);
        rows[y][bit / 8 + 1] = static_cast<png_byte>(v);
      } else {
        rows[y][bit / 8] |= static_cast<png_byte>(v << (8 - c.depth - bit % 8));
      }
    }
    table.push_back(rows[y].data());
  }
  png_write_image(png, table.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// What one pixel must decode to: samples scaled to 8 bits (16 bits: the high byte), grey as
// R = G = B, palette through its colours, alpha from the file, from tRNS, or opaque.
std::vector<uint8_t> Expected(const PngCase& c, const Samples& s, int x, int y) {
  const int channels = Channels(c.type);
  const unsigned* p = &s.values[static_cast<size_t>((y * kWidth + x) * channels)];
  auto eight = [&](unsigned v) {
    return static_cast<uint8_t>(c.depth == 16 ? v >> 8 : v * 255 / ((1u << c.depth) - 1));
  };
  switch (c.type) {
    case PNG_COLOR_TYPE_PALETTE: {
      const png_color colour = PaletteColour(p[0]);
      const uint8_t alpha = c.trns && p[0] < 2 ? kPaletteAlpha[p[0]] : 255;
      return {colour.red, colour.green, colour.blue, alpha};
    }
    case PNG_COLOR_TYPE_GRAY: {
      const uint8_t alpha = c.trns && p[0] == s.key.gray ? 0 : 255;
      return {eight(p[0]), eight(p[0]), eight(p[0]), alpha};
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return {eight(p[0]), eight(p[0]), eight(p[0]), eight(p[1])};
    case PNG_COLOR_TYPE_RGB: {
      const bool key = c.trns && p[0] == s.key.red && p[1] == s.key.green && p[2] == s.key.blue;
      return {eight(p[0]), eight(p[1]), eight(p[2]), static_cast<uint8_t>(key ? 0 : 255)};
    }
    default:
      return {eight(p[0]), eight(p[1]), eight(p[2]), eight(p[3])};
  }
}

TEST(PictureDecodeTest, EveryKindOfPngDecodesToItsSamples) {
  const std::vector<PngCase> cases = {
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
      {"grey 2 with tRNS", PNG_COLOR_TYPE_GRAY, 2, false, true},
      {"grey 4", PNG_COLOR_TYPE_GRAY, 4},
      {"grey 8 with tRNS", PNG_COLOR_TYPE_GRAY, 8, false, true},
      {"grey 16 with tRNS", PNG_COLOR_TYPE_GRAY, 16, false, true},
      {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8},
      {"rgb 8 with tRNS", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"rgb 16 with tRNS", PNG_COLOR_TYPE_RGB, 16, false, true},
      {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"palette 1", PNG_COLOR_TYPE_PALETTE, 1},
      {"palette 2 with tRNS", PNG_COLOR_TYPE_PALETTE, 2, false, true},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4},
      {"palette 8 with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"interlaced grey 4", PNG_COLOR_TYPE_GRAY, 4, true},
      {"interlaced palette 8 with tRNS", PNG_COLOR_TYPE_PALETTE, 8, true, true},
      {"interlaced rgb 8", PNG_COLOR_TYPE_RGB, 8, true},
      {"interlaced rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
  };
  tessary_test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Samples samples = MakeSamples(c);
    const std::string path = dir.File(std::string(c.name) + ".png");
    WritePng(path, c, samples);
    auto texture = platform::ImageFile::Load(path);
    ASSERT_EQ(texture->width, kWidth);
    ASSERT_EQ(texture->height, kHeight);
    ASSERT_EQ(texture->rgba.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::vector<uint8_t> want = Expected(c, samples, x, y);
        const uint8_t* got = &texture->rgba[static_cast<size_t>((y * kWidth + x) * 4)];
        if (std::vector<uint8_t>(got, got + 4) != want && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int{got[0]} << " " << int{got[1]}
                        << " " << int{got[2]} << " " << int{got[3]} << ", want " << int{want[0]}
                        << " " << int{want[1]} << " " << int{want[2]} << " " << int{want[3]};
      }
    EXPECT_EQ(wrong, 0);
  }
}

struct JpegCase {
  const char* name;
  J_COLOR_SPACE space;
  int components;
  bool progressive;
};

// A smooth picture with a different slope in each channel, so a swapped channel shows.
JSAMPLE JpegSample(int x, int y, int component) {
  return static_cast<JSAMPLE>(component == 0   ? x * 6
                              : component == 1 ? y * 8
                                               : 255 - x * 3 - y * 2);
}

void WriteJpeg(const std::string& path, const JpegCase& c) {
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_stdio_dest(&encoder, file);
  encoder.image_width = 37;
  encoder.image_height = 29;
  encoder.input_components = c.components;
  encoder.in_color_space = c.space;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 95, TRUE);
  if (c.progressive) jpeg_simple_progression(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  std::vector<JSAMPLE> row(37 * static_cast<size_t>(c.components));
  while (encoder.next_scanline < encoder.image_height) {
    for (int x = 0; x < 37; ++x)
      for (int k = 0; k < c.components; ++k)
        row[static_cast<size_t>(x * c.components + k)] =
            JpegSample(x, static_cast<int>(encoder.next_scanline), k);
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&encoder, &pointer, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::fclose(file);
}

TEST(PictureDecodeTest, ColourAndGreyJpegsDecodeAndCmykIsRefused) {
  const std::vector<JpegCase> cases = {
      {"colour", JCS_RGB, 3, false},
      {"progressive colour", JCS_RGB, 3, true},
      {"grey", JCS_GRAYSCALE, 1, false},
      {"cmyk", JCS_CMYK, 4, false},
  };
  tessary_test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(std::string(c.name) + ".jpg");
    WriteJpeg(path, c);
    if (c.space == JCS_CMYK) {
      try {
        platform::ImageFile::Load(path);
        ADD_FAILURE() << "decoded";
      } catch (const platform::IOError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("CMYK"), std::string::npos) << e.what();
      }
      continue;
    }
    auto texture = platform::ImageFile::Load(path);
    ASSERT_EQ(texture->width, 37);
    ASSERT_EQ(texture->height, 29);
    // Lossy, so near the encoded samples: the mean error of each channel.
    double error[3] = {};
    for (int y = 0; y < 29; ++y)
      for (int x = 0; x < 37; ++x) {
        const uint8_t* got = &texture->rgba[static_cast<size_t>((y * 37 + x) * 4)];
        EXPECT_EQ(got[3], 255);
        for (int k = 0; k < 3; ++k) {
          if (c.components == 1) {
            EXPECT_EQ(got[k], got[0]);
            error[k] += std::abs(got[k] - JpegSample(x, y, 0));
          } else {
            error[k] += std::abs(got[k] - JpegSample(x, y, k));
          }
        }
      }
    for (int k = 0; k < 3; ++k) EXPECT_LT(error[k] / (37 * 29), 4.0) << "channel " << k;
  }
}

// A screenshot that does not fit on the disk is an error naming the file and the reason, and no
// half-written PNG is left for a later reader to trip over.
TEST(PictureDecodeTest, PngThatDoesNotFitLeavesNoFile) {
  if (!tessary_test::InPrivateMountNamespace()) {
    tessary_test::RerunInPrivateMountNamespace();
    return;
  }
  tessary_test::TempDir dir;
  tessary_test::MountTmpfs(dir.Path(), "64k", /*readOnly=*/false);
  platform::Texture noise;
  noise.width = noise.height = 512;
  noise.rgba.resize(512 * 512 * 4);
  uint32_t state = 12345;
  for (auto& byte : noise.rgba)
    byte = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 16);
  const std::string path = dir.File("shot.png");
  try {
    platform::ImageFile::SavePng(noise, path);
    ADD_FAILURE() << "written";
  } catch (const platform::IOError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // What fits is written whole and reads back.
  platform::Texture small;
  small.width = small.height = 4;
  small.rgba.assign(4 * 4 * 4, 0x3C);
  platform::ImageFile::SavePng(small, path);
  EXPECT_EQ(platform::ImageFile::Load(path)->rgba, small.rgba);
}

}  // namespace
