#pragma once
// A text drawn in its rectangle: font (the default font when none), size, colour, alignment,
// word wrap, best fit (the largest size from bestFitMinSize to bestFitMaxSize that fits the
// rectangle) and rich-text links `<link="id">...</link>`, which a hit test finds under a point.
// Measuring goes through the text engine, which the renderer draws with too.
#include <array>
#include <string>
#include <vector>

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
  void Describe(Describer& d) override;

  // Every setter asks for a new frame when the value changes.
  const std::string& GetText() const { return _text; }
  void SetText(std::string value);
  Font* GetFont() const { return _font; }
  void SetFont(Font* value);
  int FontSize() const { return _fontSize; }
  void SetFontSize(int value);
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor value);
  bool Wrap() const { return _wrap; }
  void SetWrap(bool value);
  bool BestFit() const { return _bestFit; }
  void SetBestFit(bool value);
  int BestFitMinSize() const { return _bestFitMinSize; }
  void SetBestFitMinSize(int value);
  int BestFitMaxSize() const { return _bestFitMaxSize; }
  void SetBestFitMaxSize(int value);
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float value);
  // When false, `<link>` markup is shown as plain text.
  bool RichText() const { return _richText; }
  void SetRichText(bool value);

  // The size the text is drawn at: fontSize, or the best fit for the rectangle.
  int EffectiveFontSize() const;
  TextStyle Style() const;
  // Lines and links for the current rectangle (cached until the text, style or size changes).
  const TextLayout& Layout() const;

  // The height (UI units) the text needs when wrapped at `width`.
  float PreferredHeightForWidth(float width) const;
  float PreferredWidth() const;
  float PreferredHeight() const;

  // Each non-empty line's box on the screen (pixels, y up), where the renderer places it.
  std::vector<Rect> LineRects() const;

  // The index of the link under a screen point (pixels), or -1.
  int FindIntersectingLink(Vector2 screenPoint) const;
  // "" for an index out of range.
  std::string LinkId(int index) const;
  int LinkCount() const;

  // Where the laid-out block sits inside the rectangle (UI units, local to the rectangle's
  // bottom-left corner), following the alignment.
  Vector2 BlockOrigin(const TextLayout& layout, Vector2 rectSize) const;

 private:
  std::string _text;
  Font* _font = nullptr;
  int _fontSize = 40;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  bool _bestFit = false;
  int _bestFitMinSize = 10;
  int _bestFitMaxSize = 40;
  float _lineSpacing = 1;
  bool _richText = true;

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
