/*
 * Reads and moves an object by the screen point of its pivot, and keeps the depth in a side table
 * keyed by the object's address. An object without an entry reads back depth 0.
 */
#include "platform/ui/world_position.h"

#include <unordered_map>

#include "platform/core/screen_object.h"
#include "platform/ui/rect_layout.h"

namespace platform {

namespace {
// Depth per object; objects live as long as their scene, and Reset runs when a new one starts.
std::unordered_map<const ScreenObject*, float>& Depths() {
  static std::unordered_map<const ScreenObject*, float> depths;
  return depths;
}

Vector2 PivotPoint(const ScreenObject& object) {
  Rect r = RectTransforms::WorldRect(object);
  const Vector2 pivot = object.Rect().pivot;
  return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}
}  // namespace

Vector3 WorldPosition::Get(const ScreenObject& object) {
  auto it = Depths().find(&object);
  return Vector3(PivotPoint(object), it == Depths().end() ? 0 : it->second);
}

void WorldPosition::Set(ScreenObject& object, Vector3 position) {
  Vector2 delta = position.XY() - PivotPoint(object);
  float scale = RectTransforms::ScaleFactor(object);
  // The delta is in screen pixels while anchoredPosition is in scaled units: 30 pixels at scale
  // 1.5 move it by 20. A scale of zero would divide by zero, so the move is skipped, but the depth
  // is still stored.
  if (scale > 0 && (delta.x != 0 || delta.y != 0))
    object.SetAnchoredPosition(object.Rect().anchoredPosition + delta * (1 / scale));
  Depths()[&object] = position.z;
}

void WorldPosition::Reset() {
  Depths().clear();
}

}  // namespace platform
