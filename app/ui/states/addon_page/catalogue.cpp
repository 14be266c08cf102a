/*
 * Describes the catalogue as a single named field, the ordered list of its entries.
 */
#include "app/ui/states/addon_page/catalogue.h"

#include "app/ui/states/addon_page/catalogue_entry.h"
#include "platform/core/describer.h"

namespace UI::UIStates::AddonPageScripts {

void Catalogue::Describe(platform::Describer& d) {
  d.Field("Entries", Entries);
}

}  // namespace UI::UIStates::AddonPageScripts
