#pragma once
// The link of a linked scroll view and the distance that decides a drag's direction.
#include "platform/core/component.h"

namespace platform {
class ScrollRect;
}

namespace UI::LinkedScroll {

class LinkedScrollRectData : public platform::Component {
 public:
  // Also what a linked view without this component decides with.
  static constexpr float kDefaultMinMagnitudeToDrag = 10;

  // Any scroll view, a carousel too: sideways drags go there.
  platform::ScrollRect* linkedScrollRect = nullptr;
  // Screen pixels from the press position along one axis.
  float minMagnitudeToDrag = kDefaultMinMagnitudeToDrag;

  void Describe(platform::Describer& d) override;

  platform::ScrollRect* LinkedScrollRect() const { return linkedScrollRect; }
  float MinMagnitudeToDrag() const { return minMagnitudeToDrag; }
};

}  // namespace UI::LinkedScroll
