/*
 * Pairs each edge's fixed number with its text name.
 */
#pragma once
// The edge a side menu slides in from.
#include <array>
#include <cstdint>
#include <string_view>

namespace UI::UIStates::SideAndSlideMenu::Enums {

enum class Placement : int32_t {
  Left = 0,
  Right = 1,
  Top = 2,
  Bottom = 3,
};

struct PlacementName {
  Placement value;
  std::string_view name;
};

// The argument is never read; its type alone selects this overload. A new edge needs a row here
// and a larger array size.
inline constexpr std::array<PlacementName, 4> EnumNames(Placement) {
  return {{{Placement::Left, "Left"},
           {Placement::Right, "Right"},
           {Placement::Top, "Top"},
           {Placement::Bottom, "Bottom"}}};
}

}  // namespace UI::UIStates::SideAndSlideMenu::Enums
