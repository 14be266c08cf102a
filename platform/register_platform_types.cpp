#include "platform/register_platform_types.h"

#include "platform/core/record_assets.h"
#include "platform/render/register_render_types.h"
#include "platform/tween/register_tween_types.h"
#include "platform/ui/register_ui_types.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
  RecordAssets::InstallSection();
  RegisterTweenTypes(registry);
  RegisterUiTypes(registry);
  RegisterRenderTypes(registry);
}

}  // namespace platform
