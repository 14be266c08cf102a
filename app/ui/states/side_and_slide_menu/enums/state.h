#pragma once
// Where a side menu is, or is going.
#include <array>
#include <cstdint>
#include <string_view>

namespace UI::UIStates::SideAndSlideMenu::Enums {

enum class State : int32_t {
  Default = 0,  // before the first state is set
  Open = 1,     // open, or opening
  Close = 2,    // closed, or closing
};

struct StateName {
  State value;
  std::string_view name;
};

inline constexpr std::array<StateName, 3> EnumNames(State) {
  return {{{State::Default, "Default"}, {State::Open, "Open"}, {State::Close, "Close"}}};
}

}  // namespace UI::UIStates::SideAndSlideMenu::Enums
