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

bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && a.size == b.size && a.wrap == b.wrap && a.align == b.align &&
         a.richText == b.richText && a.lineSpacing == b.lineSpacing;
}

}  // namespace

void Text::Describe(Describer& d) {
  d.Field("text", text);
  d.Field("font", font);
  d.Field("fontSize", fontSize);
  d.Field("alignment", alignment);
  d.Field("wrap", wrap);
  d.Field("bestFit", bestFit);
  d.Field("bestFitMinSize", bestFitMinSize);
  d.Field("bestFitMaxSize", bestFitMaxSize);
  d.Field("lineSpacing", lineSpacing);
  d.Field("richText", richText);
  Graphic::Describe(d);
}

void Text::SetText(std::string value) {
  if (text == value) return;
  text = std::move(value);
  SetDirty();
}

void Text::SetFontSize(int value) {
  if (fontSize == value) return;
  fontSize = value;
  SetDirty();
}

void Text::SetFont(Font* value) {
  if (font == value) return;
  font = value;
  SetDirty();
}

TextStyle Text::Style() const {
  TextStyle style;
  style.font = font ? font : TextEngine::DefaultFont();
  style.size = fontSize;
  style.wrap = wrap;
  style.align = alignment;
  style.richText = richText;
  style.lineSpacing = lineSpacing;
  return style;
}

int Text::EffectiveFontSize() const {
  if (!bestFit || !Object()) return fontSize;
  Vector2 box = RectTransforms::Size(*Object());
  return TextEngine::Instance().BestFitSize(text, Style(), box, bestFitMinSize, bestFitMaxSize);
}

const TextLayout& Text::Layout() const {
  TextStyle style = Style();
  Vector2 box = Object() ? RectTransforms::Size(*Object()) : Vector2{};
  // Best fit depends on the height too; a plain text only on the width.
  float height = bestFit ? box.y : 0;
  if (_cache.valid && _cache.text == text && SameStyle(_cache.style, style) &&
      _cache.width == box.x && _cache.height == height)
    return _cache.layout;
  TextStyle drawn = style;
  if (bestFit)
    drawn.size =
        TextEngine::Instance().BestFitSize(text, style, box, bestFitMinSize, bestFitMaxSize);
  _cache.layout = TextEngine::Instance().Layout(text, drawn, box.x);
  _cache.text = text;
  _cache.style = style;
  _cache.width = box.x;
  _cache.height = height;
  _cache.valid = true;
  return _cache.layout;
}

float Text::PreferredHeightForWidth(float width) const {
  return TextEngine::Instance().Layout(text, Style(), width).height;
}

float Text::PreferredWidth() const {
  TextStyle style = Style();
  style.wrap = false;
  return TextEngine::Instance().Layout(text, style, std::numeric_limits<float>::infinity()).width;
}

float Text::PreferredHeight() const {
  if (!Object()) return PreferredHeightForWidth(std::numeric_limits<float>::infinity());
  return PreferredHeightForWidth(RectTransforms::Size(*Object()).x);
}

Vector2 Text::BlockOrigin(const TextLayout& layout, Vector2 rectSize) const {
  int index = static_cast<int>(alignment);
  float column = static_cast<float>(index % 3) / 2;  // left, centre, right
  float row = static_cast<float>(index / 3) / 2;     // upper, middle, lower
  return {(rectSize.x - layout.width) * column, (rectSize.y - layout.height) * (1 - row)};
}

int Text::FindIntersectingLink(Vector2 screenPoint) const {
  if (!Object()) return -1;
  const TextLayout& layout = Layout();
  if (layout.links.empty()) return -1;
  Rect world = RectTransforms::WorldRect(*Object());
  float scale = RectTransforms::ScaleFactor(*Object());
  Vector2 local{(screenPoint.x - world.x) / scale, (screenPoint.y - world.y) / scale};
  Vector2 origin = BlockOrigin(layout, {world.width / scale, world.height / scale});
  Vector2 inBlock = local - origin;
  for (size_t i = 0; i < layout.links.size(); ++i)
    for (const Rect& box : layout.links[i].boxes)
      if (box.Contains(inBlock)) return static_cast<int>(i);
  return -1;
}

std::string Text::LinkId(int index) const {
  const TextLayout& layout = Layout();
  if (index < 0 || static_cast<size_t>(index) >= layout.links.size()) return "";
  return layout.links[static_cast<size_t>(index)].id;
}

int Text::LinkCount() const {
  return static_cast<int>(Layout().links.size());
}

}  // namespace platform
