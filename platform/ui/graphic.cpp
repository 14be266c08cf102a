#include "platform/ui/graphic.h"

namespace platform {

namespace {
uint64_t g_changeVersion = 1;
}

void Graphic::Describe(Describer& d) {
  d.Field("color", _color);
  d.Field("raycastTarget", _raycastTarget);
}

void Graphic::SetColor(const Color& value) {
  if (_color == value) return;
  _color = value;
  SetDirty();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  return Object() && RectTransforms::ContainsScreenPoint(*Object(), screenPoint);
}

void Graphic::SetDirty() {
  MarkChanged();
}

void Graphic::MarkChanged() {
  ++g_changeVersion;
}

uint64_t Graphic::ChangeVersion() {
  return g_changeVersion;
}

}  // namespace platform
