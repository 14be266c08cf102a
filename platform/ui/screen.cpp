/*
 * Forwards static calls to the screen of whichever run is active. Reads go through Running(),
 * which falls back to a default screen, while writes go through RunningMutable() and do nothing
 * when it returns null. The run is looked up anew on each call, so no pointer to it is kept here.
 */
#include "platform/ui/screen.h"

#include "platform/core/run_context.h"

namespace platform {

const ScreenMetrics& Screen::Running() {
  // Const and shared by the reads made without a run; the setters cannot reach it.
  static const ScreenMetrics idle;
  const ScreenMetrics* running = RunningMutable();
  return running ? *running : idle;
}

ScreenMetrics* Screen::RunningMutable() {
  RunContext* context = RunContext::Running();
  return context ? context->screen : nullptr;
}

int Screen::Width() {
  return Running().Width();
}
int Screen::Height() {
  return Running().Height();
}
Rect Screen::SafeArea() {
  return Running().SafeArea();
}
float Screen::Density() {
  return Running().Density();
}
uint64_t Screen::Version() {
  return Running().Version();
}

void Screen::SetSize(int width, int height) {
  if (ScreenMetrics* screen = RunningMutable()) screen->SetSize(width, height);
}

void Screen::SetSafeArea(const Rect& area) {
  if (ScreenMetrics* screen = RunningMutable()) screen->SetSafeArea(area);
}

void Screen::SetDensity(float density) {
  if (ScreenMetrics* screen = RunningMutable()) screen->SetDensity(density);
}

void Screen::ClearSafeArea() {
  if (ScreenMetrics* screen = RunningMutable()) screen->ClearSafeArea();
}

}  // namespace platform
