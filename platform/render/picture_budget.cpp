/*
 * Adds up what a scene's pictures cost from the sizes in their headers and fails the read context
 * when the sum is over budget. The check prices each readable picture, stops early if the total
 * fits, and only otherwise sorts the prices to build the message. The byte formatter words every
 * amount in it.
 */
#include "platform/render/picture_budget.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/pictures/image_file.h"

namespace platform {

namespace {

constexpr size_t kLargestNamed = 3;

struct Priced {
  // Points into the vector passed to Check, so it must not outlive that call.
  const PictureBudget::Picture* picture;
  PictureHeader::Size size;
  uint64_t bytes;
};

}  // namespace

void PictureBudget::Check(const std::vector<Picture>& pictures, ReadContext& ctx) {
  std::vector<Priced> costs;
  uint64_t total = 0;
  for (const Picture& picture : pictures) {
    try {
      PictureHeader::Size size = ImageFile::ReadSize(picture.path);
      costs.push_back({&picture, size, Cost(size.width, size.height)});
      total += costs.back().bytes;
    } catch (const IOError&) {
    }
  }
  const uint64_t budget = ctx.Settings().pictureBudget;
  // A total equal to the budget passes. Past this line costs is not empty, since with nothing
  // priced the total is 0.
  if (total <= budget) return;
  // The largest first; of equal ones, the first in the scene.
  std::stable_sort(costs.begin(), costs.end(),
                   [](const Priced& a, const Priced& b) { return a.bytes > b.bytes; });
  std::string largest;
  for (size_t i = 0; i < std::min(kLargestNamed, costs.size()); ++i) {
    const Priced& c = costs[i];
    // A 4096 x 4096 picture costs 134217728 bytes and ends in "4096 x 4096 (128 MiB)".
    largest += (i == 0 ? "" : ", ") + c.picture->file + " " + std::to_string(c.size.width) + " x " +
               std::to_string(c.size.height) + " (" + Bytes(c.bytes) + ")";
  }
  const bool one = costs.size() == 1;
  ctx.Fail("pictures within the picture budget of " + Bytes(budget) + ": the scene's " +
           std::to_string(costs.size()) + (one ? " picture costs " : " pictures cost ") +
           Bytes(total) +
           " in memory (their pixels and the renderer's copy); the largest: " + largest);
}

std::string PictureBudget::Bytes(uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  double value = static_cast<double>(bytes);
  size_t unit = 0;
  // 1610612736 bytes become 1572864 KiB, 1536 MiB, then 1.5 GiB. The unit stops at TiB, so larger
  // values stay in TiB.
  for (value /= 1024; value >= 1024 && unit + 1 < std::size(kUnits); value /= 1024) ++unit;
  char text[32];
  // One decimal, dropped when it is 0: "256 MiB", "1.5 GiB".
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string number = text;
  if (number.size() > 2 && number.ends_with(".0")) number.resize(number.size() - 2);
  return number + " " + kUnits[unit];
}

}  // namespace platform
