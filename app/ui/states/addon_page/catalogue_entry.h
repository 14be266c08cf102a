#pragma once
// One add-on as the catalogue lists it, kept as a named asset in the scene's "objects" table
// beside its record: the record the addon page and the loader read, the add-on's name in each
// language, and its icon. The card, the addon page and the open-mod page show the name from
// here; the catalogue (catalogue.h) lists the entries its cards are made from.
#include <vector>

#include "app/language/localized_string.h"
#include "platform/core/named_asset.h"

namespace platform {
class Describer;
class Sprite;
}  // namespace platform

namespace UI::UIStates::AddonPageScripts {

class AddonPageData;

class CatalogueEntry : public platform::NamedAsset {
 public:
  static const char* AssetKind() { return "UI.UIStates.AddonPageScripts.CatalogueEntry"; }

  AddonPageData* Record = nullptr;  // the scene owns it
  std::vector<Language::LocalizedString> Title;
  platform::Sprite* Icon = nullptr;  // the scene owns it

  void Describe(platform::Describer& d);
};

}  // namespace UI::UIStates::AddonPageScripts
