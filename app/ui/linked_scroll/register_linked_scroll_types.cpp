/*
 * Makes the linked scroll view and its data component known to the registry, each under its
 * namespace-qualified name, written out as a string.
 */
#include "app/ui/linked_scroll/register_linked_scroll_types.h"

#include "app/ui/linked_scroll/linked_scroll_rect.h"
#include "app/ui/linked_scroll/linked_scroll_rect_data.h"
#include "platform/core/type_registry.h"

namespace UI::LinkedScroll {

void RegisterLinkedScrollTypes(platform::TypeRegistry& registry) {
  registry.Register<LinkedScrollRect>("UI.LinkedScroll.LinkedScrollRect");
  registry.Register<LinkedScrollRectData>("UI.LinkedScroll.LinkedScrollRectData");
}

}  // namespace UI::LinkedScroll
