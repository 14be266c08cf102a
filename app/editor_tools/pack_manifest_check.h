#pragma once
// The import check's rules for one pack's manifest.json: what we know the game refuses (text
// that is not a JSON object; no header, no header uuid or version; no modules; a uuid that is
// not a UUID) and what it only complains about (a module type it does not know). The rules are
// listed in docs/content-tools.md; passing them does not prove that the game takes the pack.
// No state; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_tools/import_finding.h"
#include "app/editor_tools/pack_manifest.h"

namespace EditorScripts::AddonPageScripts {

class PackManifestCheck {
 public:
  struct Result {
    // Set when no rule refused the manifest.
    std::optional<PackManifest> manifest;
    std::vector<ImportFinding> findings;
  };

  // Checks the text of a manifest.json; `where` names it in the findings.
  static Result Check(std::string_view text, const std::string& where);

  // 8-4-4-4-12 hexadecimal digits, either case.
  static bool IsUuid(std::string_view text);
};

}  // namespace EditorScripts::AddonPageScripts
