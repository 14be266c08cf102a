#pragma once
namespace platform {
class TypeRegistry;
}

namespace UI::FixedScroll {
// The snapping carousel, its glide constants, its self-initializing kind and its page dots.
void RegisterFixedScrollTypes(platform::TypeRegistry& registry);
}  // namespace UI::FixedScroll
