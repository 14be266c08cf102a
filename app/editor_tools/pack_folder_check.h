#pragma once
// The import check (AddonFileCheck, the same code `tessary-tools import` and the app's scene
// check use) run on a pack folder as the build packs it: the folder is zipped into a scratch
// .mcpack first, and each finding names the source file again ("FOLDER/manifest.json" rather
// than a place inside the archive).
#include <optional>
#include <string>
#include <vector>

#include "app/editor_tools/content_finding.h"
#include "app/editor_tools/import_finding.h"
#include "app/editor_tools/pack_manifest.h"

namespace EditorScripts::AddonPageScripts {

class PackFolderCheck {
 public:
  struct Result {
    std::vector<ContentFinding> findings;
    // Set when the import check took the pack.
    std::optional<PackManifest> manifest;
  };

  // Checks `folder` (a pack folder, its manifest.json at the root), zipping it under `scratch`.
  // File-system failures throw the platform's file errors.
  static Result Check(const std::string& folder, const std::string& scratch);

  // A finding of the import check, named by the file or the place inside it as the user gave
  // `file` (the archive's own name in the finding is replaced by that path).
  static ContentFinding FromImport(const ImportFinding& finding, const std::string& label,
                                   const std::string& file);
};

}  // namespace EditorScripts::AddonPageScripts
