/*
 * Checks both pointers before it touches the page, so a call refused for an empty field neither
 * fills nor shows it.
 */
#include "app/ui/states/addon_page/fill_addon_page.h"

#include "app/ui/states/addon_page/addon_page.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "platform/core/component.h"
#include "platform/core/errors.h"

namespace UI::UIStates::AddonPageScripts {

void FillAddonPageAndShow(const platform::Component& filler, AddonPage* addonPage,
                          const AddonPageData* addonPageData) {
  // Runs when a check fails, and still gives a usable name for a filler without an object.
  auto where = [&filler] {
    return filler.TypeName() + " on " + (filler.Object() ? filler.Object()->Path() : "?");
  };
  if (!addonPage)
    throw platform::InvalidOperationError(where() + ": the field addonPage is not set");
  if (!addonPageData)
    throw platform::InvalidOperationError(where() + ": the field addonPageData is not set");
  // Filling first keeps the page from opening with the previous record's content.
  addonPage->SetData(*addonPageData);
  addonPage->Show();
}

}  // namespace UI::UIStates::AddonPageScripts
