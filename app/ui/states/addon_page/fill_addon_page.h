#pragma once
// What both fillers do once any ad request is made: SetData, then Show. Fails naming the filler
// when the scene left either field empty.
namespace platform {
class Component;
}

namespace UI::UIStates::AddonPageScripts {

class AddonPage;
class AddonPageData;

void FillAddonPageAndShow(const platform::Component& filler, AddonPage* addonPage,
                          const AddonPageData* addonPageData);

}  // namespace UI::UIStates::AddonPageScripts
