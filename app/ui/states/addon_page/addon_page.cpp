/*
 * Turns one record into the state of the page and of the loader. SetData writes the loader's
 * fields and calls one setter each for the texts, the pictures and the two buttons. The button
 * setters attach listeners, so ads and dialogs start later, on a click, and use what the last
 * filling left behind, such as the kept versions text. Scene fields pass through Require at the
 * point of use, so an unset one stops the work there with an exception.
 */
#include "app/ui/states/addon_page/addon_page.h"

#include "app/addon_load/addon_loader.h"
#include "app/ads/ads_runner.h"
#include "app/language/text_localization.h"
#include "app/services/image_controller.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "app/ui/states/addon_page/percent_draw.h"
#include "app/ui/states/dialogue_box.h"
#include "app/ui/states/message_box.h"
#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/screen_object.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"

namespace UI::UIStates::AddonPageScripts {

namespace {

// 51 chances in 100 for the rewarded dialog.
constexpr int kRewardAdMaxDraw = 50;

// Turns a scene field into a reference, or throws with the page's path and the field's name, so
// that the faulty object can be found in the scene.
template <class T>
T& Require(T* field, const AddonPage& page, const char* name) {
  if (!field)
    throw platform::InvalidOperationError("AddonPage on " + page.Object()->Path() + ": the field " +
                                          name + " is not set");
  return *field;
}

}  // namespace

void AddonPage::Describe(platform::Describer& d) {
  UISimplePage::Describe(d);
  d.Field("adsRunner", adsRunner);
  d.Field("addonLoader", addonLoader);
  d.Field("rewardButton", rewardButton);
  d.Field("supportedVersionsButton", supportedVersionsButton);
  d.Field("imageTemplateForFixedScrollRect", imageTemplateForFixedScrollRect);
  d.Field("existingImages", existingImages);
  d.Field("imageScrollRect", imageScrollRect);
  d.Field("descriptionTemplateForDescriptionContent", descriptionTemplateForDescriptionContent);
  d.Field("existingDescriptions", existingDescriptions);
  d.Field("descriptionContent", descriptionContent);
  d.Field("watchRewardAdDialogueBox", watchRewardAdDialogueBox);
  d.Field("watchRewardAdDialogueBoxTextLocales", watchRewardAdDialogueBoxTextLocales);
  d.Field("supportedVersionMessageBox", supportedVersionMessageBox);
  d.Field("supportedVersionMessageBoxTextLocales", supportedVersionMessageBoxTextLocales);
}

// The steps run in order and a missing field throws partway: the steps before it stay applied, and
// the loader's two delivery fields, written last, keep their previous values.
void AddonPage::SetData(const AddonPageData& addonPageData) {
  auto& loader = Require(addonLoader, *this, "addonLoader");
  loader.SetModName(addonPageData.ModName);
  loader.ModSize = addonPageData.ModSize;
  loader.ModSha256 = addonPageData.ModSha256;
  SetDescription(addonPageData.LocalizedDescriptions);
  SetImages(addonPageData.Images);
  // The limit is inclusive: a draw of 50 still gives the rewarded dialog, 51 the interstitial.
  SetRewardButton(DrawPercent(*this) <= kRewardAdMaxDraw ? RewardAdType::RewardAd
                                                         : RewardAdType::InterAd);
  SetSupportedVersions(addonPageData.SupportedVersions);
  loader.IsLoadFromServer = addonPageData.IsLoadFromServer;
  loader.ServerPathToMod = addonPageData.ServerPathToMod;
}

void AddonPage::SetDescription(const ListOfLocalizedTexts& descriptionTexts) {
  const auto& paragraphs = descriptionTexts.LocalizedTexts;
  // Only the shortfall is made: with 2 texts in the list and 5 paragraphs, 3 copies are added. The
  // template and the parent are not needed when the list is long enough.
  while (existingDescriptions.size() < paragraphs.size()) {
    auto& templateText = Require(descriptionTemplateForDescriptionContent, *this,
                                 "descriptionTemplateForDescriptionContent");
    auto* parent = &Require(descriptionContent, *this, "descriptionContent");
    auto* copy = Object()->GetScene()->Instantiate(templateText.Object(), parent);
    existingDescriptions.push_back(copy->GetComponent<Language::TextLocalization>());
  }
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    auto& text = Require(existingDescriptions[i], *this, "existingDescriptions");
    text.SetLocales(paragraphs[i].LocalizedDescription);
    text.SetTextToActualLanguage();
    text.Object()->SetActive(true);
  }
  // With 5 texts and 2 paragraphs, indices 2 to 4 are switched off. A null is passed over here,
  // while one among the texts in use throws above.
  for (size_t i = paragraphs.size(); i < existingDescriptions.size(); ++i)
    if (existingDescriptions[i]) existingDescriptions[i]->Object()->SetActive(false);
}

void AddonPage::SetImages(const std::vector<platform::Sprite*>& images) {
  while (existingImages.size() < images.size()) {
    auto& templateImage =
        Require(imageTemplateForFixedScrollRect, *this, "imageTemplateForFixedScrollRect");
    // Made in the carousel's content, where it stays: a copy is named among its siblings.
    auto& content = Require(Require(imageScrollRect, *this, "imageScrollRect").Content(), *this,
                            "imageScrollRect's content");
    auto* copy = Object()->GetScene()->Instantiate(templateImage.Object(), &content);
    auto* holder = copy->GetComponent<ImageController>();
    // Only new copies are initialized here, before they receive a sprite; holders already in the
    // list are used as they are.
    holder->Initialize();
    existingImages.push_back(holder);
  }
  auto& scroll = Require(imageScrollRect, *this, "imageScrollRect");
  for (size_t i = 0; i < images.size(); ++i) {
    auto& holder = Require(existingImages[i], *this, "existingImages");
    holder.SetSprite(images[i]);
    // The carousel is not told: its own recalculation takes the new children in.
    holder.Object()->SetParent(&Require(scroll.Content(), *this, "imageScrollRect's content"));
    holder.Object()->SetActive(true);
  }
  for (size_t i = images.size(); i < existingImages.size(); ++i)
    if (existingImages[i]) existingImages[i]->Object()->SetActive(false);
}

void AddonPage::SetRewardButton(RewardAdType rewardAdType) {
  auto& button = Require(rewardButton, *this, "rewardButton");
  // Drops the click left by the previous filling, so that one press runs one reward action.
  button.onClick.RemoveAllListeners();
  switch (rewardAdType) {
    case RewardAdType::RewardAd:
      _rewardClick = button.onClick.AddListener([this] { RewardAdButtonClick(); });
      return;
    case RewardAdType::InterAd: {
      auto& runner = Require(adsRunner, *this, "adsRunner");
      // The capture refers to the runner object, not to the local name, so it stays valid after
      // this call for as long as the runner itself lives.
      _rewardClick =
          button.onClick.AddListener([&runner] { runner.ShowInterAdWithRewardAction(); });
      return;
    }
  }
  // Both cases return, so only a value that neither handles gets here; the button has lost its
  // listeners by then.
  throw platform::ArgumentError("Unknown RewardAdType");
}

void AddonPage::SetSupportedVersions(const std::string& supportedVersions) {
  auto& button = Require(supportedVersionsButton, *this, "supportedVersionsButton");
  // The stored text and the old listener stay as they were, but the button that would use them is
  // switched off.
  if (supportedVersions.empty()) {
    button.Object()->SetActive(false);
    return;
  }
  // Kept in a member because the text is needed only at the click, when the record is no longer at
  // hand.
  _supportedVersions = supportedVersions;
  button.Object()->SetActive(true);
  button.onClick.RemoveAllListeners();
  _supportedVersionsClick = button.onClick.AddListener([this] { SupportedVersionButtonClick(); });
}

void AddonPage::RewardAdButtonClick() {
  auto& dialog = Require(watchRewardAdDialogueBox, *this, "watchRewardAdDialogueBox");
  auto& runner = Require(adsRunner, *this, "adsRunner");
  // Assigning the connection replaces the one from the previous click, so yes starts one video and
  // not one per press.
  _rewardYes = dialog.OnYesButtonClick.Add([&runner] { runner.ShowVideoAdWithRewardAction(); });
  dialog.Text().SetLocales(watchRewardAdDialogueBoxTextLocales);
  dialog.Text().SetTextToActualLanguage();
  dialog.Show();
}

void AddonPage::SupportedVersionButtonClick() {
  auto& message = Require(supportedVersionMessageBox, *this, "supportedVersionMessageBox");
  // A copy: the configured lead-ins stay as they are for the next record.
  auto texts = supportedVersionMessageBoxTextLocales;
  // The versions go after the lead-in in each language: "Versions: " and "1.2" give "Versions:
  // 1.2".
  for (auto& text : texts) text.Item += _supportedVersions;
  message.Text().SetLocales(texts);
  message.Text().SetTextToActualLanguage();
  message.Show();
}

}  // namespace UI::UIStates::AddonPageScripts
