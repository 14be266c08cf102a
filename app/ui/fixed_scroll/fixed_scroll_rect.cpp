/*
 * Turns page changes into content positions. Index changes go through SetNowChild, which raises
 * the event; the gliding calls then only set _needLerp, and LateUpdate moves the content towards
 * the current index's entry in _childPositions. RecalculateImmediatly fills that list, and Update
 * calls it while NeedRecalculateChildPositions is set. Until the list is filled, NextImage and
 * SetPageWithLerp do nothing.
 */
#include "app/ui/fixed_scroll/fixed_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "app/ui/fixed_scroll/fixed_scroll_rect_data.h"
#include "platform/core/screen_object.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_layout.h"

namespace UI::FixedScroll {

void FixedScrollRect::Describe(platform::Describer& d) {
  ScrollRect::Describe(d);
  d.Field("NeedRecalculateChildPositions", NeedRecalculateChildPositions);
  d.Method("Initialize", &FixedScrollRect::Initialize);
  d.Method("RecalculateImmediatly", &FixedScrollRect::RecalculateImmediatly);
  d.Method("SetPage", &FixedScrollRect::SetPage);
  d.Method("SetPageWithLerp", &FixedScrollRect::SetPageWithLerp);
  d.Method("PreviousImage", &FixedScrollRect::PreviousImage);
  d.Method("NextImage", &FixedScrollRect::NextImage);
}

void FixedScrollRect::Initialize() {
  _data = GetComponent<FixedScrollRectData>();
  // Leaves the current index and NeedRecalculateChildPositions as they are, so paging forward
  // waits until a recalculation fills the list again.
  _childPositions.clear();
}

void FixedScrollRect::SetNowChild(int value) {
  if (value == _nowChild) return;
  // Stored before the event is raised, so a listener that asks NowChild() already gets the new
  // index.
  _nowChild = value;
  OnNowChildChange.Invoke(value);
}

bool FixedScrollRect::HasPosition(int page) const {
  return page >= 0 && static_cast<size_t>(page) < _childPositions.size();
}

float FixedScrollRect::DecelerationRate() const {
  return _data ? _data->DecelerationRate() : FixedScrollRectData::kDefaultDecelerationRate;
}

float FixedScrollRect::MinLerpedMagnitude() const {
  return _data ? _data->MinLerpedMagnitude() : FixedScrollRectData::kDefaultMinLerpedMagnitude;
}

void FixedScrollRect::MoveContentTo(platform::Vector2 position) {
  // Placing the content where it already is raises no onValueChanged.
  if (!_content || _content->Rect().anchoredPosition == position) return;
  _content->SetAnchoredPosition(position);
  platform::Graphic::MarkChanged();
  onValueChanged.Invoke(NormalizedPosition());
}

void FixedScrollRect::RecalculateImmediatly() {
  std::vector<platform::Vector2> positions;
  if (_content && Object()) {
    platform::Vector2 size = platform::RectTransforms::Size(*Object());
    // Half the view's size on the scrolled axis. In a horizontal view 300 wide the offset is (150,
    // 0), so a child at x = 450 gets the entry x = 150 - 450 = -300.
    platform::Vector2 offset{Vertical() ? 0 : size.x / 2, Horizontal() ? 0 : size.y / 2};
    for (auto& child : _content->Children()) {
      if (!child->ActiveSelf()) continue;  // no index for a switched-off child
      platform::Vector2 at = child->Rect().anchoredPosition;
      positions.push_back({offset.x - at.x, offset.y - at.y});
    }
  }
  _childPositions = std::move(positions);
  // Jumps to the current page without a glide. The index is kept even if the new list is too short
  // for it; then the content stays put.
  SetPage(NowChild());
}

void FixedScrollRect::SetPage(int page) {
  SetNowChild(page);
  // A running glide goes on: its target is now where the content is, so it ends next frame.
  if (HasPosition(page)) MoveContentTo(_childPositions[static_cast<size_t>(page)]);
}

void FixedScrollRect::SetPageWithLerp(int page) {
  if (!HasPosition(page)) return;
  SetNowChild(page);
  _needLerp = true;
}

void FixedScrollRect::PreviousImage() {
  // Tests the lower end only. If the new index has no position, LateUpdate drops the glide.
  if (NowChild() - 1 < 0) return;
  SetNowChild(NowChild() - 1);
  _needLerp = true;
}

void FixedScrollRect::NextImage() {
  if (!HasPosition(NowChild() + 1)) return;
  SetNowChild(NowChild() + 1);
  _needLerp = true;
}

void FixedScrollRect::OnBeginDrag(platform::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  // Stops a running glide, which would otherwise pull the content against the finger in
  // LateUpdate.
  _needLerp = false;
}

void FixedScrollRect::OnEndDrag(platform::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  // Set before the direction is known, so a release that turns no page, at either end or at the
  // press point, still glides back to the current child.
  _needLerp = true;
  platform::Vector2 d = eventData.position - eventData.pressPosition;
  // A release at the press point has no direction (and no length to divide by): no movement.
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length == 0) return;
  // Only the sign is used. In a horizontal view, a press at x = 200 released at 150 gives a
  // negative value and calls NextImage; a purely vertical movement gives 0 and turns no page.
  float along = (Horizontal() ? d.x : d.y) / length;
  if (along > 0)
    PreviousImage();
  else if (along < 0)
    NextImage();
}

void FixedScrollRect::Update() {
  if (!NeedRecalculateChildPositions) return;
  RecalculateImmediatly();
  NeedRecalculateChildPositions = false;
}

void FixedScrollRect::LateUpdate() {
  ScrollRect::LateUpdate();
  if (!_needLerp) return;
  if (!HasPosition(NowChild()) || !_content) {
    _needLerp = false;
    return;
  }
  platform::Vector2 target = _childPositions[static_cast<size_t>(NowChild())];
  platform::Vector2 p = _content->Rect().anchoredPosition;
  // Scaled time: the glide stands still while a full-screen ad stops time.
  float t =
      std::clamp(std::min(DecelerationRate() * platform::Time::DeltaTime(), 1.0f), 0.0f, 1.0f);
  // Covers a fraction t of what is left: at rate 10 and a frame of 0.02 s, t is 0.2, so 100 units
  // shrink to 80, then to 64.
  platform::Vector2 q{p.x + t * (target.x - p.x), p.y + t * (target.y - p.y)};
  float dx = q.x - target.x, dy = q.y - target.y;
  // Compares squared lengths, so the default 0.25 means half a unit. Shrinking steps alone might
  // never reach the target exactly, hence the final snap.
  if (dx * dx + dy * dy > MinLerpedMagnitude()) {
    MoveContentTo(q);
  } else {
    MoveContentTo(target);
    _needLerp = false;
  }
}

}  // namespace UI::FixedScroll
