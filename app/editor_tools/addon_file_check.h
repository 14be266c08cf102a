#pragma once
// The import check of one add-on file (.mcaddon, .mcpack, .mcworld, .mctemplate), without
// importing anything: it opens the archive and every add-on archive inside it, checks every
// entry's name, kind and size, finds the packs (a folder with a manifest.json) and the worlds (a
// folder with a level.dat), and checks each pack's manifest (PackManifestCheck). What it finds
// is a list of findings, each naming its rule, and the packs and worlds to import with the
// entries that belong to each. Passing it does not prove that the game takes the file: it
// refuses what we know the game refuses. The rules are listed in docs/content-tools.md.
//
// Nested archives are read from copies in a scratch folder the caller gives (and removes); the
// limits bound what is read and copied, so a hostile file costs at most that.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editor_tools/import_finding.h"
#include "app/editor_tools/pack_manifest.h"
#include "platform/files/zip_reader.h"

namespace EditorScripts::AddonPageScripts {

class AddonFileCheck {
 public:
  struct Limits {
    uint64_t maxEntryBytes = uint64_t{512} << 20;  // one entry, unpacked
    uint64_t maxTotalBytes = uint64_t{4} << 30;    // every entry of every archive, unpacked
    uint64_t maxManifestBytes = uint64_t{1} << 20;
  };

  // One pack or world of the file, as it will be unpacked.
  struct Item {
    std::string where;  // "cosy.mcaddon/cosy-bp.mcpack", the folder inside when not the root
    // A pack's manifest; a world's too when it holds one (a template's).
    std::optional<PackManifest> manifest;
    bool isWorld = false;
    std::string worldFolder;  // a world's folder name in the game's worlds folder
    std::string shownName;    // a pack's header name; a world's levelname.txt, else its folder
    std::shared_ptr<platform::ZipReader> archive;
    // Entry index and path below the item's root ("textures/a.png"), for every file.
    std::vector<std::pair<uint64_t, std::string>> files;
  };

  struct Report {
    std::vector<Item> items;
    std::vector<ImportFinding> findings;
    bool Refused() const;
  };

  // The extensions of the files the game imports, in lower case, dot included.
  static bool IsAddonFileName(const std::string& name);

  // Checks the add-on file at `file`. I/O failures outside the archive's content (the file
  // cannot be opened, the scratch folder cannot be written) throw the platform's file errors.
  static Report Check(const std::string& file, const std::string& scratch, const Limits& limits);
};

}  // namespace EditorScripts::AddonPageScripts
