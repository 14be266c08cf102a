/*
 * Walks the children once with a running offset y, measured down from the object's top edge, and
 * derives the object's own height from where the walk ends. LateUpdate skips the walk while the
 * layout stamp is unchanged; a direct call of Arrange leaves the stamp as it was.
 */
#include "platform/ui/vertical_layout_group.h"

#include "platform/core/describer.h"
#include "platform/core/screen_object.h"
#include "platform/ui/rect_layout.h"

namespace platform {

void VerticalLayoutGroup::Describe(Describer& d) {
  d.Field("paddingTop", paddingTop);
  d.Field("paddingBottom", paddingBottom);
  d.Field("spacing", spacing);
  d.Field("fitHeight", fitHeight);
}

void VerticalLayoutGroup::LateUpdate() {
  if (_arranged.IsSet() && _arranged == LayoutStamp::Of(Object())) return;
  Arrange();
  // Taken after Arrange, so the group's own writes are already in the stamp and do not cause
  // another pass.
  _arranged = LayoutStamp::Of(Object());
}

void VerticalLayoutGroup::Arrange() {
  float y = paddingTop;
  bool any = false;
  for (const auto& child : Object()->Children()) {
    if (!child->ActiveSelf()) continue;
    const RectTransform& rect = child->Rect();
    if (rect.anchorMin.y != 1 || rect.anchorMax.y != 1) {
      child->SetAnchorMin({rect.anchorMin.x, 1});
      child->SetAnchorMax({rect.anchorMax.x, 1});
    }
    float height = child->Rect().sizeDelta.y;
    // With y 10, height 40 and pivot.y 0.5 the pivot lands at -(10 + 20) = -30.
    Vector2 position{rect.anchoredPosition.x, -(y + (1 - rect.pivot.y) * height)};
    if (position != rect.anchoredPosition) child->SetAnchoredPosition(position);
    y += height + spacing;
    any = true;
  }
  // Takes back the gap added after the last child; with no active child none was added.
  if (any) y -= spacing;
  y += paddingBottom;
  if (fitHeight && RectTransforms::Size(*Object()).y != y)
    RectTransforms::SetSizeWithCurrentAnchors(*Object(), Axis::Vertical, y);
}

}  // namespace platform
