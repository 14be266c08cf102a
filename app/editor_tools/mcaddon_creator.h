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

  // Throws to refuse a collected add-on file before anything is made.
  using Check = std::function<void(const std::string& file)>;

  struct Options {
    std::string target;    // where the archive goes (must not exist); empty: beside the files
    std::string leaveOut;  // a file that is never collected, such as an earlier target
    Check check;
    Progress progress;
  };

  // The full path of the new archive, beside the add-on files; none (with an error log line)
  // when the folder holds no add-on file. Renames "x.mcpack.zip" style files in place first.
  static std::optional<std::string> PileUpAddonsInOneAddon(const std::string& path,
                                                           const Progress& progress = {});
  // The same, with the archive where `options` says and each file checked first.
  static std::optional<std::string> PileUpAddonsInOneAddon(const std::string& path,
                                                           const Options& options);

 private:
  static std::vector<std::string> GetAddonsPathes(const std::string& path);
  static bool IsExtensionIsMineAddon(const std::string& extension);
};

}  // namespace EditorScripts::AddonPageScripts
