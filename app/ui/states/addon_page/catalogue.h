#pragma once
// The add-ons the app offers, in the order their cards stand: a named asset of the scene's
// "objects" table (content/scenes/catalogue.json), from which the catalogue's cards are made
// (CatalogueFiller) and the page titles find an add-on's name (AddonTitle).
#include <vector>

#include "platform/core/named_asset.h"

namespace platform {
class Describer;
}

namespace UI::UIStates::AddonPageScripts {

class CatalogueEntry;

class Catalogue : public platform::NamedAsset {
 public:
  static const char* AssetKind() { return "UI.UIStates.AddonPageScripts.Catalogue"; }

  std::vector<CatalogueEntry*> Entries;  // the scene owns them

  void Describe(platform::Describer& d);
};

}  // namespace UI::UIStates::AddonPageScripts
