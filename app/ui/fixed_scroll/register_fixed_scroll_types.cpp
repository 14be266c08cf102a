/*
 * Makes the four carousel component types known to the registry, each under its
 * namespace-qualified name. The names are plain strings: renaming a class leaves its string
 * unchanged, and a lookup by name depends on that string.
 */
#include "app/ui/fixed_scroll/register_fixed_scroll_types.h"

#include "app/ui/fixed_scroll/fixed_scroll_rect.h"
#include "app/ui/fixed_scroll/fixed_scroll_rect_data.h"
#include "app/ui/fixed_scroll/fixed_scroll_rect_self_initialize.h"
#include "app/ui/fixed_scroll/page_dots.h"
#include "platform/core/type_registry.h"

namespace UI::FixedScroll {

void RegisterFixedScrollTypes(platform::TypeRegistry& registry) {
  registry.Register<FixedScrollRect>("UI.FixedScroll.FixedScrollRect");
  registry.Register<FixedScrollRectData>("UI.FixedScroll.FixedScrollRectData");
  registry.Register<FixedScrollRectSelfInitialize>("UI.FixedScroll.FixedScrollRectSelfInitialize");
  registry.Register<PageDots>("UI.FixedScroll.PageDots");
}

}  // namespace UI::FixedScroll
