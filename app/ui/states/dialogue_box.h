#pragma once
// A yes/no question laid over the current page. A caller adds one action per answer for one
// showing, fills the text and shows the dialog. A tap on yes or no asks the page stack to close
// the dialog first, then runs that answer's actions; every tap on one of its three buttons then
// empties both events. A close that none of its own buttons started (the back key, a button
// wired elsewhere) drops the actions registered for that showing, so they never run on a later
// showing's answer.
#include "app/ui/states/ui_overlay_page.h"
#include "platform/core/event.h"

namespace platform {
class Button;
}
namespace Language {
class TextLocalization;
}

namespace UI::UIStates {

class DialogueBox : public UIOverlayPage {
 public:
  // Scene fields.
  Language::TextLocalization* text = nullptr;
  platform::Button* yesButton = nullptr;
  platform::Button* noButton = nullptr;
  platform::Button* background = nullptr;
  // Actions for one showing's answer.
  platform::Event<> OnYesButtonClick;
  platform::Event<> OnNoButtonClick;

  // The question; fails naming the dialog when the scene gave none.
  Language::TextLocalization& Text() const;

  void Describe(platform::Describer& d) override;
  void OnPageStackExit() override;
  void OnPopDropped() override;

 protected:
  void Initialize() override;

 private:
  void HideByOwnButton();
  void OnYesButtonClickInvoke();
  void OnNoButtonClickInvoke();
  void ClearEvents();

  // One of the dialog's own buttons started the pop now running or waiting for its ad; it ends
  // with that pop, however the pop ends (done, refused or dropped).
  bool _popByOwnButton = false;
};

}  // namespace UI::UIStates
