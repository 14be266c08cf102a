#pragma once
// Says on the open-mod page how its load went: a hint text and the bar's colour for a running
// load, a success and a failure. Follows the loader's start and end events; an Abort changes
// nothing, since it only ends a load that was left or replaced (an earlier load's Abort may
// arrive after the next load started). Sits on an object that stays active, such as the
// loader's, so that it hears a load that starts while its page is still off. The hint is meant
// to have woken (its page shown) by then: a text that first wakes later takes its own scene
// texts, as every localized text does.
#include <memory>
#include <vector>

#include "app/language/localized_string.h"
#include "app/ui/states/open_addon_page/loader_subscription.h"
#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace Language {
class TextLocalization;
}

namespace platform {
class Image;
}

namespace UI::UIStates::OpenAddonPageScripts {

class LoadResultHint : public platform::Component {
 public:
  // Scene fields. A missing hint or bar is skipped; a missing loader is said once.
  AddonLoad::AddonLoader* addonLoader = nullptr;
  Language::TextLocalization* hint = nullptr;
  platform::Image* bar = nullptr;
  std::vector<Language::LocalizedString> loadingTexts;
  std::vector<Language::LocalizedString> successTexts;
  std::vector<Language::LocalizedString> failureTexts;
  platform::Color loadingColor = platform::Color::White();
  platform::Color successColor = platform::Color::White();
  platform::Color failureColor = platform::Color::White();

  void Describe(platform::Describer& d) override;
  void Awake() override;

 private:
  void Show(const std::vector<Language::LocalizedString>& texts, const platform::Color& color);

  std::unique_ptr<LoaderSubscription> _subscription;
};

}  // namespace UI::UIStates::OpenAddonPageScripts
