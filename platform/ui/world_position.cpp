#include "platform/ui/world_position.h"

#include <unordered_map>

#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/core/screen_object.h"
#include "platform/ui/rect_layout.h"

namespace platform {

namespace {
// The depths of the running run's objects, kept in its slots: objects live as long as their
// scene, and a run's end drops them with it. Null when no runtime runs.
struct Depths {
  std::unordered_map<const ScreenObject*, float> of;
};

Depths* RunDepths(bool make) {
  RunContext* context = RunContext::Running();
  if (!context || !context->slots) return nullptr;
  return make ? &context->slots->Get<Depths>() : context->slots->Find<Depths>();
}

Vector2 PivotPoint(const ScreenObject& object) {
  Rect r = RectTransforms::WorldRect(object);
  const Vector2 pivot = object.Rect().pivot;
  return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}
}  // namespace

Vector3 WorldPosition::Get(const ScreenObject& object) {
  float depth = 0;
  if (const Depths* depths = RunDepths(false)) {
    auto it = depths->of.find(&object);
    if (it != depths->of.end()) depth = it->second;
  }
  return Vector3(PivotPoint(object), depth);
}

void WorldPosition::Set(ScreenObject& object, Vector3 position) {
  Vector2 delta = position.XY() - PivotPoint(object);
  float scale = RectTransforms::ScaleFactor(object);
  if (scale > 0 && (delta.x != 0 || delta.y != 0))
    object.SetAnchoredPosition(object.Rect().anchoredPosition + delta * (1 / scale));
  if (Depths* depths = RunDepths(true)) depths->of[&object] = position.z;
}

void WorldPosition::Reset() {
  if (Depths* depths = RunDepths(false)) depths->of.clear();
}

}  // namespace platform
