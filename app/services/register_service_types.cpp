#include "app/services/register_service_types.h"

#include "app/services/color_tag.h"
#include "app/services/image_controller.h"
#include "app/services/save_zone_fitter.h"
#include "platform/core/type_registry.h"

namespace Services {

void RegisterServiceTypes(platform::TypeRegistry& registry) {
  registry.Register<ImageController>("ImageController");
  registry.Register<SaveZoneFitter>("SaveZoneFitter");
  registry.Register<EditorScripts::ColorTag>("EditorScripts.ColorTag");
}

}  // namespace Services
