#pragma once
// Makes the catalogue's cards when the scene starts (Awake, before the first layout and before
// any input): a copy of the switched-off card template per entry of `catalogue`, in its order,
// under `content`, named `Card-NAME` after the entry `NAMEEntry` (so paths stay stable for
// scripts and tests), filled and switched on. Each copy's icon shows the entry's icon, its title
// the entry's name, its source text `inAppTexts` or `fromServerTexts` after where the record is
// delivered from, and its card filler opens the record's page. The source text is handed over as
// the text's OnAwakeLocalizedTexts, which it reads when it wakes: a copy under a page still
// switched off wakes only when the page opens. The native ad card moves to stand after the
// `nativeAdAfter`-th card (before the first for 0, after the last when there are fewer).
//
// The template's own flag must be off (no cards are made and an error is logged otherwise).
// icon, title, source and cardData name the parts inside the template; each copy's own parts
// are found at the same place inside it. A part left empty is not filled.
#include <string>
#include <vector>

#include "app/language/localized_string.h"
#include "platform/core/component.h"

namespace platform {
class Image;
}

namespace Language {
class TextLocalization;
}

namespace EditorScripts::AddonPageScripts {
class CardDataFillerInAddonPage;
}

namespace UI::UIStates::AddonPageScripts {

class AddonTitle;
class Catalogue;
class CatalogueEntry;

class CatalogueFiller : public platform::Component {
 public:
  // Scene fields.
  Catalogue* catalogue = nullptr;
  platform::ScreenObject* cardTemplate = nullptr;
  platform::ScreenObject* content = nullptr;
  platform::Image* icon = nullptr;
  AddonTitle* title = nullptr;
  Language::TextLocalization* source = nullptr;
  EditorScripts::AddonPageScripts::CardDataFillerInAddonPage* cardData = nullptr;
  platform::ScreenObject* nativeAdCard = nullptr;
  int nativeAdAfter = 0;
  std::vector<Language::LocalizedString> inAppTexts;
  std::vector<Language::LocalizedString> fromServerTexts;

  void Describe(platform::Describer& d) override;
  void Awake() override;

  // The name of the card that stands for `entry`: "Card-cosyCabin" for cosyCabinEntry.
  static std::string CardName(const CatalogueEntry& entry);

 private:
  void MakeCard(CatalogueEntry& entry, std::vector<platform::ScreenObject*>& cards);
  void PlaceNativeAd(const std::vector<platform::ScreenObject*>& cards);
  // The object at `part`'s place inside the template, found inside `card`.
  platform::ScreenObject* InCard(const platform::Component* part, platform::ScreenObject* card);
  void Fail(const std::string& what) const;
};

}  // namespace UI::UIStates::AddonPageScripts
