#pragma once
// A parameter asset of the sliding animator: its show and its hide slide. Read-only at run time;
// one asset may serve many pages.
#include "app/ui/animations/position_animation_parameters.h"
#include "platform/core/named_asset.h"

namespace UI::Animations {

class AnchoredPositionAnimationParameters : public platform::NamedAsset {
 public:
  static const char* AssetKind() { return "UI.Animations.AnchoredPositionAnimationParameters"; }

  const PositionAnimationParameters& ShowAnimationParameters() const {
    return showAnimationParameters;
  }
  const PositionAnimationParameters& HideAnimationParameters() const {
    return hideAnimationParameters;
  }

  void Describe(platform::Describer& d);

 private:
  PositionAnimationParameters showAnimationParameters;
  PositionAnimationParameters hideAnimationParameters;
};

}  // namespace UI::Animations
