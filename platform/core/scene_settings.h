#pragma once
// What one run's scenes load with (its context holds them; the host sets them): the folder that a
// scene's asset files are relative to, and the memory its pictures may take in all.
#include <cstdint>
#include <string>

namespace platform {

struct SceneSettings {
  static constexpr uint64_t kDefaultPictureBudget = uint64_t{256} << 20;

  // The packaged assets: a scene's "images/logo.png" is read from here.
  std::string assetRoot;
  // Bytes that all of a scene's pictures may cost in memory, every copy counted (the scene's
  // "sprites" table, docs/rendering.md); a scene over it is refused at load.
  uint64_t pictureBudget = kDefaultPictureBudget;
};

}  // namespace platform
