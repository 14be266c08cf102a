#pragma once
// Reads a scene file into a Scene. Everything is validated before any component wakes: a bad
// file throws a SceneError naming the file, the JSON pointer and what was expected.
#include <functional>
#include <map>
#include <string>

#include "platform/core/describer.h"
#include "platform/core/scene.h"

namespace platform {

class SceneLoader {
 public:
  // Reads one table of "assets" (for example "sprites" or "curves") into the scene.
  using AssetSection = std::function<void(const Json& section, ReadContext& ctx, Scene& scene)>;
  static void RegisterAssetSection(const std::string& kind, AssetSection reader);

  // Folder that asset files in the scene are relative to (the packaged assets).
  static void SetAssetRoot(const std::string& folder);
  static const std::string& AssetRoot();

  // Loads and wakes the scene. `label` names the source in errors (usually the file path).
  static void LoadFile(const std::string& path, Scene& scene);
  static void LoadJson(const Json& document, const std::string& label, Scene& scene);
};

}  // namespace platform
