/*
 * Runs a page's show and hide around one current sequence, whose kill callback carries the closing
 * work. Input blocking is set both by listeners added in Initialize and directly in Show and Hide,
 * so the order of those steps decides the result. Both need the group that Initialize finds.
 */
#include "app/ui/animations/base_page_animator.h"

#include "platform/core/errors.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"

namespace UI::Animations {

void BasePageAnimator::Describe(platform::Describer& d) {
  d.Field("DisableOnInitialize", DisableOnInitialize);
  d.Field("OnShowAnimationStart", OnShowAnimationStart);
  d.Field("OnShowAnimationEnd", OnShowAnimationEnd);
  d.Field("OnHideAnimationStart", OnHideAnimationStart);
  d.Field("OnHideAnimationEnd", OnHideAnimationEnd);
  d.Method("Show", &BasePageAnimator::Show);
  d.Method("Hide", &BasePageAnimator::Hide);
}

void BasePageAnimator::Initialize() {
  _canvasGroup = GetComponent<platform::CanvasGroup>();
  // This first sequence has no kill callback, so the first Show or Hide ends it without raising an
  // end event.
  _nowAnimation = platform::Tweens::Sequence();
  OnShowAnimationStart.AddListener([this] { Group().SetBlocksRaycasts(false); }).Detach();
  OnShowAnimationEnd.AddListener([this] { Group().SetBlocksRaycasts(true); }).Detach();
  OnHideAnimationStart.AddListener([this] { Group().SetBlocksRaycasts(false); }).Detach();
  if (DisableOnInitialize) Object()->SetActive(false);
}

void BasePageAnimator::Show() {
  // Must come before the page is switched on: a hide still running switches the page off in its
  // kill callback.
  if (_nowAnimation) _nowAnimation->Kill(true);
  _nowAnimation = platform::Tweens::Sequence();
  Object()->SetActive(true);
  OnShowAnimationStart.Invoke();
  Group().SetBlocksRaycasts(true);
  _nowAnimation->OnKill([this] { OnShowAnimationEnd.Invoke(); });
}

void BasePageAnimator::Hide() {
  if (_nowAnimation) _nowAnimation->Kill(true);
  _nowAnimation = platform::Tweens::Sequence();
  OnHideAnimationStart.Invoke();
  // Also undoes the input that a show cut short above has just turned on through its end listener.
  Group().SetBlocksRaycasts(false);
  _nowAnimation->OnKill([this] {
    // Raised before the page goes off, so listeners still find it active.
    OnHideAnimationEnd.Invoke();
    Object()->SetActive(false);
  });
}

bool BasePageAnimator::IsNowPlayingAnyAnimation() const {
  return _nowAnimation && _nowAnimation->IsPlaying();
}

platform::CanvasGroup& BasePageAnimator::Group() const {
  if (!_canvasGroup)
    throw platform::InvalidOperationError("The page animator on " + Object()->Path() +
                                          " has no CanvasGroup on its object.");
  return *_canvasGroup;
}

}  // namespace UI::Animations
