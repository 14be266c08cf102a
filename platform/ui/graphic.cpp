#include "platform/ui/graphic.h"

namespace platform {

namespace {
uint64_t g_changeVersion = 1;
}

void Graphic::Describe(Describer& d) {
  d.Field("color", color);
  d.Field("raycastTarget", raycastTarget);
}

void Graphic::SetColor(const Color& value) {
  if (color == value) return;
  color = value;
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
