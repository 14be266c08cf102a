#pragma once
// Something drawn on the screen: a colour and whether it catches pointer input. Image and Text
// derive from it; the event system raycasts against graphics (and enabled box colliders).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/color.h"
#include "platform/ui/rect_layout.h"

namespace platform {

class Graphic : public Component {
 public:
  void Describe(Describer& d) override;

  const Color& GetColor() const { return _color; }
  void SetColor(const Color& value);
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  // Whether a screen point (pixels) hits this graphic; the rectangle by default.
  virtual bool Raycast(Vector2 screenPoint) const;
  // Marks the screen as needing a new frame (a drawn property changed through a setter).
  void SetDirty();
  // Any drawn state changed (groups, controls, materials and effects call this too).
  static void MarkChanged();
  // Bumped by every MarkChanged; the renderer skips a frame whose version it has drawn.
  static uint64_t ChangeVersion();

 private:
  Color _color;
  bool _raycastTarget = true;
};

}  // namespace platform
