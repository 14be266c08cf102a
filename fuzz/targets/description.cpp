// The description-file reader, through a file so that byte-order marks and UTF-16 are read.
#include "app/editor_tools/localized_texts_from_file.h"
#include "fuzz/fuzz_world.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessary_fuzz::EnsureWorld();
  std::string path = tessary_fuzz::WriteScratch("description.txt", tessary_fuzz::Bytes(data, size));
  try {
    EditorScripts::AddonPageScripts::LocalizedTextsFromFile::Get(path);
  } catch (const platform::Error&) {
  }
  try {
    EditorScripts::AddonPageScripts::LocalizedTextsFromFile::GetByLanguage(path);
  } catch (const platform::Error&) {
  }
  return 0;
}
