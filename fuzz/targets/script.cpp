// The headless host's script parser.
#include <stdexcept>

#include "fuzz/fuzz_world.h"
#include "hosts/tessary/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ScriptParser::Parse(std::string(tessary_fuzz::Bytes(data, size)), "fuzz.script");
  } catch (const std::runtime_error&) {
    // A bad line is reported as FILE:LINE; that is the expected outcome.
  }
  return 0;
}
