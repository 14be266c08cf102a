// Splitting at regular-expression matches, with the piece rules of .NET Regex.Split.
#include "platform/files/regex_split.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/errors.h"

namespace platform {
namespace {

using Pieces = std::vector<std::string>;

// Compares the pieces RegexSplit returns with fixed lists, then checks pattern errors and very
// large texts. A text with n matches gives n + 1 pieces, so matches at the ends or next to each
// other leave empty ones.
TEST(RegexSplit, PiecesBetweenMatches) {
  struct Case {
    const char* name;
    std::string text;
    std::string pattern;
    Pieces pieces;
  };
  // In the last row, "-?" matches "a-b" four times: empty at 0, the hyphen at 1, then empty at 2
  // and at 3. That leaves five pieces: "", "a", "", "b" and "". The Cyrillic row shows that an
  // empty match moves on by whole characters, not by bytes.
  const Case cases[] = {
      {"no match gives the whole text", "one paragraph", "[\n]{3,}", {"one paragraph"}},
      {"empty text", "", "[\n]{3,}", {""}},
      {"greedy run is one separator", "a\n\n\n\n\nb", "[\n]{3,}", {"a", "b"}},
      {"two line feeds do not split", "a\n\nb", "[\n]{3,}", {"a\n\nb"}},
      {"match at both ends", "\n\n\na\n\n\n", "[\n]{3,}", {"", "a", ""}},
      {"adjacent matches leave an empty piece", "a,,b", ",", {"a", "", "b"}},
      {"section separator",
       "en\n\n\nA\n\n---\nru\n\n\nB",
       "[\n]{2,}[-]{3,}\n",
       {"en\n\n\nA", "ru\n\n\nB"}},
      {"hyphens without a blank line before", "A\n---\nB", "[\n]{2,}[-]{3,}\n", {"A\n---\nB"}},
      {"empty pattern splits between characters", "ab", "", {"", "a", "b", ""}},
      {"empty matches keep characters whole", "жы", "", {"", "ж", "ы", ""}},
      {"optional pattern", "a-b", "-?", {"", "a", "", "b", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegexSplit(c.text, c.pattern), c.pieces);
  }
}

TEST(RegexSplit, InvalidPatternIsAnArgumentError) {
  // One pattern has an unclosed bracket and the other an unclosed group.
  EXPECT_THROW(RegexSplit("text", "[\n"), ArgumentError);
  EXPECT_THROW(RegexSplit("text", "(a"), ArgumentError);
}

// A backtracking matcher recurses per character on runs like these and overflows the stack.
TEST(RegexSplit, HugeInputsSplitWithoutExhaustingTheStack) {
  const size_t size = 8 * 1024 * 1024;
  std::string noSeparator(size, 'x');
  Pieces whole = RegexSplit(noSeparator, "[\n]{3,}");
  // Stops here on a wrong count, because the next line indexes the first piece.
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].size(), size);

  std::string newlines(size, '\n');
  EXPECT_EQ(RegexSplit("a" + newlines + "b", "[\n]{3,}"), (Pieces{"a", "b"}));

  std::string many;
  for (int i = 0; i < 100000; ++i) many += "p\n\n\n";
  Pieces parts = RegexSplit(many, "[\n]{3,}");
  // Each of the 100000 separators ends one piece, and the last one closes the text, so one empty
  // piece follows it.
  EXPECT_EQ(parts.size(), 100001u);
  EXPECT_EQ(parts.back(), "");
}

}  // namespace
}  // namespace platform
