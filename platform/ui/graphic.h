#pragma once
// Something drawn on the screen: a colour and whether it catches pointer input. Image and Text
// derive from it; the event system raycasts against graphics (and enabled box colliders).
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/ui/color.h"
#include "platform/ui/rect_layout.h"

namespace platform {

// A control that tints the graphic it targets (a button's pressed and disabled colours).
class TintSource {
 public:
  virtual ~TintSource() = default;
  virtual Color Tint() const = 0;
};

class Graphic : public Component {
 public:
  void Describe(Describer& d) override;

  const Color& GetColor() const { return _color; }
  void SetColor(const Color& value);
  // What is drawn: the colour times the tint of the control that targets this graphic, if any.
  Color DrawnColor() const;
  // The control whose tint applies; it stops applying when the source is gone.
  void SetTintSource(std::weak_ptr<const TintSource> source);
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  // Whether a screen point (pixels) hits this graphic; the rectangle by default.
  virtual bool Raycast(Vector2 screenPoint) const;
  // Marks the screen as needing a new frame (a drawn property changed through a setter).
  void SetDirty();
  // Any drawn state of the running run changed (groups, controls, materials and effects call
  // this too); nothing when no runtime runs.
  static void MarkChanged();
  // The running run's drawn version (RunContext::drawnVersion), bumped by every MarkChanged; the
  // renderer skips a frame whose version it has drawn. 0 when no runtime runs.
  static uint64_t ChangeVersion();

 private:
  Color _color;
  std::weak_ptr<const TintSource> _tintSource;
  bool _raycastTarget = true;
};

}  // namespace platform
