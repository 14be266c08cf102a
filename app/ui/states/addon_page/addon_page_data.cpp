/*
 * Names the record's fields to the describer, those the page shows as well as the size, hash and
 * delivery fields that SetData on the page hands to the loader.
 */
#include "app/ui/states/addon_page/addon_page_data.h"

#include "platform/core/describer.h"
#include "platform/ui/sprite.h"

namespace UI::UIStates::AddonPageScripts {

void AddonPageData::Describe(platform::Describer& d) {
  d.Field("ModName", ModName);
  d.Field("ModSize", ModSize);
  d.Field("ModSha256", ModSha256);
  d.Field("LocalizedDescriptions", LocalizedDescriptions);
  d.Field("Images", Images);
  d.Field("SupportedVersions", SupportedVersions);
  d.Field("IsLoadFromServer", IsLoadFromServer);
  d.Field("ServerPathToMod", ServerPathToMod);
}

}  // namespace UI::UIStates::AddonPageScripts
