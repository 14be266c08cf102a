#include "platform/ui/screen.h"

#include <optional>

namespace platform {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
std::optional<Rect> g_safeArea;
uint64_t g_version = 1;
}  // namespace

int Screen::Width() {
  return g_width;
}
int Screen::Height() {
  return g_height;
}

Rect Screen::SafeArea() {
  if (g_safeArea) return *g_safeArea;
  return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

void Screen::SetSize(int width, int height) {
  if (width == g_width && height == g_height) return;
  g_width = width;
  g_height = height;
  ++g_version;
}

void Screen::SetSafeArea(const Rect& area) {
  if (g_safeArea && *g_safeArea == area) return;
  g_safeArea = area;
  ++g_version;
}

void Screen::ClearSafeArea() {
  if (!g_safeArea) return;
  g_safeArea.reset();
  ++g_version;
}

void Screen::Reset() {
  SetSize(kDefaultWidth, kDefaultHeight);
  ClearSafeArea();
}

uint64_t Screen::Version() {
  return g_version;
}

}  // namespace platform
