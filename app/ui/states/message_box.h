#pragma once
// A message with an ok button, laid over the current page; ok and the background close it.
#include "app/ui/states/ui_overlay_page.h"

namespace platform {
class Button;
}
namespace Language {
class TextLocalization;
}

namespace UI::UIStates {

class MessageBox : public UIOverlayPage {
 public:
  // Scene fields.
  Language::TextLocalization* text = nullptr;
  platform::Button* okButton = nullptr;
  platform::Button* background = nullptr;

  // The message; fails naming the page when the scene gave none.
  Language::TextLocalization& Text() const;

  void Describe(platform::Describer& d) override;

 protected:
  void Initialize() override;
};

}  // namespace UI::UIStates
