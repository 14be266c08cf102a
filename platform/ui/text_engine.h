#pragma once
// Text measurement and line breaking through SDL_ttf. UI components measure here; the renderer
// draws the lines it returns, so measuring and drawing can never disagree.
#include <string>
#include <vector>

#include "platform/core/named_asset.h"
#include "platform/core/rect.h"
#include "platform/core/vector2.h"

namespace platform {

class Font : public NamedAsset {
 public:
  static const char* AssetKind() { return "fonts"; }
  std::string path;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  const Font* font = nullptr;
  int size = 40;
  bool wrap = true;
  TextAlign align = TextAlign::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;
};

// boxes in the text rect's local units, origin bottom-left. Layout gives them relative to the
// laid-out block (width x height, lines aligned inside the block's width); the text component
// adds where the block sits in its rectangle.
struct TextLink {
  std::string id;
  std::vector<Rect> boxes;
};

struct TextLayout {
  std::vector<std::string> lines;
  // Each line's box in the block (same units and origin as a link's boxes): its measured width
  // placed by the alignment, one line height tall.
  std::vector<Rect> lineBoxes;
  float width = 0, height = 0;
  std::vector<TextLink> links;
  std::string plain;
};

class TextEngine {
 public:
  static TextEngine& Instance();
  // UI units. Lines break at '\n', and at blanks when wrap is on and maxWidth is above 0; a word
  // wider than the line is broken between characters. An empty text has no lines.
  TextLayout Layout(const std::string& text, const TextStyle& style, float maxWidth);
  // The largest size in minSize..maxSize whose layout at box.x fits box; minSize when none fits.
  int BestFitSize(const std::string& text, TextStyle style, Vector2 box, int minSize, int maxSize);
  // DejaVu Sans shipped in content/fonts
  static const Font* DefaultFont();

  // The height of one line of the style, in UI units.
  static float LineHeight(const TextStyle& style);
  // Where a line of lineWidth starts inside a block of blockWidth, by the alignment.
  static float AlignOffset(TextAlign align, float blockWidth, float lineWidth);
};

}  // namespace platform
