#include "platform/render/register_render_types.h"

#include "platform/core/type_registry.h"

namespace platform {
void RegisterRenderTypes(platform::TypeRegistry&) {}
}  // namespace platform
