/*
 * Wires an overlay's two buttons to the same action: asking the page stack to hide its last state.
 * The wiring is done once in Initialize, after the base class has set itself up, and is not
 * repeated per showing.
 */
#include "app/ui/states/message_box.h"

#include "app/language/text_localization.h"
#include "app/ui/states/ui_pages_controller.h"
#include "platform/core/errors.h"
#include "platform/core/screen_object.h"
#include "platform/ui/button.h"

namespace UI::UIStates {

void MessageBox::Describe(platform::Describer& d) {
  UIOverlayPage::Describe(d);
  d.Field("text", text);
  d.Field("okButton", okButton);
  d.Field("background", background);
}

Language::TextLocalization& MessageBox::Text() const {
  if (!text)
    throw platform::InvalidOperationError("The message " + Object()->Path() + " has no text.");
  return *text;
}

void MessageBox::Initialize() {
  UIOverlayPage::Initialize();
  // The buttons are checked and wired in this order, so a missing background is reported only
  // after okButton already has its listener. The error names the field, which is why each button
  // is paired with its name.
  for (auto [button, field] :
       {std::pair{okButton, "okButton"}, std::pair{background, "background"}}) {
    if (!button)
      throw platform::InvalidOperationError("The message " + Object()->Path() +
                                            " has no button in its field " + field + ".");
    // Its own buttons, which go with it: the listener stays for the button's life.
    button->onClick.AddListener([this] { PagesController().HideLastState(); }).Detach();
  }
}

}  // namespace UI::UIStates
