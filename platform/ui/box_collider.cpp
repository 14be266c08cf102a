/*
 * Exposes the collider's enabled flag to the describer as a field.
 */
#include "platform/ui/box_collider.h"

namespace platform {

void BoxCollider::Describe(Describer& d) {
  d.Field("enabled", _enabled);
}

}  // namespace platform
