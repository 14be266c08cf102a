/*
 * Finds the collider once in Awake, then each frame writes the subclass's answer to it.
 */
#include "app/ads/native/action_if_overlaps.h"

#include "platform/ui/box_collider.h"

namespace AD::Native {

void ActionIfOverlaps::Describe(platform::Describer& d) {
  d.Field("linkedRect", linkedRect);
}

void ActionIfOverlaps::Awake() {
  _transform = Object();
  _collider = GetComponent<platform::BoxCollider>();
  if (!linkedRect) _removed = true;
}

void ActionIfOverlaps::Update() {
  // The public linkedRect can become null after Awake, so it is tested again on each frame.
  if (_removed || !_collider || !linkedRect) return;
  _collider->SetEnabled(ColliderEnabled(*_transform, *linkedRect));
}

}  // namespace AD::Native
