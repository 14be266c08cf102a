/*
 * Binds the C++ classes of the pages, dialogs and side menu to fixed text names in the registry
 * passed in, and announces three record types to RecordAssets. It is one flat list that keeps no
 * state of its own.
 */
#include "app/ui/states/register_states_types.h"

#include "app/ui/states/addon_page/addon_page.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/addon_title.h"
#include "app/ui/states/addon_page/card_data_filler_in_addon_page.h"
#include "app/ui/states/addon_page/catalogue.h"
#include "app/ui/states/addon_page/catalogue_entry.h"
#include "app/ui/states/addon_page/catalogue_filler.h"
#include "app/ui/states/addon_page/single_data_filler_in_addon_page.h"
#include "app/ui/states/consent_page.h"
#include "app/ui/states/dialogue_box.h"
#include "app/ui/states/fake_loading/fake_loading_screen.h"
#include "app/ui/states/message_box.h"
#include "app/ui/states/open_addon_page/load_result_hint.h"
#include "app/ui/states/open_addon_page/load_retry_button.h"
#include "app/ui/states/open_addon_page/open_mod_page.h"
#include "app/ui/states/side_and_slide_menu/menu_grip_on_pages.h"
#include "app/ui/states/side_and_slide_menu/side_and_slide_menu.h"
#include "app/ui/states/ui_overlay_page.h"
#include "app/ui/states/ui_pages_controller.h"
#include "app/ui/states/ui_simple_page.h"
#include "platform/core/record_assets.h"
#include "platform/core/type_registry.h"

namespace UI::UIStates {

// The names are plain strings, not derived from the classes: renaming or moving a class leaves its
// string as it is, and changing a string breaks whatever looks the type up by the old one.
// UIBasePage has no entry because its pure virtual methods make it impossible to instantiate; its
// concrete subclasses are registered instead.
void RegisterStatesTypes(platform::TypeRegistry& registry) {
  registry.Register<UISimplePage>("UI.UIStates.UISimplePage");
  registry.Register<UIOverlayPage>("UI.UIStates.UIOverlayPage");
  registry.Register<UIPagesController>("UI.UIStates.UIPagesController");
  registry.Register<DialogueBox>("UI.UIStates.DialogueBox");
  registry.Register<MessageBox>("UI.UIStates.MessageBox");
  registry.Register<ConsentPage>("UI.UIStates.ConsentPage");
  registry.Register<FakeLoadingScripts::FakeLoadingScreen>(
      "UI.UIStates.FakeLoadingScripts.FakeLoadingScreen");
  registry.Register<OpenAddonPageScripts::OpenModPage>(
      "UI.UIStates.OpenAddonPageScripts.OpenModPage");
  registry.Register<OpenAddonPageScripts::LoadRetryButton>(
      "UI.UIStates.OpenAddonPageScripts.LoadRetryButton");
  registry.Register<OpenAddonPageScripts::LoadResultHint>(
      "UI.UIStates.OpenAddonPageScripts.LoadResultHint");
  registry.Register<AddonPageScripts::AddonPage>("UI.UIStates.AddonPageScripts.AddonPage");
  registry.Register<AddonPageScripts::SingleDataFillerInAddonPage>(
      "UI.UIStates.AddonPageScripts.SingleDataFillerInAddonPage");
  // The registered name starts at EditorScripts, without the UI.UIStates prefix that the other
  // names here carry, so it cannot be worked out from the pattern of its neighbours.
  registry.Register<EditorScripts::AddonPageScripts::CardDataFillerInAddonPage>(
      "EditorScripts.AddonPageScripts.CardDataFillerInAddonPage");
  // These three go through a static function of RecordAssets that gets neither the registry
  // argument nor a name, so a different TypeRegistry passed to this function makes no difference
  // to them.
  platform::RecordAssets::Register<AddonPageScripts::AddonPageData>();
  platform::RecordAssets::Register<AddonPageScripts::CatalogueEntry>();
  platform::RecordAssets::Register<AddonPageScripts::Catalogue>();
  registry.Register<AddonPageScripts::CatalogueFiller>(
      "UI.UIStates.AddonPageScripts.CatalogueFiller");
  registry.Register<AddonPageScripts::AddonTitle>("UI.UIStates.AddonPageScripts.AddonTitle");
  // The doubled last part is intended: the namespace and the class inside it share one name.
  registry.Register<SideAndSlideMenu::SideAndSlideMenu>(
      "UI.UIStates.SideAndSlideMenu.SideAndSlideMenu");
  registry.Register<SideAndSlideMenu::MenuGripOnPages>(
      "UI.UIStates.SideAndSlideMenu.MenuGripOnPages");
}

}  // namespace UI::UIStates
