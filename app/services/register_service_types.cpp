#include "app/services/register_service_types.h"

#include "platform/core/type_registry.h"

namespace Services {
void RegisterServiceTypes(platform::TypeRegistry&) {}
}  // namespace Services
