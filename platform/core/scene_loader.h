#pragma once
// Reads a scene file into a Scene. Everything is validated before any component wakes: a bad
// file throws a SceneError naming the file, the JSON pointer and what was expected. A scene's
// "assetFiles" name files of further asset tables beside it, merged into its own.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/describer.h"
#include "platform/core/scene.h"

namespace platform {

class SceneLoader {
 public:
  // Reads one table of "assets" (for example "sprites" or "curves") into the scene.
  using AssetSection = std::function<void(const Json& section, ReadContext& ctx, Scene& scene)>;
  static void RegisterAssetSection(const std::string& kind, AssetSection reader);
  // One file's part of a merged asset table: the table and where it is (its file, its pointer).
  struct AssetTablePart {
    const Json* table;
    const ReadContext* at;
  };
  // Reads a table whose assets name each other across files (the parameter records) from all
  // its parts at once; an asset name is in one part only.
  using MergedAssetSection =
      std::function<void(const std::vector<AssetTablePart>& parts, Scene& scene)>;
  static void RegisterMergedAssetSection(const std::string& kind, MergedAssetSection reader);

  // Folder that asset files in the running run's scenes are relative to (the packaged assets;
  // SceneSettings::assetRoot of its context). Throws std::logic_error when no runtime runs.
  static void SetAssetRoot(const std::string& folder);

  // Largest scene file read; a larger one is a SceneError naming the limit.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
  // Deepest nesting of arrays and objects in a scene file. It leaves room for Scene::kMaxDepth
  // levels of objects (two JSON levels each) with their components' fields; JSON values are
  // copied, compared and written recursively, so deeper input is refused before it is parsed.
  static constexpr size_t kMaxJsonNesting = 1024;

  // Loads and wakes the scene with its run's SceneSettings (the running run's for a scene of no
  // run, else the defaults). `label` names the source in errors (usually the file path).
  // Objects deeper than Scene::kMaxDepth are a SceneError at the first such object.
  static void LoadFile(const std::string& path, Scene& scene);
  static void LoadJson(const Json& document, const std::string& label, Scene& scene);

  // Validates a scene file as LoadFile does (types, fields, values, references) on a scene of its
  // own that never wakes: components are constructed to read their declarations, but no hook
  // runs. Throws the SceneError LoadFile would with `settings`.
  static void CheckFile(const std::string& path, const SceneSettings& settings);
  // The same, then `inspect` looks at the checked scene (its assets) before it goes.
  static void CheckFile(const std::string& path, const SceneSettings& settings,
                        const std::function<void(const Scene& scene)>& inspect);

  // The file's JSON within the size and nesting limits, nothing more checked; throws SceneError,
  // `what` naming the file ("scene file", "asset file"). Safe on any thread (it touches no
  // scene).
  static Json ParseFile(const std::string& path, const std::string& what);

 private:
  static void Read(const Json& document, const std::string& label, Scene& scene,
                   const SceneSettings& settings, bool wake);
  // The scene's "assets" and the files its "assetFiles" names, table by table.
  static void ReadAssets(const Json& document, ReadContext& ctx, Scene& scene);
};

}  // namespace platform
