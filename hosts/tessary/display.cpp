#include "hosts/tessary/display.h"

#include <algorithm>
#include <iostream>

#include "platform/core/errors.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace {

// A phone-shaped window that fits a laptop screen.
constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 800;

// The screen, headless or a window's frame, is the phone of --density seen at its size: its
// shorter side is always 1080 / density units, so an ad covers as much of the app as on the
// phone.
void SetScreen(int width, int height, double density) {
  platform::Screen::SetSize(width, height);
  double shortSide = std::min(width, height);
  platform::Screen::SetDensity(
      static_cast<float>(density * shortSide / platform::Screen::kDefaultWidth));
}

}  // namespace

// The running run's screen: the display's size, the density and the safe area.
void ApplyScreen(const Display& d, const HostOptions& options) {
  if (d.window) {
    SetScreen(d.window->Frame().width, d.window->Frame().height, options.density);
  } else {
    SetScreen(d.offscreen->Width(), d.offscreen->Height(), options.density);
  }
  const float* a = options.safeArea;
  if (a[2] > 0) platform::Screen::SetSafeArea({a[0], a[1], a[2], a[3]});
}

namespace {

Display OpenDisplay(const HostOptions& options) {
  Display d;
  if (options.headless) {
    int w = options.screenWidth > 0 ? options.screenWidth : platform::Screen::kDefaultWidth;
    int h = options.screenHeight > 0 ? options.screenHeight : platform::Screen::kDefaultHeight;
    d.offscreen = std::make_unique<platform::OffscreenTarget>(w, h);
    d.renderer = std::make_unique<platform::Renderer>(*d.offscreen);
    d.renderer->SetOnDemand(true);
  } else {
    platform::Window::Options window;
    window.width = options.screenWidth > 0 ? options.screenWidth : kWindowWidth;
    window.height = options.screenHeight > 0 ? options.screenHeight : kWindowHeight;
    d.window = std::make_unique<platform::Window>(window);
    // The usual shape already while the scene loads, so components that read the screen as they
    // wake see the frame; a scene of another shape corrects it before the first frame.
    d.window->SetFrameShape(platform::Canvas::kDefaultReferenceResolution);
    double density = options.density;
    d.window->onResize = [density](int width, int height) { SetScreen(width, height, density); };
    d.windowTarget = std::make_unique<platform::WindowTarget>(
        *d.window, platform::WindowTarget::Options{options.markFirstFrame});
    d.windowInput = std::make_unique<platform::WindowInput>(*d.window);
    d.renderer = std::make_unique<platform::Renderer>(*d.windowTarget);
  }
  ApplyScreen(d, options);
  return d;
}

}  // namespace

std::optional<Display> OpenDisplayOrExplain(const HostOptions& options) {
  try {
    return OpenDisplay(options);
  } catch (const platform::IOError& e) {
    if (options.headless) throw;
    std::cerr << "tessary: " << e.what()
              << "\nThere is no display to open a window on. Run headless (--headless, see "
                 "'tessary --help'), or on a virtual display: xvfb-run -s '-screen 0 1280x1024x24' "
                 "tessary ..."
              << std::endl;
    return std::nullopt;
  }
}

void CloseDisplay(Display& display) {
  display.renderer.reset();
  display.windowInput.reset();
  display.windowTarget.reset();
  display.window.reset();
  display.offscreen.reset();
}
