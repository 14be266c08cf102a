#pragma once
// A parameter asset of the fading animator: its show and its hide fade. Read-only at run time;
// one asset may serve many pages. (The name is spelled so.)
#include "app/ui/animations/alpha_animation_parameters.h"
#include "platform/core/named_asset.h"

namespace UI::Animations {

class CanvasGroupAnimationParametes : public platform::NamedAsset {
 public:
  static const char* AssetKind() { return "UI.Animations.CanvasGroupAnimationParametes"; }

  const AlphaAnimationParameters& ShowAnimationParameters() const {
    return showAnimationParameters;
  }
  const AlphaAnimationParameters& HideAnimationParameters() const {
    return hideAnimationParameters;
  }

  void Describe(platform::Describer& d);

 private:
  AlphaAnimationParameters showAnimationParameters;
  AlphaAnimationParameters hideAnimationParameters;
};

}  // namespace UI::Animations
