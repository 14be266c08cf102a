/*
 * Splits marked-up text into plain bytes and the links that lie over them. Parse() walks the input
 * once, asks MatchOpen() at each '<' and copies whatever is not a link tag. Link offsets count
 * bytes of the plain output, so they are taken from its length as it grows.
 */
#include "platform/ui/rich_text.h"

namespace platform {

namespace {

// Matches `<link="id">` or `<link=id>` at `pos`; on success sets the id and the tag's length.
bool MatchOpen(const std::string& text, size_t pos, std::string& id, size_t& length) {
  static const std::string kOpen = "<link=";
  if (text.compare(pos, kOpen.size(), kOpen) != 0) return false;
  size_t p = pos + kOpen.size();
  size_t close;
  if (p < text.size() && (text[p] == '"' || text[p] == '\'')) {
    char quote = text[p];
    size_t endQuote = text.find(quote, p + 1);
    // The quote has to be followed directly by '>'; otherwise the tag is rejected and stays as
    // text.
    if (endQuote == std::string::npos || endQuote + 1 >= text.size() || text[endQuote + 1] != '>')
      return false;
    id = text.substr(p + 1, endQuote - p - 1);
    close = endQuote + 1;
  } else {
    close = text.find('>', p);
    if (close == std::string::npos) return false;
    id = text.substr(p, close - p);
  }
  length = close + 1 - pos;
  return true;
}

}  // namespace

RichText::Parsed RichText::Parse(const std::string& text) {
  static const std::string kClose = "</link>";
  Parsed out;
  out.plain.reserve(text.size());
  bool open = false;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      std::string id;
      size_t length = 0;
      if (MatchOpen(text, i, id, length)) {
        if (open) out.links.back().end = out.plain.size();
        // Begin and end start out equal. With "ab" as output and only b linked, begin is 1 and end
        // becomes 2.
        out.links.push_back({id, out.plain.size(), out.plain.size()});
        open = true;
        i += length;
        continue;
      }
      if (open && text.compare(i, kClose.size(), kClose) == 0) {
        out.links.back().end = out.plain.size();
        open = false;
        i += kClose.size();
        continue;
      }
    }
    out.plain.push_back(text[i++]);
  }
  if (open) out.links.back().end = out.plain.size();
  return out;
}

}  // namespace platform
