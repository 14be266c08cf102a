/*
 * Turns anchors, pivots and size deltas into rectangles, in canvas units and in screen pixels. A
 * query climbs from the object to the nearest canvas or parentless object, which fills the screen,
 * then lays out each rectangle on the way back down with the scale found there. Results are kept
 * per scene until its layout version or the screen version changes.
 */
#include "platform/ui/rect_layout.h"

#include <any>
#include <memory>
#include <unordered_map>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace platform {

// In a parent 400 wide at x 0, anchors 0 and 1 with sizeDelta -48 and pivot 0.5 give width 352 and
// x 24; both anchors at 0.5 with sizeDelta 100 give width 100 and x 150.
Rect LayoutRect(const Rect& parent, const RectTransform& rt) {
  float minX = parent.x + parent.width * rt.anchorMin.x;
  float maxX = parent.x + parent.width * rt.anchorMax.x;
  float minY = parent.y + parent.height * rt.anchorMin.y;
  float maxY = parent.y + parent.height * rt.anchorMax.y;
  float width = maxX - minX + rt.sizeDelta.x;
  float height = maxY - minY + rt.sizeDelta.y;
  // The anchor reference point is where the pivot sits between the anchors.
  float pivotX = minX + (maxX - minX) * rt.pivot.x + rt.anchoredPosition.x;
  float pivotY = minY + (maxY - minY) * rt.pivot.y + rt.anchoredPosition.y;
  return {pivotX - width * rt.pivot.x, pivotY - height * rt.pivot.y, width, height};
}

namespace {

// Per scene, dropped with it: local rects by object, valid for one layout version and screen.
// An entry also remembers the object's own rectangle, so a direct write to it that did not mark
// the layout dirty is still noticed.
struct LayoutCache {
  uint64_t layoutVersion = 0;
  uint64_t screenVersion = 0;
  struct Entry {
    RectTransform rt;
    Rect local;
    float scale;
  };
  std::unordered_map<const ScreenObject*, Entry> entries;
};

constexpr const char* kCacheKey = "ui.layoutCache";

LayoutCache* CacheOf(Scene* scene) {
  if (!scene) return nullptr;
  auto& slot = scene->Settings()[kCacheKey];
  auto* cache = std::any_cast<std::shared_ptr<LayoutCache>>(&slot);
  // any_cast gives null for an empty slot, so the first query of a scene makes the cache.
  if (!cache) {
    slot = std::make_shared<LayoutCache>();
    cache = std::any_cast<std::shared_ptr<LayoutCache>>(&slot);
  }
  LayoutCache& c = **cache;
  // An entry is checked only against its own object's rectangle, so a change to an ancestor must
  // raise the layout version to reach the descendants.
  if (c.layoutVersion != scene->LayoutVersion() || c.screenVersion != Screen::Version()) {
    c.entries.clear();
    c.layoutVersion = scene->LayoutVersion();
    c.screenVersion = Screen::Version();
  }
  return &c;
}

struct Computed {
  Rect local;
  float scale;
};

Rect ScreenInUnits(float scale) {
  // 1080 pixels at scale 3 are 360 units; the scale must not be 0.
  return {0, 0, static_cast<float>(Screen::Width()) / scale,
          static_cast<float>(Screen::Height()) / scale};
}

Computed Compute(const ScreenObject& object, LayoutCache* cache) {
  if (cache) {
    auto it = cache->entries.find(&object);
    if (it != cache->entries.end() && it->second.rt == object.Rect())
      return {it->second.local, it->second.scale};
  }
  Computed out;
  // Tested before the parent, so a nested canvas also fills the screen and passes its own scale
  // down.
  if (auto* canvas = object.GetComponent<Canvas>()) {
    // A canvas fills the screen whatever its own rectangle says.
    out.scale = canvas->ScaleFactor();
    out.local = ScreenInUnits(out.scale);
  } else if (!object.Parent()) {
    out.scale = Canvas::DefaultScale(object.GetScene());
    out.local = ScreenInUnits(out.scale);
  } else {
    Computed parent = Compute(*object.Parent(), cache);
    out.scale = parent.scale;
    out.local = LayoutRect(parent.local, object.Rect());
  }
  // Stored by key after the recursion, which adds the ancestors' entries to the same map.
  if (cache) cache->entries[&object] = {object.Rect(), out.local, out.scale};
  return out;
}

Computed ComputeFor(const ScreenObject& object) {
  return Compute(object, CacheOf(object.GetScene()));
}

}  // namespace

Rect RectTransforms::LocalRect(const ScreenObject& object) {
  return ComputeFor(object).local;
}

Rect RectTransforms::WorldRect(const ScreenObject& object) {
  Computed c = ComputeFor(object);
  return {c.local.x * c.scale, c.local.y * c.scale, c.local.width * c.scale,
          c.local.height * c.scale};
}

std::array<Vector2, 4> RectTransforms::GetWorldCorners(const ScreenObject& object) {
  Rect r = WorldRect(object);
  // Runs from lower left to upper left, upper right and lower right.
  return {Vector2{r.x, r.y}, Vector2{r.x, r.YMax()}, Vector2{r.XMax(), r.YMax()},
          Vector2{r.XMax(), r.y}};
}

Vector2 RectTransforms::Size(const ScreenObject& object) {
  return LocalRect(object).Size();
}

float RectTransforms::ScaleFactor(const ScreenObject& object) {
  return ComputeFor(object).scale;
}

// Solves LayoutRect for sizeDelta: size 352 in a parent 400 wide with anchors 0 and 1 stores -48.
// The other axis keeps its value.
void RectTransforms::SetSizeWithCurrentAnchors(ScreenObject& object, Axis axis, float size) {
  Vector2 parentSize = object.Parent() ? Size(*object.Parent()) : Size(object);
  const RectTransform& rt = object.Rect();
  Vector2 sizeDelta = rt.sizeDelta;
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - parentSize.x * (rt.anchorMax.x - rt.anchorMin.x);
  else
    sizeDelta.y = size - parentSize.y * (rt.anchorMax.y - rt.anchorMin.y);
  object.SetSizeDelta(sizeDelta);
}

Vector2 RectTransforms::ScreenToLocal(const ScreenObject& object, Vector2 screenPoint) {
  Computed c = ComputeFor(object);
  const Vector2& pivot = object.Rect().pivot;
  // Pixels become units before the pivot is subtracted: at scale 2, x 300 is 150, and with the
  // pivot at 140 the result is 10.
  Vector2 units = screenPoint * (1 / c.scale);
  return {units.x - (c.local.x + c.local.width * pivot.x),
          units.y - (c.local.y + c.local.height * pivot.y)};
}

bool RectTransforms::ContainsScreenPoint(const ScreenObject& object, Vector2 screenPoint) {
  return WorldRect(object).Contains(screenPoint);
}

}  // namespace platform
