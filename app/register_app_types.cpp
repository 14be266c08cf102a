#include "app/register_app_types.h"

#include "app/addon_load/addon_loader.h"
#include "platform/core/type_registry.h"

void RegisterAppTypes(platform::TypeRegistry& registry) {
  registry.Register<AddonLoad::AddonLoader>("AddonLoad.AddonLoader");
}
