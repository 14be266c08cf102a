#pragma once
// What a rectangle of the scene depends on, as two counters: the scene's layout version (every
// change of a rectangle, the tree or an object's activity bumps it) and the screen's (size,
// safe area, density). Equal stamps mean no rectangle can have moved in between, so per-frame
// work that only follows rectangles can be skipped. A zero stamp never equals a live one.
#include <cstdint>

#include "platform/core/scene.h"
#include "platform/core/screen_object.h"
#include "platform/ui/screen.h"

namespace platform {

struct LayoutStamp {
  uint64_t layout = 0;
  uint64_t screen = 0;

  static LayoutStamp Of(const ScreenObject* object) {
    const Scene* scene = object ? object->GetScene() : nullptr;
    if (!scene) return {};
    return {scene->LayoutVersion(), Screen::Version()};
  }
  bool IsSet() const { return layout != 0; }
  bool operator==(const LayoutStamp&) const = default;
};

}  // namespace platform
