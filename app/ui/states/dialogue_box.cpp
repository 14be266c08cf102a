#include "app/ui/states/dialogue_box.h"

#include "app/language/text_localization.h"
#include "app/ui/states/ui_pages_controller.h"
#include "platform/core/errors.h"
#include "platform/core/screen_object.h"
#include "platform/ui/button.h"

namespace UI::UIStates {

void DialogueBox::Describe(platform::Describer& d) {
  UIOverlayPage::Describe(d);
  d.Field("text", text);
  d.Field("yesButton", yesButton);
  d.Field("noButton", noButton);
  d.Field("background", background);
}

Language::TextLocalization& DialogueBox::Text() const {
  if (!text)
    throw platform::InvalidOperationError("The dialog " + Object()->Path() + " has no text.");
  return *text;
}

void DialogueBox::Initialize() {
  UIOverlayPage::Initialize();
  // Refuses a missing button as its first listener is added, so the second one can use the pointer
  // directly.
  auto require = [this](platform::Button* button, const char* field) -> platform::Button& {
    if (!button)
      throw platform::InvalidOperationError("The dialog " + Object()->Path() +
                                            " has no button in its field " + field + ".");
    return *button;
  };
  require(yesButton, "yesButton").onClick.AddListener([this] { HideByOwnButton(); });
  yesButton->onClick.AddListener([this] { OnYesButtonClickInvoke(); });
  require(noButton, "noButton").onClick.AddListener([this] { HideByOwnButton(); });
  noButton->onClick.AddListener([this] { OnNoButtonClickInvoke(); });
  require(background, "background").onClick.AddListener([this] { HideByOwnButton(); });
  background->onClick.AddListener([this] { ClearEvents(); });
}

void DialogueBox::HideByOwnButton() {
  // Set before the call, because the exit can come while the pop is still running.
  _popByOwnButton = true;
  PagesController().HideLastState();
  // Done at once or refused: the flag has served. Waiting for the ad: the exit still comes.
  _popByOwnButton = PagesController().IsPopWaiting(this);
}

void DialogueBox::OnPageStackExit() {
  // After a back key the flag is false and both events are emptied; after a tap on yes they are
  // kept for the listener that follows.
  if (!_popByOwnButton) ClearEvents();
  _popByOwnButton = false;
}

// The stack changed while the own button's pop waited for its ad: a later close is not that
// button's, and must drop the actions of the showing it ends.
void DialogueBox::OnPopDropped() {
  _popByOwnButton = false;
}

void DialogueBox::OnYesButtonClickInvoke() {
  OnYesButtonClick.Invoke();
  // The clear comes after the actions, so it also drops whatever they added to either event.
  ClearEvents();
}

void DialogueBox::OnNoButtonClickInvoke() {
  OnNoButtonClick.Invoke();
  ClearEvents();
}

void DialogueBox::ClearEvents() {
  OnYesButtonClick.Clear();
  OnNoButtonClick.Clear();
}

}  // namespace UI::UIStates
