#pragma once
// Slides its page: every show or hide sets the page's anchored position to the start position at
// once, then tweens x and y side by side to the end position. It leaves opacity alone.
#include "app/ui/animations/anchored_position_animation_parameters.h"
#include "app/ui/animations/base_page_animator.h"

namespace UI::Animations {

class SimplePageAnimator : public BasePageAnimator {
 public:
  AnchoredPositionAnimationParameters* animations = nullptr;

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void Describe(platform::Describer& d) override;

 private:
  void StartAnimation(const PositionAnimationParameters& animationParameters);
  const AnchoredPositionAnimationParameters& Animations() const;

  // The page whose rectangle moves (every screen object has one).
  platform::ScreenObject* _transform = nullptr;
};

}  // namespace UI::Animations
