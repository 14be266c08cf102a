/*
 * Maps a loader's events to one of three sets of texts and colours and applies it through Show.
 * Awake makes the subscription, which this component owns, so the callbacks that capture it end
 * with it. Nothing is drawn until the first event arrives.
 */
#include "app/ui/states/open_addon_page/load_result_hint.h"

#include "app/addon_load/addon_loader.h"
#include "app/language/text_localization.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/ui/image.h"

namespace UI::UIStates::OpenAddonPageScripts {

using AddonLoad::AddonLoadResult;

void LoadResultHint::Describe(platform::Describer& d) {
  d.Field("addonLoader", addonLoader);
  d.Field("hint", hint);
  d.Field("bar", bar);
  d.Field("loadingTexts", loadingTexts);
  d.Field("successTexts", successTexts);
  d.Field("failureTexts", failureTexts);
  d.Field("loadingColor", loadingColor);
  d.Field("successColor", successColor);
  d.Field("failureColor", failureColor);
}

void LoadResultHint::Awake() {
  if (!addonLoader) {
    platform::Log::Error("LoadResultHint on " + Object()->Path() + ": addonLoader is not set");
    return;
  }
  _subscription = std::make_unique<LoaderSubscription>(*addonLoader);
  _subscription->OnStart([this] { Show(loadingTexts, loadingColor); });
  _subscription->OnEnd([this](AddonLoadResult result) {
    if (result == AddonLoadResult::Abort) return;
    // Every result other than Success and Abort counts as a failure, including one added to the
    // enum later.
    if (result == AddonLoadResult::Success)
      Show(successTexts, successColor);
    else
      Show(failureTexts, failureColor);
  });
}

// The texts are replaced first and the language applied after, so the label picks from the new
// set. Hint and bar are independent: either may be missing.
void LoadResultHint::Show(const std::vector<Language::LocalizedString>& texts,
                          const platform::Color& color) {
  if (hint) {
    hint->SetLocales(texts);
    hint->SetTextToActualLanguage();
  }
  if (bar) bar->SetColor(color);
}

}  // namespace UI::UIStates::OpenAddonPageScripts
