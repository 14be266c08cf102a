#pragma once
// A drawer that slides in from one edge of the screen by its own width or height. A finger drags
// it, or buttons call Open and Close; then it glides to the open or the closed position and
// reports how far open it is (OnLerpProgress), which the overlay and the blurred backdrop follow.
// While open, the back key closes it. The drag rules and the fields: docs/side-menu.md.
#include <memory>

#include "app/ui/states/back_key_interceptors.h"
#include "app/ui/states/side_and_slide_menu/enums/placement.h"
#include "app/ui/states/side_and_slide_menu/enums/state.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_event.h"
#include "platform/core/vector2.h"
#include "platform/input/pointer.h"

namespace platform {
class Image;
}

namespace UI::UIStates::SideAndSlideMenu {

class BlurImageController;
class MenuCloseButtonController;
class OverlayImageController;

class SideAndSlideMenu : public platform::Component,
                         public platform::IBeginDragHandler,
                         public platform::IDragHandler,
                         public platform::IEndDragHandler {
 public:
  // Scene fields.
  Enums::Placement placement = Enums::Placement::Left;
  Enums::State startState = Enums::State::Close;
  // Each frame the glide covers this times the frame's game time of the remaining distance
  // (at most all of it).
  float decelerationRate = 10;
  // The glide ends within this squared distance of its target (UI units squared).
  float minLerpedMagnitude = 0.25f;
  platform::Image* overlayCloseButton = nullptr;
  platform::Image* overlayImage = nullptr;
  platform::Image* blurImage = nullptr;
  float maxBlur = 0;

  // The open fraction after every move.
  platform::Event<float> OnLerpProgress;
  // The new state, on every change.
  platform::Event<Enums::State> OnStateChange;
  // Scene field: raised after OnStateChange whenever the state becomes Open (a call or a drag's
  // start).
  platform::SceneEvent<> onOpen;

  SideAndSlideMenu();
  ~SideAndSlideMenu() override;

  void Describe(platform::Describer& d) override;
  void Awake() override;
  // Takes the scene's position as the closed one; an unknown placement fails with
  // "Unknown Placement" and leaves the menu without positions (it never moves).
  void Start() override;
  void Update() override;

  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  void Open();
  void Close();
  Enums::State State() const { return _nowState; }
  // Starts a glide to the new state's target; setting the current state does nothing.
  void SetState(Enums::State value);

 private:
  // Every move goes through here: clamped on the axis, then the open fraction is reported.
  void MoveTo(platform::Vector2 position);
  float& OnAxis(platform::Vector2& v) const { return _placementAxis == 0 ? v.x : v.y; }
  // +1 when the menu opens towards growing coordinates (left, bottom), else -1.
  float OpenDirection() const;
  bool TakeBackKey();

  platform::Vector2 _openPosition;
  platform::Vector2 _closedPosition;
  platform::Vector2 _lerpTo;
  float _magnitudeFromOpenToClosePosition = 0;
  Enums::State _nowState = Enums::State::Default;
  int _placementAxis = 0;
  float _minBorder = 0;
  float _maxBorder = 0;
  std::unique_ptr<MenuCloseButtonController> _menuCloseButtonController;
  std::unique_ptr<OverlayImageController> _overlayImageController;
  std::unique_ptr<BlurImageController> _blurImageController;
  bool _needLerp = false;
  // Set once the start has found the positions; until then nothing moves.
  bool _hasPositions = false;
  platform::ScopedConnection _backKey;
};

}  // namespace UI::UIStates::SideAndSlideMenu
