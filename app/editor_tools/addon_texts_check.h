#pragma once
// `check`'s rules for an add-on folder's texts: description.txt and title.txt parse (the
// description format, LocalizedTextsFromFile) with a section for each of the app's six
// languages, every description paragraph in all six and each title one line; versions.txt is
// one line; and no placeholder line that `new` wrote is left in them.
#include <vector>

#include "app/editor_tools/addon_folder.h"
#include "app/editor_tools/content_finding.h"

namespace EditorScripts::AddonPageScripts {

class AddonTextsCheck {
 public:
  static void Check(const AddonFolder& addon, std::vector<ContentFinding>& findings);
  // Findings for the placeholder lines of the text in `file`, one for the file.
  static void PlaceholderLines(const std::string& file, const std::string& text,
                               std::vector<ContentFinding>& findings);
};

}  // namespace EditorScripts::AddonPageScripts
