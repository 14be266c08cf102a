/*
 * Names an entry's record, title texts and icon to the describer, under the same names as the
 * members.
 */
#include "app/ui/states/addon_page/catalogue_entry.h"

#include "app/ui/states/addon_page/addon_page_data.h"
#include "platform/core/describer.h"
#include "platform/ui/sprite.h"

namespace UI::UIStates::AddonPageScripts {

void CatalogueEntry::Describe(platform::Describer& d) {
  d.Field("Record", Record);
  d.Field("Title", Title);
  d.Field("Icon", Icon);
}

}  // namespace UI::UIStates::AddonPageScripts
