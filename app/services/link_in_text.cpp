#include "app/services/link_in_text.h"

#include "platform/core/log.h"
#include "platform/core/screen_object.h"
#include "platform/device/device.h"
#include "platform/ui/text.h"

void LinkInText::Awake() {
  _textMessage = GetComponent<platform::Text>();
  // Without a text there is nothing to hit; say so once instead of failing on every tap.
  if (!_textMessage) platform::Log::Error("LinkInText on " + Object()->Path() + " has no Text");
}

void LinkInText::OnPointerClick(platform::PointerEventData& eventData) {
  if (!_textMessage) return;
  int index = _textMessage->FindIntersectingLink(eventData.position);
  if (index < 0) return;
  const std::string id = _textMessage->LinkId(index);
  if (id.empty()) return;  // an empty id names nothing to open
  platform::Device::OpenUrl(id);
}
