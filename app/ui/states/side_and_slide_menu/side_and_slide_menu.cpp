/*
 * Moves a panel between two positions worked out at the start and tells listeners how far open it
 * is. Awake connects the optional helpers to the two events, and Start then computes the positions
 * and sets the first state. From there SetState only picks a target and raises _needLerp; Update
 * does the gliding, while a drag moves the panel directly. Both end in MoveTo, the one place that
 * clamps the position and reports the fraction.
 */
#include "app/ui/states/side_and_slide_menu/side_and_slide_menu.h"

#include <algorithm>
#include <cmath>

#include "app/ui/states/side_and_slide_menu/blur_image_controller.h"
#include "app/ui/states/side_and_slide_menu/menu_close_button_controller.h"
#include "app/ui/states/side_and_slide_menu/overlay_image_controller.h"
#include "platform/core/errors.h"
#include "platform/core/screen_object.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"

namespace UI::UIStates::SideAndSlideMenu {

using Enums::Placement;

// Defined here and not in the header because the unique_ptr members need the complete helper
// classes, which the header only declares.
SideAndSlideMenu::SideAndSlideMenu() = default;
SideAndSlideMenu::~SideAndSlideMenu() = default;

void SideAndSlideMenu::Describe(platform::Describer& d) {
  d.Field("placement", placement);
  d.Field("startState", startState);
  d.Field("decelerationRate", decelerationRate);
  d.Field("minLerpedMagnitude", minLerpedMagnitude);
  d.Field("overlayCloseButton", overlayCloseButton);
  d.Field("overlayImage", overlayImage);
  d.Field("blurImage", blurImage);
  d.Field("maxBlur", maxBlur);
  d.Field("onOpen", onOpen);
  d.Property("State", &SideAndSlideMenu::State, &SideAndSlideMenu::SetState);
  d.Method("Open", &SideAndSlideMenu::Open);
  d.Method("Close", &SideAndSlideMenu::Close);
}

// The helpers subscribe here so that the first state and the first progress value, both sent by
// Start, already reach them. The lambdas hold raw pointers, which works because the menu owns the
// events as well as the helpers.
void SideAndSlideMenu::Awake() {
  if (overlayImage) {
    _overlayImageController = std::make_unique<OverlayImageController>(*overlayImage);
    OnLerpProgress.Add([c = _overlayImageController.get()](float p) { c->SetAlphaAtPercents(p); });
  }
  if (overlayCloseButton) {
    _menuCloseButtonController = std::make_unique<MenuCloseButtonController>(*overlayCloseButton);
    OnStateChange.Add(
        [c = _menuCloseButtonController.get()](Enums::State s) { c->SetRaycastTargetOnOpen(s); });
  }
  if (blurImage) {
    _blurImageController = std::make_unique<BlurImageController>(*blurImage, maxBlur);
    OnLerpProgress.Add([c = _blurImageController.get()](float p) { c->SetBlurAtPercents(p); });
  }
  _backKey = BackKeyInterceptors::Add([this] { return TakeBackKey(); });
}

// With placement Left, a width of 300 and a scene x of -300, the open x is 0, the borders are -300
// and 0, and the full distance is 300. For Right and Top the open coordinate is the smaller one,
// hence the min and max below.
void SideAndSlideMenu::Start() {
  const platform::Vector2 size = platform::RectTransforms::Size(*Object());
  _closedPosition = Object()->Rect().anchoredPosition;
  switch (placement) {
    case Placement::Left:
      _openPosition = _closedPosition + platform::Vector2{size.x, 0};
      break;
    case Placement::Right:
      _openPosition = _closedPosition - platform::Vector2{size.x, 0};
      break;
    case Placement::Top:
      _openPosition = _closedPosition - platform::Vector2{0, size.y};
      break;
    case Placement::Bottom:
      _openPosition = _closedPosition + platform::Vector2{0, size.y};
      break;
    default:
      throw platform::ArgumentError("Unknown Placement");
  }
  _placementAxis = placement == Placement::Left || placement == Placement::Right ? 0 : 1;
  const float closed = OnAxis(_closedPosition), open = OnAxis(_openPosition);
  _minBorder = std::min(closed, open);
  _maxBorder = std::max(closed, open);
  _magnitudeFromOpenToClosePosition = std::fabs(open - closed);
  // Set only after the switch, which may throw. Update, the drag handlers and the back key all
  // test it before acting.
  _hasPositions = true;
  // The state is still Default unless something set it earlier, so a start state of Close also
  // counts as a change and reaches the listeners.
  SetState(startState);
  // Sent for a start state of Open too: the panel still stands at its closed position and glides
  // from there in the following updates.
  OnLerpProgress.Invoke(0);
}

void SideAndSlideMenu::Open() {
  SetState(Enums::State::Open);
}

void SideAndSlideMenu::Close() {
  SetState(Enums::State::Close);
}

void SideAndSlideMenu::SetState(Enums::State value) {
  if (value == _nowState) return;
  _nowState = value;
  OnStateChange.Invoke(value);
  // Not when a state listener has closed it again meanwhile.
  if (value == Enums::State::Open && _nowState == Enums::State::Open) onOpen.Invoke();
  _needLerp = true;
  // Read again: a listener may have changed the state.
  _lerpTo = _nowState == Enums::State::Open ? _openPosition : _closedPosition;
}

float SideAndSlideMenu::OpenDirection() const {
  return placement == Placement::Left || placement == Placement::Bottom ? 1.0f : -1.0f;
}

// With closed at -300 and open at 0, a request for -75 reports 225 / 300 = 0.75, and a request for
// 20 is clamped to 0 and reports 1. The reference points into position, so clamping it changes
// what is applied; the other coordinate passes through unchanged.
void SideAndSlideMenu::MoveTo(platform::Vector2 position) {
  float& along = OnAxis(position);
  along = std::clamp(along, _minBorder, _maxBorder);
  Object()->SetAnchoredPosition(position);
  // A menu of no size has no fraction; 0 keeps the overlay and the blur at rest, never a NaN.
  const float fraction =
      _magnitudeFromOpenToClosePosition > 0
          ? std::fabs((along - OnAxis(_closedPosition)) / _magnitudeFromOpenToClosePosition)
          : 0.0f;
  OnLerpProgress.Invoke(fraction);
}

void SideAndSlideMenu::Update() {
  if (!_needLerp || !_hasPositions) return;
  // At a rate of 10 and a frame of 0.016 s, t is 0.16, so 300 units of remaining distance shrink
  // to 252. The clamp keeps a long frame from overshooting: from 0.1 s on, the panel lands on the
  // target at once.
  const float t = std::clamp(decelerationRate * platform::Time::DeltaTime(), 0.0f, 1.0f);
  const platform::Vector2 current = Object()->Rect().anchoredPosition;
  const platform::Vector2 next = current + (_lerpTo - current) * t;
  const platform::Vector2 left = _lerpTo - next;
  // Both sides are squared distances, so the default 0.25 means within half a unit.
  if (left.x * left.x + left.y * left.y > minLerpedMagnitude) {
    MoveTo(next);
    return;
  }
  // Without this final jump the glide would only approach its target; with it, a menu that has a
  // size reports exactly 0 or 1 at the end.
  MoveTo(_lerpTo);
  _needLerp = false;
}

// The first drag movement already counts as opening, whichever way it goes. SetState asks for a
// glide, so the flag is cleared after it; otherwise Update would pull the panel away from the
// finger.
void SideAndSlideMenu::OnBeginDrag(platform::PointerEventData&) {
  if (_needLerp || !_hasPositions) return;
  SetState(Enums::State::Open);
  _needLerp = false;
}

void SideAndSlideMenu::OnDrag(platform::PointerEventData& eventData) {
  if (!_hasPositions) return;
  // The pointer moves in screen pixels, the menu in UI units.
  const float scale = platform::RectTransforms::ScaleFactor(*Object());
  platform::Vector2 delta = eventData.delta;
  platform::Vector2 position = Object()->Rect().anchoredPosition;
  // At a scale factor of 2, a pointer movement of 40 pixels shifts the panel by 20 units. Movement
  // across the axis is ignored.
  OnAxis(position) += OnAxis(delta) / (scale > 0 ? scale : 1.0f);
  MoveTo(position);
}

// The direction from press to release decides, not how far open the panel is. For Left, a movement
// of (-30, 40) has length 50 and gives -0.6, which closes; for Right the sign flips and the same
// movement opens.
void SideAndSlideMenu::OnEndDrag(platform::PointerEventData& eventData) {
  if (!_hasPositions) return;
  platform::Vector2 moved = eventData.position - eventData.pressPosition;
  const float length = std::sqrt(moved.x * moved.x + moved.y * moved.y);
  // A release at the press point has no direction: 0, which opens, as any s >= 0 does.
  const float along = length > 0 ? OnAxis(moved) / length : 0.0f;
  SetState(along * OpenDirection() >= 0 ? Enums::State::Open : Enums::State::Close);
  // Needed because SetState returns early when the state is already Open, as it normally is after
  // OnBeginDrag, and the panel would then stay where the finger left it.
  _needLerp = true;
}

// Returning false passes the key on, so a closed menu, or one on an inactive object, does not
// swallow it.
bool SideAndSlideMenu::TakeBackKey() {
  if (_nowState != Enums::State::Open || !_hasPositions || !Object()->ActiveInHierarchy())
    return false;
  Close();
  return true;
}

}  // namespace UI::UIStates::SideAndSlideMenu
