/*
 * Hooks the tween module's scene data, its curve assets, into loading.
 */
#include "platform/tween/register_tween_types.h"

#include "platform/core/type_registry.h"
#include "platform/tween/curve.h"

namespace platform {
void RegisterTweenTypes(platform::TypeRegistry&) {
  RegisterCurveAssets();
}
}  // namespace platform
