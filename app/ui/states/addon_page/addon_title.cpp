/*
 * Puts a localized name on the text beside it at each enabling. OnEnable asks Current for the
 * entry and leaves the text alone when there is none or its title is empty.
 */
#include "app/ui/states/addon_page/addon_title.h"

#include "app/addon_load/addon_loader.h"
#include "app/language/text_localization.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/catalogue.h"
#include "app/ui/states/addon_page/catalogue_entry.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"

namespace UI::UIStates::AddonPageScripts {

void AddonTitle::Describe(platform::Describer& d) {
  d.Field("entry", entry);
  d.Field("addonLoader", addonLoader);
  d.Field("catalogue", catalogue);
}

// A set entry wins without a look at the catalogue. Otherwise the first match is taken, and null
// entries or entries without a record are passed over.
const CatalogueEntry* AddonTitle::Current() const {
  if (entry) return entry;
  if (!addonLoader || !catalogue) return nullptr;
  for (const CatalogueEntry* e : catalogue->Entries)
    if (e && e->Record && e->Record->ModName == addonLoader->ModName()) return e;
  return nullptr;
}

void AddonTitle::OnEnable() {
  auto* text = GetComponent<Language::TextLocalization>();
  if (!text) {
    // OnEnable can run many times; the flag keeps the log to one message.
    if (!_told)
      platform::Log::Error("AddonTitle on " + Object()->Path() +
                           ": no Language.TextLocalization on the object");
    _told = true;
    return;
  }
  const CatalogueEntry* shown = Current();
  if (!shown || shown->Title.empty()) return;
  text->SetLocales(shown->Title);
  text->SetTextToActualLanguage();
}

}  // namespace UI::UIStates::AddonPageScripts
