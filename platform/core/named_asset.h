#pragma once
// Scene assets (sprites, curves, parameter records) know the name they were given in the scene
// file, so a dump can write a reference back as "$name".
#include <string>

namespace platform {

class NamedAsset {
 public:
  const std::string& AssetName() const { return _assetName; }
  void SetAssetName(std::string name) { _assetName = std::move(name); }

 private:
  std::string _assetName;
};

}  // namespace platform
