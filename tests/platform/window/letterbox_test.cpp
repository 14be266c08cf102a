// The window's frame for the scene's shape, and window points mapped into it.
#include "platform/window/letterbox.h"

#include <gtest/gtest.h>

namespace {

using platform::FrameRect;
using platform::Letterbox;
using platform::Vector2;

TEST(LetterboxTest, AWiderWindowCentresTheFrameAndANarrowerOneIsAllFrame) {
  struct Case {
    int width, height;
    Vector2 shape;
    FrameRect frame;
  };
  const Case cases[] = {
      {450, 800, {1080, 1920}, {0, 0, 450, 800}},     // the phone's own shape
      {1280, 800, {1080, 1920}, {415, 0, 450, 800}},  // landscape: bars on the sides
      {1281, 800, {1080, 1920}, {415, 0, 450, 800}},  // an odd bar pixel goes right
      {450, 1000, {1080, 1920}, {0, 0, 450, 1000}},   // taller than a phone: no bars
      {400, 100, {200, 100}, {100, 0, 200, 100}},     // a landscape scene keeps its shape too
      {640, 480, {0, 0}, {0, 0, 640, 480}},           // no shape: the whole window
      {1000, 1, {1080, 1920}, {499, 0, 1, 1}},        // never an empty frame
  };
  for (const auto& c : cases)
    EXPECT_EQ(Letterbox::Fit(c.width, c.height, c.shape), c.frame)
        << c.width << "x" << c.height << " for " << c.shape.x << "x" << c.shape.y;
}

TEST(LetterboxTest, WindowPointsBecomeFramePixelsFromTheBottomLeft) {
  FrameRect frame = Letterbox::Fit(1280, 800, {1080, 1920});
  struct Case {
    Vector2 window;
    Vector2 screen;
    bool inside;
  };
  const Case cases[] = {
      {{415, 800}, {0, 0}, false},     // below the last row
      {{415, 799}, {0, 1}, true},      // bottom-left pixel row of the frame
      {{640, 400}, {225, 400}, true},  // the window's centre is the frame's
      {{864, 0}, {449, 800}, true},    // top-right corner
      {{865, 10}, {450, 790}, false},  // the right bar
      {{10, 10}, {-405, 790}, false},  // the left bar
  };
  for (const auto& c : cases) {
    Vector2 s = Letterbox::ToScreen(frame, c.window);
    EXPECT_FLOAT_EQ(s.x, c.screen.x) << c.window.x << "," << c.window.y;
    EXPECT_FLOAT_EQ(s.y, c.screen.y) << c.window.x << "," << c.window.y;
    EXPECT_EQ(Letterbox::Contains(frame, c.window), c.inside) << c.window.x << "," << c.window.y;
  }
}

}  // namespace
