// Line breaking, link boxes and best fit, measured with the shipped DejaVu Sans.
#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/font_cache.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_engine.h"

namespace {

using platform::TextAlign;
using platform::TextEngine;
using platform::TextLayout;
using platform::TextStyle;

// The width of a line as drawn, unwrapped.
float Width(const std::string& s) {
  // A width of 0 and both switches off give one line holding every character as typed. With rich
  // text on, link markup would drop out of the measurement.
  TextStyle style;
  style.wrap = false;
  style.richText = false;
  return TextEngine::Instance().Layout(s, style, 0).width;
}

TextLayout Layout(const std::string& text, float width, TextStyle style = {}) {
  return TextEngine::Instance().Layout(text, style, width);
}

// Each link is an id with a half-open range of offsets into the plain text, not into the marked-up
// source. In the second case "see " takes offsets 0 to 3, so "the terms" runs from 4 up to but not
// including 13.
TEST(RichTextTest, LinkMarkupBecomesSpansOverThePlainText) {
  struct Case {
    const char* text;
    const char* plain;
    std::vector<std::tuple<std::string, size_t, size_t>> links;
  } cases[] = {
      {"no markup", "no markup", {}},
      {"see <link=\"terms\">the terms</link>.", "see the terms.", {{"terms", 4, 13}}},
      {"<link=a>x</link><link='b'>yz</link>", "xyz", {{"a", 0, 1}, {"b", 1, 3}}},
      {"open <link=\"x\">to the end", "open to the end", {{"x", 5, 15}}},
      {"stray </link> and <b>bold</b>", "stray </link> and <b>bold</b>", {}},
      {"<link=\"a\">one<link=\"b\">two</link>", "onetwo", {{"a", 0, 3}, {"b", 3, 6}}},
      {"broken <link=\"a>x", "broken <link=\"a>x", {}},
  };
  // The cases fix what happens to incomplete markup. A link left open runs to the end of the text
  // (5 to 15 in "open to the end"), a second opening tag ends the link before it, and a closing
  // tag without an opening one stays as text, as does a tag whose quote never closes.
  for (const auto& c : cases) {
    auto parsed = platform::RichText::Parse(c.text);
    EXPECT_EQ(parsed.plain, c.plain) << c.text;
    std::vector<std::tuple<std::string, size_t, size_t>> links;
    for (auto& l : parsed.links) links.emplace_back(l.id, l.begin, l.end);
    EXPECT_EQ(links, c.links) << c.text;
  }
}

TEST(TextEngineTest, WrapsAtBlanksAndKeepsEveryLineWithinTheWidth) {
  const std::string text = "The quick brown fox jumps over the lazy dog near the river bank";
  for (float width : {200.0f, 350.0f, 600.0f, 5000.0f}) {
    TextLayout layout = Layout(text, width);
    ASSERT_FALSE(layout.lines.empty());
    std::string joined;
    // Rejoining with one blank can only give the source back because the text has single blanks
    // and no line may be empty.
    for (auto& line : layout.lines) {
      EXPECT_LE(Width(line), width) << "'" << line << "' at " << width;
      EXPECT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ');
      EXPECT_NE(line.back(), ' ');
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text) << "only the blanks at breaks are dropped";
    EXPECT_LE(layout.width, width);
    // The height is a whole number of line heights, without extra space between or around lines.
    // LineHeight must get the same default style that Layout used.
    EXPECT_FLOAT_EQ(layout.height, TextEngine::LineHeight({}) * layout.lines.size());
    // Greedy: the next line's first word would not have fitted on the line before.
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
      // For a line of one word, find returns npos and substr then takes the whole line.
      std::string next = layout.lines[i + 1].substr(0, layout.lines[i + 1].find(' '));
      EXPECT_GT(Width(layout.lines[i] + " " + next), width);
    }
  }
}

// Empty text gives no lines at all, while a newline always starts another line, even an empty one:
// "trailing\n" gives two. Wrapping needs both the flag and a width above zero, as the last two
// cases show by taking away one each.
TEST(TextEngineTest, BreaksThatDoNotDependOnTheWidth) {
  struct Case {
    std::string text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 500, true, {}},
      {"one\ntwo", 5000, true, {"one", "two"}},
      {"a\n\nb", 5000, true, {"a", "", "b"}},
      {"trailing\n", 5000, true, {"trailing", ""}},
      {"no wrap even when far too long", 10, false, {"no wrap even when far too long"}},
      {"width zero means no wrapping", 0, true, {"width zero means no wrapping"}},
  };
  for (const auto& c : cases) {
    TextStyle style;
    style.wrap = c.wrap;
    EXPECT_EQ(Layout(c.text, c.width, style).lines, c.lines) << c.text;
  }
  // No lines means no height, in keeping with one line height per line.
  EXPECT_EQ(Layout("", 500).height, 0);
}

TEST(TextEngineTest, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
  const std::string word = "Antidisestablishmentarianism";
  // With a third of the word's width per line, at least three lines are needed.
  const float width = Width(word) / 3;
  TextLayout layout = Layout(word, width);
  ASSERT_GE(layout.lines.size(), 3u);
  std::string joined;
  for (auto& line : layout.lines) {
    EXPECT_LE(Width(line), width);
    // Joined without a separator, so a hyphen added at a break or a lost letter would show.
    joined += line;
  }
  EXPECT_EQ(joined, word);
  // Narrower than a single letter: one letter a line, never an empty line or a stall.
  EXPECT_EQ(Layout("abc", 1).lines, (std::vector<std::string>{"a", "b", "c"}));
  // Multi-byte letters are never split.
  for (auto& line : Layout("жжжжжжжж", Width("жж") + 1).lines) EXPECT_EQ(line, "жж");
}

TEST(TextEngineTest, LinkBoxesCoverTheLinkedWordsInTheBlock) {
  TextStyle style;
  // Left alignment starts the line at x = 0, so the link's x can be compared with the width of the
  // text before it.
  style.align = TextAlign::UpperLeft;
  TextLayout layout = Layout("Read <link=\"terms\">terms</link> now", 5000, style);
  EXPECT_EQ(layout.plain, "Read terms now");
  ASSERT_EQ(layout.links.size(), 1u);
  EXPECT_EQ(layout.links[0].id, "terms");
  ASSERT_EQ(layout.links[0].boxes.size(), 1u);
  auto box = layout.links[0].boxes[0];
  EXPECT_NEAR(box.x, Width("Read "), 1);
  // The expected width is the difference of two prefixes measured from the line's start, which
  // places both ends of the word as they stand in the line.
  EXPECT_NEAR(box.width, Width("Read terms") - Width("Read "), 1);
  // Boxes are measured from the block's bottom with y growing upwards. In a block of one line the
  // box therefore starts at 0 and is as tall as the block.
  EXPECT_FLOAT_EQ(box.y, 0);
  EXPECT_FLOAT_EQ(box.height, layout.height);

  // A link that wraps has a box on each of its lines, the first one above.
  TextLayout wrapped =
      Layout("<link=\"l\">alpha beta gamma</link>", Width("alpha beta") + 2, style);
  // The width given has room for "alpha beta" and 2 units to spare, so "gamma" must go to a second
  // line. The assertions on the counts guard the indexing below.
  ASSERT_EQ(wrapped.lines.size(), 2u);
  ASSERT_EQ(wrapped.links[0].boxes.size(), 2u);
  EXPECT_GT(wrapped.links[0].boxes[0].y, wrapped.links[0].boxes[1].y);
  for (auto& b : wrapped.links[0].boxes) {
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.XMax(), wrapped.width + 0.5f);
  }

  // Alignment moves a short line's link to the right of the block.
  style.align = TextAlign::UpperRight;
  TextLayout right = Layout("a much longer first line\n<link=\"x\">end</link>", 5000, style);
  // The newline makes the short second line, since 5000 units are too wide to cause a break. The
  // link ends that line, so its right edge must meet the block's right edge.
  ASSERT_EQ(right.links[0].boxes.size(), 1u);
  EXPECT_NEAR(right.links[0].boxes[0].XMax(), right.width, 1);

  style.richText = false;
  TextLayout plain = Layout("<link=\"x\">end</link>", 5000, style);
  EXPECT_EQ(plain.plain, "<link=\"x\">end</link>");
  EXPECT_TRUE(plain.links.empty());
}

// The result is checked against the layout itself: the chosen size fits and the next one up does
// not, unless the upper limit ends the search first. When not even the smallest size fits, that
// smallest size is returned. The 50 x 10 box with a minimum of 12 is there for this last case.
TEST(TextEngineTest, BestFitIsTheLargestSizeThatFits) {
  const std::string text = "Best fit picks the largest size that still fits the box";
  TextStyle style;
  struct Case {
    platform::Vector2 box;
    int min, max;
  } cases[] = {
      {{600, 200}, 10, 80}, {{300, 500}, 10, 80}, {{2000, 2000}, 10, 60}, {{50, 10}, 12, 40}};
  for (const auto& c : cases) {
    int size = TextEngine::Instance().BestFitSize(text, style, c.box, c.min, c.max);
    EXPECT_GE(size, c.min);
    EXPECT_LE(size, c.max);
    auto fits = [&](int s) {
      TextStyle at = style;
      at.size = s;
      TextLayout l = TextEngine::Instance().Layout(text, at, c.box.x);
      // Wrapping alone does not keep the width within the box, because a line holds at least one
      // letter however narrow it is. Hence both dimensions are tested, with 0.01 allowed for
      // rounding.
      return l.height <= c.box.y + 0.01f && l.width <= c.box.x + 0.01f;
    };
    if (fits(c.min)) {
      EXPECT_TRUE(fits(size)) << c.box.x << "x" << c.box.y;
      // At the upper limit a larger size may well fit but is not allowed, so there is nothing to
      // check above it.
      if (size < c.max) {
        EXPECT_FALSE(fits(size + 1)) << c.box.x << "x" << c.box.y;
      }
    } else {
      EXPECT_EQ(size, c.min) << "nothing fits: the smallest allowed";
    }
  }
}

TEST(TextEngineTest, AFontFileThatIsNotAFontIsReported) {
  std::string error;
  EXPECT_FALSE(platform::FontCache::Instance().Probe("/etc/hostname", error));
  // The message has to name the path, so that a reader can tell which file was refused.
  EXPECT_NE(error.find("/etc/hostname"), std::string::npos);
  // The default font is the counter-check: a Probe that refused every file would pass the first
  // half.
  EXPECT_TRUE(platform::FontCache::Instance().Probe(TextEngine::DefaultFont()->path, error));
}

}  // namespace
