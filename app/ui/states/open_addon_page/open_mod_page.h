#pragma once
// The page on which the add-on is loaded and then opened: a bar and a percentage label follow
// the loader, and the open button shows once a load succeeded. Closing the page (never covering
// it with another) aborts a load that still runs.
#include <memory>

#include "app/addon_load/addon_load_result.h"
#include "app/ui/states/open_addon_page/addon_loader_loading_bar.h"
#include "app/ui/states/open_addon_page/addon_loader_loading_text.h"
#include "app/ui/states/ui_simple_page.h"
#include "platform/core/scoped_connection.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace UI::UIStates::OpenAddonPageScripts {

class OpenModPage : public UISimplePage {
 public:
  // Scene fields.
  AddonLoad::AddonLoader* addonLoader = nullptr;
  platform::Button* openAddonButton = nullptr;
  platform::Image* loadingBar = nullptr;         // may be empty: no bar
  platform::Text* loadingBarPercents = nullptr;  // may be empty: no percentages
  platform::ScreenObject* openModButton = nullptr;

  void Describe(platform::Describer& d) override;
  void CurrentPageHide(UIBasePage* pageToShow) override;

 protected:
  void Initialize() override;

 private:
  void OnModLoadStart();
  void OnModLoadEnd(AddonLoad::AddonLoadResult addonLoadResult);
  AddonLoad::AddonLoader& Loader() const;

  // On the loader, which may outlive the page; added before the drawers', so they run first.
  platform::ScopedConnection _start, _end;
  std::unique_ptr<AddonLoaderLoadingBar> _addonLoaderLoadingBar;
  std::unique_ptr<AddonLoaderLoadingText> _addonLoaderLoadingText;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
