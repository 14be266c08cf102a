#pragma once
// The files a scene is read from, found as the loader finds them: the scene file, each file its
// "assetFiles" names (relative to the scene's folder) and every picture that a "sprites" table of
// the scene or of those files names (a plain relative name inside the assets folder). For watching
// them while the scene runs, so it reads what it can: a file that is missing or not JSON is listed,
// and what it would have named is not. Main thread or any other; nothing is loaded.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SceneSources {
 public:
  // The scene first, then its asset files in their order, then the pictures in the order they
  // first appear; each path once.
  static std::vector<std::string> List(const std::string& scenePath, const std::string& assetRoot);
  // The pictures alone, of a scene already parsed from `scenePath` (the start's read-ahead).
  static std::vector<std::string> Pictures(const nlohmann::json& scene,
                                           const std::string& scenePath,
                                           const std::string& assetRoot);
};

}  // namespace platform
