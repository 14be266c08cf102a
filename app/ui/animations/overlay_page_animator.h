#pragma once
// Fades its page: every show or hide sets the group's alpha to the start value at once, then
// tweens it to the end value. It leaves the page's position alone.
#include "app/ui/animations/base_page_animator.h"
#include "app/ui/animations/canvas_group_animation_parametes.h"

namespace UI::Animations {

class OverlayPageAnimator : public BasePageAnimator {
 public:
  CanvasGroupAnimationParametes* animations = nullptr;

  void Show() override;
  void Hide() override;

  void Describe(platform::Describer& d) override;

 private:
  void StartAnimation(const AlphaAnimationParameters& animationParameters);
  const CanvasGroupAnimationParametes& Animations() const;
};

}  // namespace UI::Animations
