#pragma once
// The carousel that initializes itself when it is created.
#include "app/ui/fixed_scroll/fixed_scroll_rect.h"

namespace UI::FixedScroll {

class FixedScrollRectSelfInitialize : public FixedScrollRect {
 public:
  void Awake() override;
};

}  // namespace UI::FixedScroll
