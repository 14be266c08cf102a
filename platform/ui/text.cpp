/*
 * Holds a text's settings and answers where its lines and links lie, leaving measuring to
 * TextEngine. Setters that see a new value mark the graphic dirty, while the layout itself is
 * computed on request by Layout(), which keeps the last result. The geometry queries start from
 * that layout and use BlockOrigin to place it in the rectangle. LineRects goes from layout units
 * to screen pixels, and FindIntersectingLink goes the opposite way.
 */
#include "platform/ui/text.h"

#include <limits>

#include "platform/core/screen_object.h"

namespace platform {

const std::array<TextAnchorName, 9>& EnumNames(TextAnchor) {
  static const std::array<TextAnchorName, 9> names{{
      {TextAnchor::UpperLeft, "UpperLeft"},
      {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},
      {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"},
      {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},
      {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"},
  }};
  return names;
}

namespace {

// Part of the cache test in Layout(): a style field that affects the layout has to be compared
// here, or a stale layout is returned. Fonts are compared by address.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.size == b.size && a.wrap == b.wrap && a.align == b.align &&
         a.richText == b.richText && a.lineSpacing == b.lineSpacing;
}

}  // namespace

void Text::Describe(Describer& d) {
  d.Field("text", _text);
  d.Field("font", _font);
  d.Field("fontSize", _fontSize);
  d.Field("alignment", _alignment);
  d.Field("wrap", _wrap);
  d.Field("bestFit", _bestFit);
  d.Field("bestFitMinSize", _bestFitMinSize);
  d.Field("bestFitMaxSize", _bestFitMaxSize);
  d.Field("lineSpacing", _lineSpacing);
  d.Field("richText", _richText);
  Graphic::Describe(d);
}

void Text::SetText(std::string value) {
  // Setting the same text again costs no new frame; the comparison has to come before the move
  // empties value.
  if (_text == value) return;
  _text = std::move(value);
  SetDirty();
}

void Text::SetFont(Font* value) {
  if (_font == value) return;
  _font = value;
  SetDirty();
}

void Text::SetFontSize(int value) {
  if (_fontSize == value) return;
  _fontSize = value;
  SetDirty();
}

void Text::SetAlignment(TextAnchor value) {
  if (_alignment == value) return;
  _alignment = value;
  SetDirty();
}

void Text::SetWrap(bool value) {
  if (_wrap == value) return;
  _wrap = value;
  SetDirty();
}

void Text::SetBestFit(bool value) {
  if (_bestFit == value) return;
  _bestFit = value;
  SetDirty();
}

void Text::SetBestFitMinSize(int value) {
  if (_bestFitMinSize == value) return;
  _bestFitMinSize = value;
  SetDirty();
}

void Text::SetBestFitMaxSize(int value) {
  if (_bestFitMaxSize == value) return;
  _bestFitMaxSize = value;
  SetDirty();
}

void Text::SetLineSpacing(float value) {
  if (_lineSpacing == value) return;
  _lineSpacing = value;
  SetDirty();
}

void Text::SetRichText(bool value) {
  if (_richText == value) return;
  _richText = value;
  SetDirty();
}

TextStyle Text::Style() const {
  TextStyle style;
  // The default is resolved here, so a text without a font still has one to compare in the cache
  // test.
  style.font = _font ? _font : TextEngine::DefaultFont();
  // This is the configured size even under best fit; Layout() replaces it in a copy.
  style.size = _fontSize;
  style.wrap = _wrap;
  style.align = _alignment;
  style.richText = _richText;
  style.lineSpacing = _lineSpacing;
  return style;
}

int Text::EffectiveFontSize() const {
  // Without an object there is no rectangle to fit into, so the configured size stands.
  if (!_bestFit || !Object()) return _fontSize;
  Vector2 box = RectTransforms::Size(*Object());
  // The search lays the text out several times and its result is not kept, so repeated calls
  // repeat that work.
  return TextEngine::Instance().BestFitSize(_text, Style(), box, _bestFitMinSize, _bestFitMaxSize);
}

// The reference points into the cache, so a later call that lays the text out again overwrites
// what it refers to. Without an object the width is 0, which the engine treats as no wrapping.
const TextLayout& Text::Layout() const {
  TextStyle style = Style();
  Vector2 box = Object() ? RectTransforms::Size(*Object()) : Vector2{};
  // Best fit depends on the height too; a plain text only on the width.
  float height = _bestFit ? box.y : 0;
  if (_cache.valid && _cache.text == _text && SameStyle(_cache.style, style) &&
      _cache.width == box.x && _cache.height == height)
    return _cache.layout;
  // The fitted size goes into a copy because the cache has to keep the unfitted style. Storing the
  // fitted one would fail the next comparison with Style() whenever the two sizes differ.
  TextStyle drawn = style;
  if (_bestFit)
    drawn.size =
        TextEngine::Instance().BestFitSize(_text, style, box, _bestFitMinSize, _bestFitMaxSize);
  _cache.layout = TextEngine::Instance().Layout(_text, drawn, box.x);
  _cache.text = _text;
  _cache.style = style;
  _cache.width = box.x;
  _cache.height = height;
  _cache.valid = true;
  return _cache.layout;
}

float Text::PreferredHeightForWidth(float width) const {
  // Uses the configured font size, not the best fit, and leaves the cache untouched, so trying out
  // other widths does not disturb the drawn layout.
  return TextEngine::Instance().Layout(_text, Style(), width).height;
}

float Text::PreferredWidth() const {
  TextStyle style = Style();
  // With wrapping off only the text's own newlines break lines, so the result is the widest of
  // those lines.
  style.wrap = false;
  return TextEngine::Instance().Layout(_text, style, std::numeric_limits<float>::infinity()).width;
}

float Text::PreferredHeight() const {
  if (!Object()) return PreferredHeightForWidth(std::numeric_limits<float>::infinity());
  return PreferredHeightForWidth(RectTransforms::Size(*Object()).x);
}

// Relies on the alignment values running row by row from UpperLeft at 0. MiddleRight is 5, giving
// column 1 and row 0.5, so an 80 by 40 block in a 200 by 100 rectangle starts at (120, 30). A
// block taller than the rectangle gets a negative y when upper aligned and so runs out at the
// bottom.
Vector2 Text::BlockOrigin(const TextLayout& layout, Vector2 rectSize) const {
  int index = static_cast<int>(_alignment);
  float column = static_cast<float>(index % 3) / 2;  // left, centre, right
  float row = static_cast<float>(index / 3) / 2;     // upper, middle, lower
  return {(rectSize.x - layout.width) * column, (rectSize.y - layout.height) * (1 - row)};
}

std::vector<Rect> Text::LineRects() const {
  std::vector<Rect> out;
  if (!Object()) return out;
  const TextLayout& layout = Layout();
  Rect world = RectTransforms::WorldRect(*Object());
  float scale = RectTransforms::ScaleFactor(*Object());
  // Has to come before the divisions by scale below.
  if (scale <= 0) return out;
  Vector2 origin = BlockOrigin(layout, {world.width / scale, world.height / scale});
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    // Skipped lines make the result shorter than layout.lines, so the indices of the two do not
    // correspond.
    if (layout.lines[i].empty()) continue;
    const Rect& box = layout.lineBoxes[i];
    // At scale 2, with world.x 100, origin.x 10 and box.x 5, the line starts at pixel 130.
    out.push_back({world.x + (origin.x + box.x) * scale, world.y + (origin.y + box.y) * scale,
                   box.width * scale, box.height * scale});
  }
  return out;
}

int Text::FindIntersectingLink(Vector2 screenPoint) const {
  if (!Object()) return -1;
  const TextLayout& layout = Layout();
  if (layout.links.empty()) return -1;
  Rect world = RectTransforms::WorldRect(*Object());
  float scale = RectTransforms::ScaleFactor(*Object());
  Vector2 local{(screenPoint.x - world.x) / scale, (screenPoint.y - world.y) / scale};
  Vector2 origin = BlockOrigin(layout, {world.width / scale, world.height / scale});
  // Link boxes are relative to the block's lower left corner, so the point is brought there too.
  Vector2 inBlock = local - origin;
  // A link wrapped over several lines has one box on each, and a hit in any of them returns the
  // link's index, the one LinkId takes.
  for (size_t i = 0; i < layout.links.size(); ++i)
    for (const Rect& box : layout.links[i].boxes)
      if (box.Contains(inBlock)) return static_cast<int>(i);
  return -1;
}

std::string Text::LinkId(int index) const {
  const TextLayout& layout = Layout();
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= layout.links.size()) return "";
  return layout.links[static_cast<size_t>(index)].id;
}

int Text::LinkCount() const {
  return static_cast<int>(Layout().links.size());
}

}  // namespace platform
