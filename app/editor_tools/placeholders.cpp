/*
 * Finds the text lines a publisher still has to fill in, and draws or recognises the placeholder
 * picture. MarkedLines cuts a text into lines and puts them to IsMarkedLine; IsDrawing has Drawing
 * make the picture again at the same size and compares the bytes. Nothing is stored between calls,
 * so recognition rests on Drawing giving the same pixels for the same size.
 */
#include "app/editor_tools/placeholders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace EditorScripts::AddonPageScripts {

namespace {

struct Colour {
  uint8_t r, g, b;
};

// A changed colour or divisor changes what Drawing gives, so pictures made with the old values no
// longer pass IsDrawing.
constexpr Colour kBackground{0xE4, 0xE4, 0xE4};
constexpr Colour kFrame{0x9C, 0x9C, 0x9C};
constexpr Colour kCross{0xB8, 0xB8, 0xB8};
// Frame and diagonals as parts of the shorter side, at least a pixel or two.
constexpr int kFrameDivisor = 64;
constexpr int kCrossDivisor = 96;

}  // namespace

bool Placeholders::IsMarkedLine(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  return start != std::string_view::npos && line.substr(start).starts_with(kMarker);
}

std::vector<int> Placeholders::MarkedLines(std::string_view text) {
  std::vector<int> lines;
  int number = 1;
  // start may equal the size: a text ending in a newline gets one last empty line, which is never
  // marked, and substr throws only beyond that.
  for (size_t start = 0; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (IsMarkedLine(text.substr(start, end - start))) lines.push_back(number);
    start = end + 1;
  }
  return lines;
}

platform::Texture Placeholders::Drawing(int width, int height) {
  platform::Texture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  picture.source = "placeholder";
  const int side = std::min(width, height);
  const int frame = std::max(2, side / kFrameDivisor);
  // Half the line's width, as it is compared with a distance to either side: a shorter side of 960
  // gives 5.0; one of 96 gives 0.5, raised to 1.0.
  const double halfCross = std::max(1.0, static_cast<double>(side) / kCrossDivisor / 2.0);
  const double diagonal = std::hypot(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Colour colour = kBackground;
      if (x < frame || y < frame || x >= width - frame || y >= height - frame) {
        colour = kFrame;
      } else {
        // Distance of the pixel's centre from each corner-to-corner line.
        double cx = x + 0.5, cy = y + 0.5;
        // Dividing by the diagonal turns the line equation's remainder into a distance in pixels.
        double down = std::abs(height * cx - width * cy) / diagonal;
        double up =
            std::abs(height * cx + width * cy - static_cast<double>(width) * height) / diagonal;
        if (down <= halfCross || up <= halfCross) colour = kCross;
      }
      uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = 0xFF;
    }
  }
  return picture;
}

bool Placeholders::IsDrawing(const platform::Texture& picture) {
  // Without this an empty picture would match an empty drawing.
  if (picture.width <= 0 || picture.height <= 0) return false;
  return Drawing(picture.width, picture.height).rgba == picture.rgba;
}

}  // namespace EditorScripts::AddonPageScripts
