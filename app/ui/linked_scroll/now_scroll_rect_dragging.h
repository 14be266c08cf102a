#pragma once
// Which view the current drag of a linked scroll view moves.
#include <cstdint>

namespace UI::LinkedScroll {

enum class NowScrollRectDragging : int32_t {
  Undetected = 0,  // no decision yet in this drag, and between drags
  This = 1,
  Linked = 2,
};

}  // namespace UI::LinkedScroll
