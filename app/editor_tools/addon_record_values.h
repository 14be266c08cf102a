#pragma once
// What `records` writes of one add-on, read from its folder: the record's fields that the tools
// own (each with the file it comes from, for the lines that tell a change), the entry's title
// and icon, and the sprites of its pictures and icon. CatalogueRecords merges them into the
// catalogue file.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/editor_tools/addon_folder.h"

namespace EditorScripts::AddonPageScripts {

struct AddonRecordValues {
  using OrderedJson = nlohmann::ordered_json;

  std::string folder;  // "cosy-cabin"
  // The record's fields in their order: ModName, ModSize, ModSha256, LocalizedDescriptions,
  // Images, SupportedVersions.
  OrderedJson fields = OrderedJson::object();
  std::vector<std::pair<std::string, std::string>> fieldSources;  // field, the file it comes from
  std::vector<std::pair<std::string, std::string>> sprites;       // name, the file in the assets
  std::vector<std::string> spriteSources;                         // the picture each one is
  OrderedJson title;                                              // a {Language, Item} list
  std::string titleSource;
  std::string icon;  // the icon sprite's name; empty without an icon.png
  std::string iconSource;

  // Reads the folder; the archive is looked for as CatalogueRecords::FindArchive says (`served`
  // tells which place first). None, with a line in `errors` for each reason, when a file the
  // record is made from is missing or does not read.
  static std::optional<AddonRecordValues> Read(const AddonFolder& addon,
                                               const std::string& archivesDir, bool served,
                                               std::vector<std::string>& errors);
};

}  // namespace EditorScripts::AddonPageScripts
