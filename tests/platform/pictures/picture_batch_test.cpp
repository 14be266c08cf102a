// A batch of pictures decoded on several threads gives each file's own result in the order
// asked: its pixels, or the error naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pictures/image_file.h"
#include "platform/pictures/picture_batch.h"
#include "tests/fixtures/temp_dir.h"

namespace {

TEST(PictureBatchTest, EachFileGetsItsOwnResultInOrder) {
  tessary_test::TempDir dir;
  // More files than threads, of different sizes and contents, every fifth one not a picture and
  // every seventh missing, so results that land in the wrong slot show.
  std::vector<std::string> paths;
  std::vector<platform::Texture> written;
  for (int i = 0; i < 30; ++i) {
    const std::string path = dir.File("p" + std::to_string(i) + ".png");
    paths.push_back(path);
    platform::Texture t;
    if (i % 7 == 3) {
      written.push_back(t);
      continue;
    }
    if (i % 5 == 4) {
      tessary_test::WriteFile(path, "not a picture " + std::to_string(i));
      written.push_back(t);
      continue;
    }
    t.width = 3 + i * 5;
    t.height = 2 + i;
    for (int p = 0; p < t.width * t.height; ++p)
      for (int c = 0; c < 4; ++c) t.rgba.push_back(static_cast<uint8_t>(p * 7 + c * 40 + i));
    platform::ImageFile::SavePng(t, path);
    written.push_back(t);
  }
  const auto results = platform::PictureBatch::LoadAll(paths);
  ASSERT_EQ(results.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_FALSE(results[i].other);
    if (written[i].rgba.empty()) {
      EXPECT_EQ(results[i].texture, nullptr);
      EXPECT_NE(results[i].error.find(paths[i]), std::string::npos) << results[i].error;
      continue;
    }
    ASSERT_NE(results[i].texture, nullptr) << results[i].error;
    EXPECT_EQ(results[i].texture->source, paths[i]);
    EXPECT_EQ(results[i].texture->width, written[i].width);
    EXPECT_EQ(results[i].texture->rgba, written[i].rgba);
  }
  // One file, and none.
  const auto one = platform::PictureBatch::LoadAll({paths[0]});
  ASSERT_EQ(one.size(), 1u);
  ASSERT_NE(one[0].texture, nullptr);
  EXPECT_EQ(one[0].texture->rgba, written[0].rgba);
  EXPECT_TRUE(platform::PictureBatch::LoadAll({}).empty());
}

}  // namespace
