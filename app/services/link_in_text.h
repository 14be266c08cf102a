#pragma once
// Opens the link under a tap inside the text on its object; a tap on plain text opens nothing.
#include "platform/core/component.h"
#include "platform/input/pointer.h"

namespace platform {
class Text;
}

class LinkInText : public platform::Component, public platform::IPointerClickHandler {
 public:
  void Awake() override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

 private:
  platform::Text* _textMessage = nullptr;
};
