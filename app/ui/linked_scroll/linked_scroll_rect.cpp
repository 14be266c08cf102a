/*
 * Holds the content still until a drag's direction is known, then either keeps the base view's
 * movement or passes the events to the linked view. OnBeginDrag resets the state of the drag,
 * OnDrag decides and forwards, and OnEndDrag closes the drag for both views. Forwarding goes
 * through Link(), so one check there covers them all.
 */
#include "app/ui/linked_scroll/linked_scroll_rect.h"

#include <cmath>

#include "app/ui/linked_scroll/linked_scroll_rect_data.h"
#include "platform/core/screen_object.h"

namespace UI::LinkedScroll {

namespace {

// Marks a forward in progress, so a chain of links leading back here stops instead of recursing.
class Forwarding {
 public:
  explicit Forwarding(bool& flag) : _flag(flag) { _flag = true; }
  // Clears the flag on every way out of the scope, an exception included; left set, it would block
  // later forwards.
  ~Forwarding() { _flag = false; }
  Forwarding(const Forwarding&) = delete;
  Forwarding& operator=(const Forwarding&) = delete;

 private:
  bool& _flag;
};

}  // namespace

void LinkedScrollRect::Awake() {
  ScrollRect::Awake();
  _data = GetComponent<LinkedScrollRectData>();
}

platform::ScrollRect* LinkedScrollRect::Link() const {
  if (!_data || _forwarding) return nullptr;
  platform::ScrollRect* link = _data->LinkedScrollRect();
  return link == this ? nullptr : link;
}

float LinkedScrollRect::MinMagnitudeToDrag() const {
  return _data ? _data->MinMagnitudeToDrag() : LinkedScrollRectData::kDefaultMinMagnitudeToDrag;
}

void LinkedScrollRect::OnBeginDrag(platform::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  if (_content) _onBeginDragContentAnchoredPosition = _content->Rect().anchoredPosition;
  _nowDragging = NowScrollRectDragging::Undetected;
  // Also here, not only at the end: a view switched off mid-drag never gets its end-drag.
  _isLinkedOnBeginDragCalled = false;
}

void LinkedScrollRect::OnDrag(platform::PointerEventData& eventData) {
  ScrollRect::OnDrag(eventData);
  if (_nowDragging == NowScrollRectDragging::This) return;
  // Undoes the movement the base OnDrag has just made; the base call still runs for each event.
  SetContentAnchoredPosition(_onBeginDragContentAnchoredPosition);
  if (_nowDragging == NowScrollRectDragging::Linked) {
    platform::ScrollRect* link = Link();
    if (!link) return;
    Forwarding forwarding(_forwarding);
    if (_isLinkedOnBeginDragCalled) {
      link->OnDrag(eventData);
    } else {
      // The first forwarded event only opens the link's drag; its OnDrag is first called with the
      // next event.
      link->OnBeginDrag(eventData);
      _isLinkedOnBeginDragCalled = true;
    }
    return;
  }
  // With a limit of 10, a travel of (12, 11) gives This because y is tested first, (12, 4) gives
  // Linked, and (8, 8) stays undecided.
  float limit = MinMagnitudeToDrag();
  if (std::fabs(eventData.position.y - eventData.pressPosition.y) >= limit)
    _nowDragging = NowScrollRectDragging::This;
  else if (std::fabs(eventData.position.x - eventData.pressPosition.x) >= limit)
    _nowDragging = NowScrollRectDragging::Linked;
}

void LinkedScrollRect::OnEndDrag(platform::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  if (_nowDragging == NowScrollRectDragging::Linked) {
    if (platform::ScrollRect* link = Link()) {
      Forwarding forwarding(_forwarding);
      link->OnEndDrag(eventData);
    }
  }
  _isLinkedOnBeginDragCalled = false;
  // Reset last, because the forward above depends on the decision.
  _nowDragging = NowScrollRectDragging::Undetected;
}

}  // namespace UI::LinkedScroll
