#pragma once
// The root of a UI: its object fills the screen, and it scales UI units to pixels so that the
// scene's reference resolution (the "canvas.referenceResolution" setting, default 1080 x 1920)
// fits the screen. matchWidthOrHeight blends between fitting the width (0) and the height (1)
// in log space, so 0.5 keeps the area ratio. In DensityIndependent mode a UI unit is one
// density-independent unit of the screen instead (Screen::Density), as the system's own
// surfaces (ads, message boxes) are sized on a phone.
#include <array>

#include "platform/core/component.h"
#include "platform/core/vector2.h"

namespace platform {

enum class CanvasScaleMode { ScaleWithScreenSize, DensityIndependent };
struct CanvasScaleModeName {
  CanvasScaleMode value;
  const char* name;
};
const std::array<CanvasScaleModeName, 2>& EnumNames(CanvasScaleMode);

class Canvas : public Component {
 public:
  void Describe(Describer& d) override;

  float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  // Changes the scale, so the layout is marked stale.
  void SetMatchWidthOrHeight(float value);
  CanvasScaleMode ScaleMode() const { return _scaleMode; }
  void SetScaleMode(CanvasScaleMode value);
  // Pixels per UI unit for the current screen.
  float ScaleFactor() const;
  Vector2 ReferenceResolution() const;

  // The scale for a scene without a Canvas above an object: its reference resolution, match 0.
  static float DefaultScale(const Scene* scene);
  static Vector2 ReferenceResolutionOf(const Scene* scene);
  static float ScaleFor(Vector2 screen, Vector2 reference, float match);

  static constexpr Vector2 kDefaultReferenceResolution{1080, 1920};

 private:
  float _matchWidthOrHeight = 0;
  CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
};

}  // namespace platform
