#pragma once
// A text drawn in its rectangle: font (the default font when none), size, colour, alignment,
// word wrap, best fit (the largest size from bestFitMinSize to bestFitMaxSize that fits the
// rectangle) and rich-text links `<link="id">...</link>`, which a hit test finds under a point.
// Measuring goes through the text engine, which the renderer draws with too.
#include <array>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_engine.h"

namespace platform {

// The nine places of a text in its rectangle: the text engine's own alignment, named as scenes
// write it.
using TextAnchor = TextAlign;
struct TextAnchorName {
  TextAnchor value;
  const char* name;
};
const std::array<TextAnchorName, 9>& EnumNames(TextAnchor);

class Text : public Graphic {
 public:
  std::string text;
  Font* font = nullptr;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  float lineSpacing = 1;
  // When false, `<link>` markup is shown as plain text.
  bool richText = true;

  void Describe(Describer& d) override;

  const std::string& GetText() const { return text; }
  void SetText(std::string value);
  void SetFontSize(int value);
  void SetFont(Font* value);

  // The size the text is drawn at: fontSize, or the best fit for the rectangle.
  int EffectiveFontSize() const;
  TextStyle Style() const;
  // Lines and links for the current rectangle (cached until the text, style or size changes).
  const TextLayout& Layout() const;

  // The height (UI units) the text needs when wrapped at `width`.
  float PreferredHeightForWidth(float width) const;
  float PreferredWidth() const;
  float PreferredHeight() const;

  // The index of the link under a screen point (pixels), or -1.
  int FindIntersectingLink(Vector2 screenPoint) const;
  // "" for an index out of range.
  std::string LinkId(int index) const;
  int LinkCount() const;

  // Where the laid-out block sits inside the rectangle (UI units, local to the rectangle's
  // bottom-left corner), following the alignment.
  Vector2 BlockOrigin(const TextLayout& layout, Vector2 rectSize) const;

 private:
  struct Cache {
    std::string text;
    TextStyle style;
    float width = -1;
    float height = -1;
    TextLayout layout;
    bool valid = false;
  };
  mutable Cache _cache;
};

}  // namespace platform
