// The window's frame on SDL's display-less dummy driver: its size for the scene's shape and the
// mapping of window points into it, as the mouse reaches the app.
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::Vector2;
using platform::Window;

TEST(WindowTest, AWiderWindowMapsItsPointsIntoTheCentredFrame) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Window::Options options;
  options.width = 1200;
  options.height = 800;
  Window window(options);
  int resized = 0;
  window.onResize = [&](int w, int h) { resized = w * 10000 + h; };
  window.SetFrameShape({1080, 1920});
  EXPECT_EQ(resized, 450 * 10000 + 800) << "the app's screen is the frame";
  EXPECT_EQ(window.Frame(), (platform::FrameRect{375, 0, 450, 800}));

  struct Case {
    int x, y;
    Vector2 screen;
    bool onFrame;
  };
  const Case cases[] = {
      {600, 400, {225, 400}, true},    // the window's centre is the frame's
      {375, 799, {0, 1}, true},        // its bottom-left pixel
      {824, 0, {449, 800}, true},      // its top-right pixel
      {100, 400, {-275, 400}, false},  // the left bar
      {1100, 400, {725, 400}, false},  // the right bar
  };
  for (const auto& c : cases) {
    Vector2 s = window.ScreenPoint(c.x, c.y);
    EXPECT_FLOAT_EQ(s.x, c.screen.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(s.y, c.screen.y) << c.x << "," << c.y;
    EXPECT_EQ(window.OnFrame(c.x, c.y), c.onFrame) << c.x << "," << c.y;
  }
}

}  // namespace
