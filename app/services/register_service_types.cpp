/*
 * Binds the service components to their names in the registry. Classes declared at global scope
 * get a bare name although this function sits in the Services namespace: the string follows the
 * class, not the module.
 */
#include "app/services/register_service_types.h"

#include "app/services/analytics_initializer.h"
#include "app/services/app_quitter.h"
#include "app/services/color_tag.h"
#include "app/services/image_controller.h"
#include "app/services/in_app_review.h"
#include "app/services/link_in_text.h"
#include "app/services/link_opener.h"
#include "app/services/save_zone_fitter.h"
#include "platform/core/type_registry.h"

namespace Services {

void RegisterServiceTypes(platform::TypeRegistry& registry) {
  registry.Register<ImageController>("ImageController");
  registry.Register<SaveZoneFitter>("SaveZoneFitter");
  registry.Register<InAppReview>("InAppReview");
  registry.Register<LinkOpener>("LinkOpener");
  registry.Register<LinkInText>("LinkInText");
  registry.Register<AnalyticsInitializer>("AnalyticsInitializer");
  registry.Register<AppQuitter>("AppQuitter");
  // ColorTag is declared in EditorScripts, so its name carries that prefix.
  registry.Register<EditorScripts::ColorTag>("EditorScripts.ColorTag");
}

}  // namespace Services
