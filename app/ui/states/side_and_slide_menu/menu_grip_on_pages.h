#pragma once
// Keeps a side menu's edge grip on only while the current page of a page stack is one of the
// listed pages, so the menu cannot be dragged open over any other page (the consent page, the
// loading screen, a dialog). Follows the stack every frame; a page stack that changes in a frame's
// input is followed by the next frame's input.
#include <vector>

#include "platform/core/component.h"

namespace UI::UIStates {
class UIBasePage;
class UIPagesController;
}  // namespace UI::UIStates

namespace UI::UIStates::SideAndSlideMenu {

class MenuGripOnPages : public platform::Component {
 public:
  // Scene fields.
  UIPagesController* pagesController = nullptr;
  platform::ScreenObject* grip = nullptr;
  std::vector<UIBasePage*> pages;

  void Describe(platform::Describer& d) override;
  // Without a controller or a grip it says so once and switches nothing.
  void Start() override;
  void Update() override;

 private:
  void Follow();

  bool _usable = false;
};

}  // namespace UI::UIStates::SideAndSlideMenu
