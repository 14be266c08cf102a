#pragma once
// The page of one add-on: its description in paragraphs, its pictures in the carousel, a button
// for the supported game versions and the reward button that leads on to loading it. SetData
// fills it (and the loader) from one record; the reward button then runs an interstitial at once
// or offers a rewarded ad in a dialog, drawn at random at every filling.
//
// Paragraph texts and picture holders are made from their templates only when a record needs
// more than exist, and are reused across fillings; the extra ones are switched off.
#include <string>
#include <vector>

#include "app/language/localized_string.h"
#include "app/ui/states/addon_page/reward_ad_type.h"
#include "app/ui/states/ui_simple_page.h"
#include "platform/core/scoped_connection.h"

class ImageController;

namespace platform {
class Button;
class ScrollRect;
class Sprite;
}  // namespace platform
namespace AD {
class AdsRunner;
}
namespace AddonLoad {
class AddonLoader;
}
namespace Language {
class TextLocalization;
}

namespace UI::UIStates {
class DialogueBox;
class MessageBox;
}  // namespace UI::UIStates

namespace UI::UIStates::AddonPageScripts {

class AddonPageData;
struct ListOfLocalizedTexts;

class AddonPage : public UISimplePage {
 public:
  // Scene fields.
  AD::AdsRunner* adsRunner = nullptr;
  AddonLoad::AddonLoader* addonLoader = nullptr;
  platform::Button* rewardButton = nullptr;
  platform::Button* supportedVersionsButton = nullptr;
  ImageController* imageTemplateForFixedScrollRect = nullptr;
  std::vector<ImageController*> existingImages;
  platform::ScrollRect* imageScrollRect = nullptr;
  Language::TextLocalization* descriptionTemplateForDescriptionContent = nullptr;
  std::vector<Language::TextLocalization*> existingDescriptions;
  platform::ScreenObject* descriptionContent = nullptr;
  UI::UIStates::DialogueBox* watchRewardAdDialogueBox = nullptr;
  std::vector<Language::LocalizedString> watchRewardAdDialogueBoxTextLocales;
  UI::UIStates::MessageBox* supportedVersionMessageBox = nullptr;
  std::vector<Language::LocalizedString> supportedVersionMessageBoxTextLocales;

  void Describe(platform::Describer& d) override;

  // Fills the page and the loader from the record; does not open the page.
  void SetData(const AddonPageData& addonPageData);

 private:
  void SetDescription(const ListOfLocalizedTexts& descriptionTexts);
  void SetImages(const std::vector<platform::Sprite*>& images);
  void SetRewardButton(RewardAdType rewardAdType);
  void SetSupportedVersions(const std::string& supportedVersions);
  void RewardAdButtonClick();
  void SupportedVersionButtonClick();

  std::string _supportedVersions;
  // On the scene's buttons, which the page does not own.
  platform::ScopedConnection _rewardClick, _supportedVersionsClick;
  // The yes action added for the last showing of the dialog. Replaced by the next one: a showing
  // that never happened (the stack refused it) must not leave a second load.
  platform::ScopedConnection _rewardYes;
};

}  // namespace UI::UIStates::AddonPageScripts
