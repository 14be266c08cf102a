/*
 * Passes on the containment test, which already fails when one element edge lies exactly on the
 * linked rectangle's border.
 */
#include "app/ads/native/enable_if_fully_overlaps.h"

#include "app/ads/native/ui_overlaps.h"

namespace AD::Native {

bool EnableIfFullyOverlaps::ColliderEnabled(const platform::ScreenObject& element,
                                            const platform::ScreenObject& linked) const {
  return EditorScripts::UIOverlaps::OverlapsFully(element, linked);
}

}  // namespace AD::Native
