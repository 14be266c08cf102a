#pragma once
// What `tessary-tools new` leaves for the publisher to replace, and how `check` knows it is still
// there. Text to fill is a line that starts with the marker "TODO" (blanks before it allowed);
// a drawing to replace is the placeholder drawing: light grey, a darker frame and the two
// diagonals, the usual sign for "a picture goes here". The drawing depends on its size alone,
// so `check` recognises it by drawing it again and comparing the pixels.
#include <string>
#include <string_view>
#include <vector>

#include "platform/pictures/texture.h"

namespace EditorScripts::AddonPageScripts {

class Placeholders {
 public:
  static constexpr std::string_view kMarker = "TODO";

  // True when the line starts with the marker, after any blanks and tabs.
  static bool IsMarkedLine(std::string_view line);
  // The numbers (from 1) of the marked lines of `text`.
  static std::vector<int> MarkedLines(std::string_view text);

  // The placeholder drawing at this size, opaque RGBA.
  static platform::Texture Drawing(int width, int height);
  // True when `picture` is the placeholder drawing of its size, pixel for pixel.
  static bool IsDrawing(const platform::Texture& picture);
};

}  // namespace EditorScripts::AddonPageScripts
