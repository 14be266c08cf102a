/*
 * Inverts the partial-overlap test, whose strict comparisons leave the collider enabled when the
 * two rectangles merely share an edge.
 */
#include "app/ads/native/disable_if_overlaps.h"

#include "app/ads/native/ui_overlaps.h"

namespace AD::Native {

bool DisableIfOverlaps::ColliderEnabled(const platform::ScreenObject& element,
                                        const platform::ScreenObject& linked) const {
  return !EditorScripts::UIOverlaps::Overlaps(element, linked);
}

}  // namespace AD::Native
