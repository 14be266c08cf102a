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

  // Validates a scene file as LoadFile does (types, fields, values, references) on a scene of its
  // own that never wakes: components are constructed to read their declarations, but no hook
  // runs. Throws the SceneError LoadFile would.
  static void CheckFile(const std::string& path);

 private:
  static void Read(const Json& document, const std::string& label, Scene& scene, bool wake);
  static Json ParseFile(const std::string& path);
};

}  // namespace platform
