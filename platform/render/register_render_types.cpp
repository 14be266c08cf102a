/*
 * Installs the sprite and font section readers, then registers Camera in the given registry under
 * "Camera".
 */
#include "platform/render/register_render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/render_assets.h"

namespace platform {

void RegisterRenderTypes(platform::TypeRegistry& registry) {
  RenderAssets::InstallSections();
  registry.Register<Camera>("Camera");
}

}  // namespace platform
