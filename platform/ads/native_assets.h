#pragma once
// The parts of one native ad that the app lays into its own views. Any text may be empty and any
// picture missing (null, or no image at all).
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/texture.h"

namespace platform::ads {

struct NativeAssets {
  std::string headline;
  std::string body;
  std::string advertiser;
  std::string callToAction;
  std::shared_ptr<Texture> icon;
  std::vector<std::shared_ptr<Texture>> images;
  std::shared_ptr<Texture> adChoicesLogo;
};

}  // namespace platform::ads
