#pragma once
// `tessary-tools check`: what a publisher runs before shipping. On an add-on file or a pack
// folder, the import check (AddonFileCheck). On a content folder (DIR/addons/*) or one add-on
// folder, every pack through the import check, and what spans the add-ons: uuids unique across
// all of them, every dependency by uuid met by a pack of the same add-on (the game's own modules,
// named by module_name, pass), the texts (AddonTextsCheck), the drawings (AddonPicturesCheck),
// and in a content folder's catalogue (DIR/scenes/catalogue.json, when there is one) every
// record's ModName an extension the game imports. A tool for preparing content.
#include <cstddef>
#include <string>
#include <vector>

#include "app/editor_tools/addon_folder.h"
#include "app/editor_tools/content_finding.h"

namespace EditorScripts::AddonPageScripts {

class ContentCheck {
 public:
  enum class Target { AddonFile, PackFolder, AddonFolder, ContentFolder };

  struct Report {
    Target target = Target::ContentFolder;
    std::vector<ContentFinding> findings;  // in the order of the folders and files
    size_t addons = 0;
    size_t packs = 0;
    // True when a finding is more than a warning.
    bool Failed() const;
  };

  // The catalogue file of a content folder, relative to it.
  static constexpr const char* kCatalogue = "scenes/catalogue.json";

  // Checks `path`, told by what it is: a file (an add-on file), a folder with a manifest.json (a
  // pack folder), with an addons/ folder (a content folder), else an add-on folder when it holds
  // a pack folder or a description.txt. A path that is none of these is an ArgumentError;
  // file-system failures throw the platform's file errors.
  static Report Check(const std::string& path);
};

}  // namespace EditorScripts::AddonPageScripts
