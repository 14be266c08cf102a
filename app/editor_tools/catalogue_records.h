#pragma once
// `tessary-tools records`: the catalogue file brought up to date with the add-on folders of a
// content folder. For each folder DIR/addons/NAME it writes the record's paragraphs (from
// description.txt), Images and their sprites (pictures/*.png in name order), SupportedVersions
// (versions.txt), ModSize and ModSha256 (the built NAME.mcaddon), the icon sprite (icon.png),
// and the entry's Title (title.txt) and Icon. A folder without a record gets a packaged one, an
// entry, and a place at the end of the catalogue's Entries. What the publisher owns stays:
// IsLoadFromServer, ServerPathToMod, the order of the entries, any other object or field. An
// entry whose folder is gone is reported and left as it is. The file is written the way
// docs/app.md says (two-space JSON, UTF-8, keys in a stable order), so a run without changes
// leaves it byte for byte as it was. A tool for preparing content.
#include <cstddef>
#include <string>
#include <vector>

namespace EditorScripts::AddonPageScripts {

class CatalogueRecords {
 public:
  struct Options {
    std::string contentDir;
    // Where the built NAME.mcaddon files are: FindArchive.
    std::string archivesDir;
    // Empty: contentDir/scenes/catalogue.json.
    std::string catalogueFile;
    // Only compare: nothing is written.
    bool check = false;
  };

  struct Difference {
    enum class Kind { Changed, Added, Removed };
    Kind kind = Kind::Changed;
    std::string subject;  // "cosyCabin.ModSha256", "record cosyCabin", "sprite cosyCabin4"
    std::string source;   // the file or folder it comes from
    // One line, as a check names it or as an update tells it.
    std::string Text(bool check) const;
  };

  struct Result {
    std::string catalogueFile;
    std::vector<Difference> differences;
    std::vector<std::string> errors;  // what kept the file from being made; nothing is written
    std::vector<std::string> notes;   // entries whose folder is gone
    size_t addons = 0;                // add-on folders seen
    bool written = false;
  };

  static Result Update(const Options& options);

  // The built NAME.mcaddon: DIR/NAME.mcaddon, else where the build puts it, DIR/assets/ for a
  // packaged add-on and DIR/server/addons/ for a served one (the other place after). Empty when
  // none is there.
  static std::string FindArchive(const std::string& archivesDir, const std::string& folderName,
                                 bool served);
};

}  // namespace EditorScripts::AddonPageScripts
