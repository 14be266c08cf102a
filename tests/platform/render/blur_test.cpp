// The box blur and the shrink that wide blurs run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "platform/render/blur.h"

namespace {

using platform::Blur;

Blur::Image Uniform(int w, int h, uint8_t v) {
  Blur::Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, v)};
  return image;
}

// Left half black, right half white.
Blur::Image Edge(int w, int h) {
  Blur::Image image = Uniform(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x)
      for (int c = 0; c < 4; ++c) image.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = 255;
  return image;
}

int Red(const Blur::Image& image, int x, int y) {
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

TEST(BlurTest, UniformAreasStayUniformAndRadiusZeroChangesNothing) {
  for (int radius : {1, 3, 20}) {
    Blur::Image image = Uniform(17, 9, 93);
    Blur::BoxBlur(image, radius);
    for (uint8_t v : image.rgba) ASSERT_EQ(v, 93) << "radius " << radius;
  }
  Blur::Image edge = Edge(20, 4);
  Blur::Image copy = edge;
  Blur::BoxBlur(copy, 0);
  EXPECT_EQ(copy.rgba, edge.rgba);
}

TEST(BlurTest, ASharpEdgeBecomesASymmetricRamp) {
  const int w = 64, radius = 4;
  Blur::Image image = Edge(w, 3);
  Blur::BoxBlur(image, radius);
  // Far from the edge nothing changes; across it values rise steadily.
  EXPECT_EQ(Red(image, 0, 1), 0);
  EXPECT_EQ(Red(image, w - 1, 1), 255);
  for (int x = 1; x < w; ++x) EXPECT_GE(Red(image, x, 1), Red(image, x - 1, 1));
  int below = Red(image, w / 2 - 2, 1), above = Red(image, w / 2 + 1, 1);
  EXPECT_GT(below, 0);
  EXPECT_LT(above, 255);
  EXPECT_NEAR(below + above, 255, 2) << "mirror values about the edge";
  // Every row is blurred alike (the vertical pass keeps a horizontal ramp).
  for (int x = 0; x < w; ++x) EXPECT_EQ(Red(image, x, 0), Red(image, x, 2));
}

TEST(BlurTest, ShrinkAveragesBlocksIncludingPartialOnes) {
  Blur::Image image = Edge(10, 5);
  Blur::Image small;
  Blur::Shrink(image, 4, small);
  EXPECT_EQ(small.width, 3);
  EXPECT_EQ(small.height, 2);
  EXPECT_EQ(Red(small, 0, 0), 0);
  EXPECT_EQ(Red(small, 1, 0), 191) << "columns 4..7: one black, three white";
  EXPECT_EQ(Red(small, 2, 1), 255) << "the partial block of columns 8..9";
  Blur::Image same;
  Blur::Shrink(image, 1, same);
  EXPECT_EQ(same.rgba, image.rgba);
  Blur::Shrink(Edge(3, 3), 4, small);
  EXPECT_EQ(small.width, 1) << "storage reused, size follows the input";
  EXPECT_EQ(small.rgba.size(), 4u);
  EXPECT_EQ(Red(small, 0, 0), 170) << "two white columns in three";
  EXPECT_EQ(Blur::FactorFor(0), 1) << "no blur, no shrink";
  EXPECT_EQ(Blur::FactorFor(1), 4) << "even a small blur shrinks the copy";
  EXPECT_EQ(Blur::FactorFor(10), 5);
  EXPECT_EQ(Blur::FactorFor(1000), 8);
}

TEST(BlurTest, StretchKeepsUniformAreasAndRampsBetweenSamples) {
  Blur::Image out;
  Blur::Stretch(Uniform(3, 2, 77), 13, 7, out);
  ASSERT_EQ(out.width, 13);
  ASSERT_EQ(out.height, 7);
  for (uint8_t v : out.rgba) ASSERT_EQ(v, 77);
  // Two pixels, black and white, four times as wide: the outer quarter of each side keeps its
  // value (edges clamped), the middle rises steadily and symmetrically.
  Blur::Image pair = Edge(2, 1);
  Blur::Stretch(pair, 8, 1, out);
  EXPECT_EQ(Red(out, 0, 0), 0);
  EXPECT_EQ(Red(out, 1, 0), 0);
  EXPECT_EQ(Red(out, 6, 0), 255);
  EXPECT_EQ(Red(out, 7, 0), 255);
  for (int x = 1; x < 8; ++x) EXPECT_GE(Red(out, x, 0), Red(out, x - 1, 0));
  EXPECT_NEAR(Red(out, 3, 0) + Red(out, 4, 0), 255, 1);
  EXPECT_GT(Red(out, 3, 0), 0);
  EXPECT_LT(Red(out, 4, 0), 255);
}

// The renderer shrinks a pane's area straight out of the frame's surface, whose rows are wider
// than the area: the same small copy as from the area's pixels alone.
TEST(BlurTest, ShrinkingAnAreaOfWiderRowsMatchesShrinkingItsPixels) {
  constexpr int kWidth = 37, kHeight = 23, kPadding = 11;
  Blur::Image area{kWidth, kHeight,
                   std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4)};
  std::iota(area.rgba.begin(), area.rgba.end(), uint8_t{0});
  const int pitch = (kWidth + kPadding) * 4;
  // The area sits kPadding pixels into rows of a wider surface filled with 0xEE around it.
  std::vector<uint8_t> surface(static_cast<size_t>(pitch) * kHeight, 0xEE);
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(area.rgba.begin() + static_cast<ptrdiff_t>(y) * kWidth * 4, kWidth * 4,
                surface.begin() + static_cast<ptrdiff_t>(y) * pitch + kPadding * 4);
  for (int factor : {1, 4, 5, 8}) {
    SCOPED_TRACE(factor);
    Blur::Image expected, got;
    Blur::Shrink(area, factor, expected);
    Blur::Shrink(surface.data() + kPadding * 4, pitch, kWidth, kHeight, factor, got);
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_EQ(got.rgba, expected.rgba);
  }
}

}  // namespace
