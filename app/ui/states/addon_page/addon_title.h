#pragma once
// Shows an add-on's name in the user's language on its text, each time the text starts showing
// (its page switched on): the name of `entry` when set (a card), else of the entry of
// `catalogue` whose record has the loader's ModName (the addon and open-mod pages, which the
// loader's add-on is for). With no such entry the text keeps what it shows. Sits on the text's
// object after its Language.TextLocalization, which then follows language changes as any text.
#include "platform/core/component.h"

namespace AddonLoad {
class AddonLoader;
}

namespace Language {
class TextLocalization;
}

namespace UI::UIStates::AddonPageScripts {

class Catalogue;
class CatalogueEntry;

class AddonTitle : public platform::Component {
 public:
  // Scene fields.
  CatalogueEntry* entry = nullptr;
  AddonLoad::AddonLoader* addonLoader = nullptr;
  Catalogue* catalogue = nullptr;

  void Describe(platform::Describer& d) override;
  void OnEnable() override;

 private:
  const CatalogueEntry* Current() const;

  bool _told = false;  // a missing TextLocalization is said once
};

}  // namespace UI::UIStates::AddonPageScripts
