#include "platform/files/regex_split.h"

#include <re2/re2.h>

#include "platform/core/errors.h"

namespace platform {

namespace {

// Steps over one UTF-8 character, so an empty match never splits a character in two.
size_t NextCharacter(std::string_view text, size_t position) {
  ++position;
  while (position < text.size() && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80)
    ++position;
  return position;
}

}  // namespace

std::vector<std::string> RegexSplit(std::string_view text, std::string_view pattern) {
  RE2::Options options;
  options.set_log_errors(false);
  // Byte-wise matching would let "." stop inside a character; invalid bytes still match as
  // themselves in UTF-8 mode.
  options.set_encoding(RE2::Options::EncodingUTF8);
  RE2 regex(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!regex.ok()) {
    throw ArgumentError("Invalid pattern '" + std::string(pattern) + "': " + regex.error());
  }

  std::vector<std::string> pieces;
  const re2::StringPiece whole(text.data(), text.size());
  size_t pieceStart = 0;
  size_t searchFrom = 0;
  re2::StringPiece match;
  while (searchFrom <= text.size() &&
         regex.Match(whole, searchFrom, text.size(), RE2::UNANCHORED, &match, 1)) {
    size_t matchStart = static_cast<size_t>(match.data() - text.data());
    size_t matchEnd = matchStart + match.size();
    pieces.emplace_back(text.substr(pieceStart, matchStart - pieceStart));
    pieceStart = matchEnd;
    // After an empty match the next search starts one character further on, as in .NET.
    searchFrom = match.empty() ? NextCharacter(text, matchEnd) : matchEnd;
  }
  pieces.emplace_back(text.substr(pieceStart));
  return pieces;
}

}  // namespace platform
