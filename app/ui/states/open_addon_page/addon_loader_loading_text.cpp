/*
 * Turns a loader's events into one call, SetLoadingBarProgres, which writes the percentage and
 * resizes the label's box. Start and end pass 0 and 1, so both ends of a load take the same path
 * as the progress between them.
 */
#include "app/ui/states/open_addon_page/addon_loader_loading_text.h"

#include <cstdint>
#include <string>

#include "app/addon_load/addon_loader.h"
#include "platform/core/screen_object.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace UI::UIStates::OpenAddonPageScripts {

AddonLoaderLoadingText::AddonLoaderLoadingText(platform::Text* text,
                                               AddonLoad::AddonLoader& addonLoader) {
  if (!text) return;
  _text = text;
  _transform = text->Object();
  // Read once, before any event resizes the box; reading it later would take an already shrunken
  // width as the full one.
  _maxWidth = platform::RectTransforms::Size(*_transform).x;
  _start = addonLoader.OnModLoadStart.Add([this] { SetLoadingBarProgres(0); });
  _progress = addonLoader.OnModProgressUpdate.Add([this](float p) { SetLoadingBarProgres(p); });
  _end =
      addonLoader.OnModLoadEnd.Add([this](AddonLoad::AddonLoadResult) { SetLoadingBarProgres(1); });
}

void AddonLoaderLoadingText::SetLoadingBarProgres(float progress) {
  // In single precision, truncated: 0.999 reads 99 %.
  float hundredths = progress * 100.0f;
  auto percent = static_cast<int32_t>(hundredths);
  _text->SetText(std::to_string(percent) + " %");
  // With a full width of 300, a progress of 0.5 gives "50 %" and a width of 150.
  platform::RectTransforms::SetSizeWithCurrentAnchors(*_transform, platform::Axis::Horizontal,
                                                      _maxWidth * progress);
}

}  // namespace UI::UIStates::OpenAddonPageScripts
