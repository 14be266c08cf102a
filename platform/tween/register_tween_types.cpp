#include "platform/tween/register_tween_types.h"

#include "platform/core/type_registry.h"

namespace platform {
void RegisterTweenTypes(platform::TypeRegistry&) {}
}  // namespace platform
