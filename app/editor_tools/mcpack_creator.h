#pragma once
// Zips one pack folder, the game's manifest.json at its root, into a ".mcpack" archive, the
// form in which packs travel inside an add-on. A tool for preparing content; the running app
// never calls it.
#include <functional>
#include <string>

namespace EditorScripts::AddonPageScripts {

class McpackCreator {
 public:
  static constexpr const char* kManifestName = "manifest.json";

  // Told the path of each symbolic link that is left out of the archive.
  using SkippedLink = std::function<void(const std::string& path)>;

  // Writes every file under `folder` into a new archive at `target`, named by its path below
  // the folder. A folder without a manifest.json file at its root (or whose manifest is not a
  // JSON object) is an ArgumentError naming it, and nothing is written. Links are not followed.
  static void ZipPackFolder(const std::string& folder, const std::string& target,
                            const SkippedLink& skipped = {});
};

}  // namespace EditorScripts::AddonPageScripts
