/*
 * Registers the two page animators as components under dotted names, and their two parameter
 * assets with RecordAssets.
 */
#include "app/ui/animations/register_animation_types.h"

#include "app/ui/animations/anchored_position_animation_parameters.h"
#include "app/ui/animations/canvas_group_animation_parametes.h"
#include "app/ui/animations/overlay_page_animator.h"
#include "app/ui/animations/simple_page_animator.h"
#include "platform/core/record_assets.h"
#include "platform/core/type_registry.h"

namespace UI::Animations {
void RegisterAnimationTypes(platform::TypeRegistry& registry) {
  registry.Register<SimplePageAnimator>("UI.Animations.SimplePageAnimator");
  registry.Register<OverlayPageAnimator>("UI.Animations.OverlayPageAnimator");
  // No name is passed for the assets: each class carries its own in the static AssetKind().
  platform::RecordAssets::Register<AnchoredPositionAnimationParameters>();
  platform::RecordAssets::Register<CanvasGroupAnimationParametes>();
}
}  // namespace UI::Animations
