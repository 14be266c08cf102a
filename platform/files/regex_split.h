#pragma once
// Splitting text at the matches of a regular expression, in linear time: the matcher keeps no
// backtracking stack, so a description file of any size cannot exhaust the stack.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The pieces of `text` between the matches of `pattern`, left to right, like .NET Regex.Split
// without capture groups: no match gives the whole text; a match at either end gives an empty
// first or last piece; an empty match splits between characters (never inside a UTF-8
// sequence). The syntax is RE2's; an invalid pattern throws ArgumentError.
std::vector<std::string> RegexSplit(std::string_view text, std::string_view pattern);

}  // namespace platform
