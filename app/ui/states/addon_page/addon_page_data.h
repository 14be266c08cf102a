#pragma once
// The record of one add-on, kept as a named asset in the scene's "objects" table: what the addon
// page shows of it and where the loader fetches it from. Read-only at run time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/addon_load/sha256_hex.h"
#include "app/ui/states/addon_page/list_of_localized_texts.h"
#include "platform/core/named_asset.h"

namespace platform {
class Describer;
class Sprite;
}  // namespace platform

namespace UI::UIStates::AddonPageScripts {

class AddonPageData : public platform::NamedAsset {
 public:
  static const char* AssetKind() { return "UI.UIStates.AddonPageScripts.AddonPageData"; }

  std::string ModName;
  // What the add-on file must be, when given: its length in bytes and its SHA-256.
  std::optional<uint64_t> ModSize;
  std::optional<AddonLoad::Sha256Hex> ModSha256;
  ListOfLocalizedTexts LocalizedDescriptions;
  std::vector<platform::Sprite*> Images;  // the scene owns the pictures
  std::string SupportedVersions;          // empty: none
  bool IsLoadFromServer = false;
  std::string ServerPathToMod;

  void Describe(platform::Describer& d);
};

}  // namespace UI::UIStates::AddonPageScripts
