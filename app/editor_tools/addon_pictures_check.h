#pragma once
// `check`'s rules for an add-on folder's drawings: at least three pictures at 1080 × 608 in
// pictures/, icon.png at 256 × 256, a pack_icon.png in every pack folder, each a picture the app
// reads, and none of them still the placeholder drawing that `new` made.
#include <vector>

#include "app/editor_tools/addon_folder.h"
#include "app/editor_tools/content_finding.h"

namespace EditorScripts::AddonPageScripts {

class AddonPicturesCheck {
 public:
  static void Check(const AddonFolder& addon, std::vector<ContentFinding>& findings);
  // The pack icon of one pack folder: present, readable, no placeholder.
  static void PackIcon(const std::string& packFolder, std::vector<ContentFinding>& findings);
};

}  // namespace EditorScripts::AddonPageScripts
