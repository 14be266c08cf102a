#pragma once
// The native ads of the simulated network: the creatives listed in FOLDER/native.json, with their
// pictures and any translations, handed out in turn (the file's format: docs/ads.md).
#include <string>
#include <vector>

#include "platform/ads/native_assets.h"

namespace platform::ads {

class NativeCreatives {
 public:
  NativeCreatives() = default;
  explicit NativeCreatives(std::vector<NativeAssets> creatives)
      : _creatives(std::move(creatives)) {}

  // Throws IOError when the document or a picture cannot be read, SceneError naming the file
  // and the JSON pointer when the document has the wrong shape. An empty folder gives none.
  static NativeCreatives Load(const std::string& folder, const std::string& language = "English");
  // What Load() checks before it decodes: the document and that every picture can be read;
  // throws as Load() does.
  static void Check(const std::string& folder, const std::string& language = "English");

  bool Empty() const { return _creatives.empty(); }
  size_t Count() const { return _creatives.size(); }
  const std::vector<NativeAssets>& All() const { return _creatives; }
  // The next creative, round the list.
  const NativeAssets& Next();

 private:
  std::vector<NativeAssets> _creatives;
  size_t _next = 0;
};

}  // namespace platform::ads
