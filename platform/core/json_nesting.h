#pragma once
// How deeply a JSON text nests, found without parsing it: nlohmann-json parses without
// recursion, but copies, compares and writes values recursively, so a reader of outside JSON
// checks the nesting before it builds a value.
#include <cstddef>
#include <string_view>

namespace platform {

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count).
// Stops scanning once it passes `stopAbove`, returning stopAbove + 1. Malformed text gives a
// number too; the parser reports what is wrong with it.
size_t JsonNesting(std::string_view text, size_t stopAbove);

}  // namespace platform
