#pragma once
// A scroll view that decides per drag whether the drag is its own or its linked view's (a
// carousel nested in a vertical page). Until the finger has travelled minMagnitudeToDrag screen
// pixels from the press along one axis the content stays where the drag began; vertical first.
//
//   event        decision before  what happens                                   after
//   begin-drag   any              scroll view's own; remember the content's      Undetected
//                                 position; the link has heard nothing yet
//   drag         This             scroll view's own: the content follows         This
//   drag         Undetected       content back at its begin position; |dy| >=    This, Linked
//                                 limit: This; else |dx| >= limit: Linked        or Undetected
//                                 (this event is not forwarded)
//   drag         Linked           content back at its begin position; the link   Linked
//                                 gets begin-drag the first time, then drag
//   end-drag     Linked           the link gets end-drag (even without a begin)  Undetected
//   end-drag     other            scroll view's own                              Undetected
// After a decision for This the next drag places the content by the whole movement since the
// drag began, so the travel held back before the decision is not lost. No link, or a link back
// to this view, forwards nothing.
#include "app/ui/linked_scroll/now_scroll_rect_dragging.h"
#include "platform/core/vector2.h"
#include "platform/ui/scroll_rect.h"

namespace UI::LinkedScroll {

class LinkedScrollRectData;

class LinkedScrollRect : public platform::ScrollRect {
 public:
  void Awake() override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  NowScrollRectDragging NowDragging() const { return _nowDragging; }

 private:
  // The view to forward to, or null when there is none to reach (none set, this view itself,
  // or a chain of links that came back here while forwarding).
  platform::ScrollRect* Link() const;
  float MinMagnitudeToDrag() const;

  LinkedScrollRectData* _data = nullptr;
  platform::Vector2 _onBeginDragContentAnchoredPosition;
  NowScrollRectDragging _nowDragging = NowScrollRectDragging::Undetected;
  bool _isLinkedOnBeginDragCalled = false;
  bool _forwarding = false;
};

}  // namespace UI::LinkedScroll
