#pragma once
// Packs the add-on files of a folder (".mcpack", ".mcaddon", ".mcworld") into one new
// ".mcaddon" archive, the file the addon loader delivers. A tool for preparing content; the
// running app never calls it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace EditorScripts::AddonPageScripts {

class McaddonCreator {
 public:
  enum class Stage { Copying, Writing };
  // Files done of all files in the stage, for a progress display.
  using Progress = std::function<void(Stage stage, size_t done, size_t total)>;

  // The full path of the new archive, beside the add-on files; none (with an error log line)
  // when the folder holds no add-on file. Renames "x.mcpack.zip" style files in place first.
  static std::optional<std::string> PileUpAddonsInOneAddon(const std::string& path,
                                                           const Progress& progress = {});

 private:
  static std::vector<std::string> GetAddonsPathes(const std::string& path);
  static bool IsExtensionIsMineAddon(const std::string& extension);
};

}  // namespace EditorScripts::AddonPageScripts
