#pragma once
// The desktop's stand-in for the game's import of an add-on file: the import check
// (AddonFileCheck), then every pack and world unpacked into the game folder, as the game keeps
// them: GAME/behavior_packs/UUID_VERSION/, GAME/resource_packs/UUID_VERSION/,
// GAME/skin_packs/UUID_VERSION/ and GAME/worlds/NAME/. A pack or world that is there already is
// skipped. It is not the game's import, only what we know of it.
//
// Nothing is written outside the game folder: the check refuses entry names that are absolute
// or climb out and entries that are links, everything is unpacked into a working folder inside
// the game folder first and moved into place only when all of it unpacked, and a pack folder
// of the game that is a link is an error. A refused file imports nothing.
#include <string>
#include <vector>

#include "app/editor_tools/addon_file_check.h"
#include "app/editor_tools/import_finding.h"

namespace EditorScripts::AddonPageScripts {

class AddonImporter {
 public:
  struct Result {
    std::vector<ImportFinding> findings;  // warnings, or the refusals that stopped the import
    // One line a pack or world, in the file's order: "imported Cosy Cabin: behaviour pack
    // 1.0.0", or "Cosy Cabin: behaviour pack 1.0.0 already imported, skipped".
    std::vector<std::string> lines;
    bool Refused() const;
  };

  // The working folder's name starts with this, inside the game folder.
  static constexpr const char* kWorkingFolderPrefix = ".tessary-import-";

  // Imports `file` into `gameDir`, which must exist. File-system failures throw the platform's
  // file errors (what was moved into place before stays; the working folder goes).
  static Result Import(const std::string& file, const std::string& gameDir);
  // The same within other limits than the defaults.
  static Result Import(const std::string& file, const std::string& gameDir,
                       const AddonFileCheck::Limits& limits);
};

}  // namespace EditorScripts::AddonPageScripts
