#include "app/services/save_zone_fitter.h"

#include "platform/core/screen_object.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

void SaveZoneFitter::Awake() {
  platform::Rect safe = platform::Screen::SafeArea();
  float screenWidth = static_cast<float>(platform::Screen::Width());
  float screenHeight = static_cast<float>(platform::Screen::Height());
  if (screenWidth <= 0 || screenHeight <= 0) return;
  platform::ScreenObject& panel = *Object();
  // The offsets stay as the scene set them; zero offsets fill the anchored area exactly.
  panel.SetAnchorMin({safe.x / screenWidth, (safe.y + kBannerReservePixels) / screenHeight});
  panel.SetAnchorMax({(safe.x + safe.width) / screenWidth, (safe.y + safe.height) / screenHeight});
}
