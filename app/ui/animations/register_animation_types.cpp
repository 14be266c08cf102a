#include "app/ui/animations/register_animation_types.h"

#include "platform/core/type_registry.h"

namespace UI::Animations {
void RegisterAnimationTypes(platform::TypeRegistry&) {}
}  // namespace UI::Animations
