/*
 * Runs Initialize straight after the base Awake, so no other code must.
 */
#include "app/ui/fixed_scroll/fixed_scroll_rect_self_initialize.h"

namespace UI::FixedScroll {

void FixedScrollRectSelfInitialize::Awake() {
  FixedScrollRect::Awake();
  Initialize();
}

}  // namespace UI::FixedScroll
