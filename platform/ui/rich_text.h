#pragma once
// The markup a text may carry: `<link="id">shown text</link>`. Everything else is plain text.
#include <string>
#include <vector>

namespace platform {

class RichText {
 public:
  struct Span {
    std::string id;
    size_t begin = 0;  // byte offsets into the plain text, end exclusive
    size_t end = 0;
  };
  struct Parsed {
    std::string plain;
    std::vector<Span> links;
  };

  // Strips the link tags. An opening tag without its closing one links to the end of the text;
  // a stray closing tag or a tag that is not a link stays as text. Links do not nest: a second
  // opening tag ends the first link.
  static Parsed Parse(const std::string& text);
};

}  // namespace platform
