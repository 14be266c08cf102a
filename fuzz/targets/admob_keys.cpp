// The AdMob id document as it comes from a server.
#include "app/ads/settings/admob_keys.h"
#include "fuzz/fuzz_world.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    AD::Settings::AdmobKeys::Parse(std::string(tessary_fuzz::Bytes(data, size)));
  } catch (const platform::Error&) {
  }
  return 0;
}
