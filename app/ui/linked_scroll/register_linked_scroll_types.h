#pragma once
namespace platform {
class TypeRegistry;
}

namespace UI::LinkedScroll {
// The scroll view that hands sideways drags to a linked view, and its data.
void RegisterLinkedScrollTypes(platform::TypeRegistry& registry);
}  // namespace UI::LinkedScroll
