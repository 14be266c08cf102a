/*
 * Describes the link and the deciding distance to the platform, each under its member name.
 */
#include "app/ui/linked_scroll/linked_scroll_rect_data.h"

#include "platform/ui/scroll_rect.h"

namespace UI::LinkedScroll {

void LinkedScrollRectData::Describe(platform::Describer& d) {
  d.Field("linkedScrollRect", linkedScrollRect);
  d.Field("minMagnitudeToDrag", minMagnitudeToDrag);
}

}  // namespace UI::LinkedScroll
