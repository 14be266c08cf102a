/*
 * Compares the top of the page stack with a list of pages, once at the start and then on every
 * update, and switches the grip to match.
 */
#include "app/ui/states/side_and_slide_menu/menu_grip_on_pages.h"

#include <algorithm>

#include "app/ui/states/ui_base_page.h"
#include "app/ui/states/ui_pages_controller.h"
#include "platform/core/log.h"
#include "platform/core/screen_object.h"

namespace UI::UIStates::SideAndSlideMenu {

void MenuGripOnPages::Describe(platform::Describer& d) {
  d.Field("pagesController", pagesController);
  d.Field("grip", grip);
  d.Field("pages", pages);
}

void MenuGripOnPages::Start() {
  // Decided once here; Update relies on this flag and does not test the two pointers again.
  _usable = pagesController && grip;
  if (!_usable) {
    platform::Log::Error("MenuGripOnPages on " + Object()->Path() +
                         ": pagesController and grip must both be set");
    return;
  }
  Follow();
}

void MenuGripOnPages::Update() {
  if (_usable) Follow();
}

void MenuGripOnPages::Follow() {
  const auto& stack = pagesController->pageStack;
  // An empty stack or an empty top entry switches the grip off, even if the list itself holds an
  // empty entry.
  const bool on = !stack.empty() && stack.back() &&
                  std::find(pages.begin(), pages.end(), stack.back()) != pages.end();
  if (grip->ActiveSelf() != on) grip->SetActive(on);
}

}  // namespace UI::UIStates::SideAndSlideMenu
