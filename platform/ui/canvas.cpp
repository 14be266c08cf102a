/*
 * Computes how many pixels one UI unit takes, either from the screen's density or by comparing its
 * size with the scene's reference resolution. ScaleFactor picks the mode and passes this canvas's
 * match value to ScaleFor; DefaultScale does the same sum with match 0 and no canvas. Setters that
 * alter the result mark the layout dirty.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/screen.h"

namespace platform {

const std::array<CanvasScaleModeName, 2>& EnumNames(CanvasScaleMode) {
  static const std::array<CanvasScaleModeName, 2> names{{
      {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
      {CanvasScaleMode::DensityIndependent, "DensityIndependent"},
  }};
  return names;
}

void Canvas::Describe(Describer& d) {
  d.Field("matchWidthOrHeight", _matchWidthOrHeight);
  d.Field("scaleMode", _scaleMode);
}

void Canvas::SetScaleMode(CanvasScaleMode value) {
  if (_scaleMode == value) return;
  _scaleMode = value;
  if (Object()) Object()->MarkLayoutDirty();
}

Vector2 Canvas::ReferenceResolutionOf(const Scene* scene) {
  if (scene) {
    auto& settings = const_cast<Scene*>(scene)->Settings();
    // A missing setting, a value of another type or a size that is not positive in both axes falls
    // through to the default.
    auto it = settings.find("referenceResolution");
    if (it != settings.end())
      if (auto* v = std::any_cast<Vector2>(&it->second); v && v->x > 0 && v->y > 0) return *v;
  }
  return kDefaultReferenceResolution;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  // Division and log2 need positive sizes.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // A blend in log space, so that halfway between a 2x wider and a 2x taller screen is 1.
  float byWidth = std::log2(screen.x / reference.x);
  float byHeight = std::log2(screen.y / reference.y);
  float t = std::clamp(match, 0.0f, 1.0f);
  // Screen 2160 x 1920 against 1080 x 1920: byWidth is 1 and byHeight 0, so match 0 gives 2, match
  // 0.5 gives 2^0.5 or about 1.41, and match 1 gives 1.
  return std::exp2(byWidth + (byHeight - byWidth) * t);
}

float Canvas::DefaultScale(const Scene* scene) {
  return ScaleFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                  ReferenceResolutionOf(scene), 0);
}

Vector2 Canvas::ReferenceResolution() const {
  return ReferenceResolutionOf(Object() ? Object()->GetScene() : nullptr);
}

void Canvas::SetMatchWidthOrHeight(float value) {
  if (_matchWidthOrHeight == value) return;
  _matchWidthOrHeight = value;
  if (Object()) Object()->MarkLayoutDirty();
}

float Canvas::ScaleFactor() const {
  if (_scaleMode == CanvasScaleMode::DensityIndependent) return Screen::Density();
  return ScaleFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                  ReferenceResolution(), _matchWidthOrHeight);
}

}  // namespace platform
