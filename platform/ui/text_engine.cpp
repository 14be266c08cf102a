/*
 * Turns a text and its style into lines, line boxes and link boxes, measuring with SDL_ttf. Layout
 * removes the markup, splits at newlines, wraps each paragraph, then measures the lines and places
 * them in a block whose origin is its lower left corner. Lines and links are both byte ranges of
 * the same plain text, so a link's boxes come from intersecting the two. BestFitSize repeats
 * Layout at different sizes to find the largest that fits.
 */
#include "platform/ui/text_engine.h"

#include <SDL_ttf.h>

#include <cmath>

#include "platform/ui/font_cache.h"
#include "platform/ui/rich_text.h"

namespace platform {

namespace {

// A line as a byte range of the plain text.
struct LineRange {
  // The end is exclusive, and a newline belongs to neither of the lines it separates.
  size_t begin, end;
};

// Holds a reference to the plain text, which must outlive it. The scratch string supplies the
// terminated copy SDL_ttf needs and reuses its memory between calls.
class Measurer {
 public:
  Measurer(TTF_Font* font, const std::string& plain) : _font(font), _plain(plain) {}
  float Width(size_t begin, size_t end) const {
    if (end <= begin) return 0;
    _scratch.assign(_plain, begin, end - begin);
    int w = 0, h = 0;
    // A failed measurement counts as zero width.
    if (TTF_SizeUTF8(_font, _scratch.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
  }

 private:
  TTF_Font* _font;
  const std::string& _plain;
  mutable std::string _scratch;
};

bool IsContinuation(char c) {
  // UTF-8 bytes after a character's first have the form 10xxxxxx: in C3 A9 the second byte masked
  // with C0 gives 80.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t NextCodePoint(const std::string& s, size_t pos, size_t end) {
  // Advances by at least one byte even on malformed text, so loops built on this end.
  ++pos;
  while (pos < end && IsContinuation(s[pos])) ++pos;
  return pos;
}

// Greedy word wrap of [begin, end): words move to the next line as a whole; a word wider than
// the line on its own is broken between characters. Blanks at a break are dropped.
void WrapParagraph(const std::string& plain, size_t begin, size_t end, float maxWidth,
                   const Measurer& measure, std::vector<LineRange>& out) {
  size_t pos = begin;
  if (pos == end) {
    // An empty paragraph still yields a line, so blank lines keep their height.
    out.push_back({begin, end});
    return;
  }
  while (pos < end) {
    size_t lineStart = pos;
    size_t fitEnd = std::string::npos;
    size_t cursor = pos;
    while (cursor < end) {
      // A word is taken together with the blanks before it, so they count towards the width.
      size_t wordEnd = cursor;
      while (wordEnd < end && plain[wordEnd] == ' ') ++wordEnd;
      while (wordEnd < end && plain[wordEnd] != ' ') ++wordEnd;
      // Measures from the line's start instead of adding up word widths, which takes in blanks and
      // kerning between words.
      if (measure.Width(lineStart, wordEnd) > maxWidth) break;
      fitEnd = wordEnd;
      cursor = wordEnd;
    }
    if (fitEnd == std::string::npos) {
      // Not even the first word fits: take as many characters as fit, at least one.
      size_t cut = NextCodePoint(plain, lineStart, end);
      while (cut < end) {
        size_t next = NextCodePoint(plain, cut, end);
        // At 10 units a character and a width of 35, "abcdef gh" first cuts to "abc"; "def" then
        // fits, and "gh" goes to a third line.
        if (plain[cut] == ' ' || measure.Width(lineStart, next) > maxWidth) break;
        cut = next;
      }
      fitEnd = cut;
    }
    out.push_back({lineStart, fitEnd});
    pos = fitEnd;
    while (pos < end && plain[pos] == ' ') ++pos;
  }
}

// Covers the horizontal part alone; the vertical place depends on the rectangle, which is not
// known here.
float AlignFactor(TextAlign align) {
  switch (align) {
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter:
      return 0.5f;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight:
      return 1;
    default:
      return 0;
  }
}

const std::string& FontFile(const TextStyle& style) {
  if (style.font && !style.font->path.empty()) return style.font->path;
  return FontCache::Instance().DefaultFontFile();
}

}  // namespace

TextEngine& TextEngine::Instance() {
  static TextEngine engine;
  return engine;
}

const Font* TextEngine::DefaultFont() {
  static Font font;
  // The path is refreshed on each call, but the object stays the same, so styles using the default
  // font compare equal by address.
  font.path = FontCache::Instance().DefaultFontFile();
  if (font.AssetName().empty()) font.SetAssetName("DejaVuSans");
  return &font;
}

float TextEngine::LineHeight(const TextStyle& style) {
  TTF_Font* font = FontCache::Instance().Get(FontFile(style), style.size);
  // Layout computes its line height by the same formula, so the two have to change together.
  return static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
}

float TextEngine::AlignOffset(TextAlign align, float blockWidth, float lineWidth) {
  return (blockWidth - lineWidth) * AlignFactor(align);
}

TextLayout TextEngine::Layout(const std::string& text, const TextStyle& style, float maxWidth) {
  TextLayout layout;
  RichText::Parsed parsed;
  if (style.richText)
    parsed = RichText::Parse(text);
  else
    parsed.plain = text;
  layout.plain = std::move(parsed.plain);
  // An empty text has no lines, no links and zero size, even if it held link tags.
  if (layout.plain.empty()) return layout;

  TTF_Font* font = FontCache::Instance().Get(FontFile(style), style.size);
  Measurer measure(font, layout.plain);
  // A zero, negative or infinite width means no wrapping.
  const bool wrap = style.wrap && maxWidth > 0 && std::isfinite(maxWidth);

  std::vector<LineRange> ranges;
  size_t begin = 0;
  // The <= lets a text ending in a newline produce a last empty line: "a\n" gives the ranges 0..1
  // and 2..2.
  while (begin <= layout.plain.size()) {
    size_t end = layout.plain.find('\n', begin);
    if (end == std::string::npos) end = layout.plain.size();
    if (wrap)
      WrapParagraph(layout.plain, begin, end, maxWidth, measure, ranges);
    else
      ranges.push_back({begin, end});
    if (end == layout.plain.size()) break;
    begin = end + 1;
  }

  // All lines are measured before any is placed, since alignment needs the width of the widest.
  std::vector<float> widths;
  widths.reserve(ranges.size());
  for (auto& r : ranges) {
    layout.lines.push_back(layout.plain.substr(r.begin, r.end - r.begin));
    widths.push_back(measure.Width(r.begin, r.end));
    layout.width = std::max(layout.width, widths.back());
  }
  const float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
  layout.height = lineHeight * static_cast<float>(ranges.size());
  // y grows upwards, so three lines of height 20 get y 40, 20 and 0.
  for (size_t i = 0; i < ranges.size(); ++i)
    layout.lineBoxes.push_back({AlignOffset(style.align, layout.width, widths[i]),
                                layout.height - lineHeight * static_cast<float>(i + 1), widths[i],
                                lineHeight});

  for (auto& span : parsed.links) {
    TextLink link{span.id, {}};
    for (size_t i = 0; i < ranges.size(); ++i) {
      size_t a = std::max(span.begin, ranges[i].begin);
      size_t b = std::min(span.end, ranges[i].end);
      if (a >= b) continue;
      float lineX = AlignOffset(style.align, layout.width, widths[i]);
      float x0 = lineX + measure.Width(ranges[i].begin, a);
      float x1 = lineX + measure.Width(ranges[i].begin, b);
      float y = layout.height - lineHeight * static_cast<float>(i + 1);
      link.boxes.push_back({x0, y, x1 - x0, lineHeight});
    }
    // A link that covers no text is kept without boxes, so link indices still follow the order in
    // the markup.
    layout.links.push_back(std::move(link));
  }
  return layout;
}

int TextEngine::BestFitSize(const std::string& text, TextStyle style, Vector2 box, int minSize,
                            int maxSize) {
  if (maxSize < minSize) maxSize = minSize;
  constexpr float kSlack = 0.01f;  // measured sizes are whole pixels; rects need not be
  auto fits = [&](int size) {
    // The style was passed by value, so trying sizes does not touch the caller's.
    style.size = size;
    TextLayout layout = Layout(text, style, box.x);
    return layout.height <= box.y + kSlack && layout.width <= box.x + kSlack;
  };
  // When even the smallest size is too large it is returned anyway, and the text overflows the
  // box.
  if (!fits(minSize)) return minSize;
  int lo = minSize, hi = maxSize;  // fits(lo) holds
  while (lo < hi) {
    // Rounds up so the search ends: with lo 10 and hi 11, rounding down would try 10 again
    // forever. The bisection assumes that sizes below a fitting one fit too.
    int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace platform
