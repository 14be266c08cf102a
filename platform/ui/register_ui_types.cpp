#include "platform/ui/register_ui_types.h"

#include "platform/core/type_registry.h"

namespace platform {
void RegisterUiTypes(platform::TypeRegistry&) {}
}  // namespace platform
