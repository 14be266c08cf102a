#pragma once
// A scroll view that decides per drag whether the drag is its own or its linked view's (a
// carousel nested in a vertical page): the content stays put until the finger has travelled
// minMagnitudeToDrag pixels along one axis, vertical first. The decision table:
// docs/scrolling.md.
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
