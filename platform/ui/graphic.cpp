/*
 * Multiplies a graphic's own colour by the tint of a weakly held source when the drawn colour is
 * asked for, and counts a new colour or source in the running context's drawnVersion.
 */
#include "platform/ui/graphic.h"

#include "platform/core/run_context.h"

namespace platform {

void Graphic::Describe(Describer& d) {
  d.Field("color", _color);
  d.Field("raycastTarget", _raycastTarget);
}

void Graphic::SetColor(const Color& value) {
  // An equal colour leaves the drawn version alone, so setting it again every frame causes no
  // redraw.
  if (_color == value) return;
  _color = value;
  SetDirty();
}

Color Graphic::DrawnColor() const {
  auto source = _tintSource.lock();
  if (!source) return _color;
  Color t = source->Tint();
  // Alpha multiplies too: 0.5 under a tint of 0.5 draws at 0.25.
  return {_color.r * t.r, _color.g * t.g, _color.b * t.b, _color.a * t.a};
}

void Graphic::SetTintSource(std::weak_ptr<const TintSource> source) {
  _tintSource = std::move(source);
  SetDirty();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  return Object() && RectTransforms::ContainsScreenPoint(*Object(), screenPoint);
}

void Graphic::SetDirty() {
  MarkChanged();
}

void Graphic::MarkChanged() {
  if (RunContext* context = RunContext::Running()) ++context->drawnVersion;
}

uint64_t Graphic::ChangeVersion() {
  RunContext* context = RunContext::Running();
  return context ? context->drawnVersion : 0;
}

}  // namespace platform
