/*
 * Colours each dot by comparing its index with the carousel's child number, once at start and
 * again on each child change the carousel reports.
 */
#include "app/ui/fixed_scroll/page_dots.h"

#include "app/ui/fixed_scroll/fixed_scroll_rect.h"
#include "platform/ui/image.h"

namespace UI::FixedScroll {

void PageDots::Describe(platform::Describer& d) {
  d.Field("fixedScrollRect", fixedScrollRect);
  d.Field("dots", dots);
  d.Field("activeColor", activeColor);
  d.Field("inactiveColor", inactiveColor);
  d.Method("ShowPage", &PageDots::ShowPage);
}

void PageDots::Start() {
  if (!fixedScrollRect) {
    // No index equals -1, so without a carousel every dot takes the inactive colour.
    ShowPage(-1);
    return;
  }
  _pageChange = fixedScrollRect->OnNowChildChange.Add([this](int page) { ShowPage(page); });
  ShowPage(fixedScrollRect->NowChild());
}

void PageDots::ShowPage(int page) {
  for (size_t i = 0; i < dots.size(); ++i)
    if (dots[i]) dots[i]->SetColor(static_cast<int>(i) == page ? activeColor : inactiveColor);
}

}  // namespace UI::FixedScroll
