/*
 * Builds the catalogue values of one add-on from its text files, pictures and built archive. It
 * first gathers every missing input, then stops if there was one; only after that does it hash the
 * archive and parse the texts. Platform errors raised while reading become a line in the caller's
 * error list and an empty result, so a caller can go on to its next add-on. Nothing is written to
 * disk here.
 */
#include "app/editor_tools/addon_record_values.h"

#include <filesystem>

#include "app/editor_tools/catalogue_records.h"
#include "app/editor_tools/localized_texts_from_file.h"
#include "app/editor_tools/tool_files.h"
#include "platform/core/errors.h"
#include "platform/files/file_ops.h"

namespace EditorScripts::AddonPageScripts {

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kArchiveExtension = ".mcaddon";

// Text of white space alone gives an empty string. Otherwise both searches find a character: for "
// 1.2 \n" start is 1 and the last is 3, so 3 characters are taken.
std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n\f\v");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n\f\v") - start + 1);
}

// Makes one {Language, Item} object a text. Titles are trimmed, while description paragraphs pass
// `trim` as false and keep their white space, line feeds included.
OrderedJson LocalizedList(const UI::UIStates::AddonPageScripts::ListOfLocalizedStrings& strings,
                          bool trim) {
  OrderedJson list = OrderedJson::array();
  for (const auto& text : strings.LocalizedDescription) {
    list.push_back({{"Language", Language::LanguageIdToString(text.Language)},
                    {"Item", trim ? Trimmed(text.Item) : text.Item}});
  }
  return list;
}

}  // namespace

std::optional<AddonRecordValues> AddonRecordValues::Read(const AddonFolder& folder,
                                                         const std::string& archivesDir,
                                                         bool served,
                                                         std::vector<std::string>& errors) {
  AddonRecordValues addon;
  addon.folder = folder.Name();
  // The list may already hold lines of other add-ons, so only growth from this count stops this
  // one.
  size_t known = errors.size();
  // Returns the path even when the file is missing, so one run names all missing inputs instead of
  // the first alone.
  auto need = [&](const char* name) {
    std::string file = folder.File(name);
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored))
      errors.push_back(file + ": missing; the record is made from it");
    return file;
  };
  std::string description = need(AddonFolder::kDescription);
  std::string title = need(AddonFolder::kTitle);
  std::string versions = need(AddonFolder::kVersions);
  std::string archive = CatalogueRecords::FindArchive(archivesDir, addon.folder, served);
  if (archive.empty()) {
    errors.push_back("no built " + addon.folder + kArchiveExtension + " in " + archivesDir + ", " +
                     archivesDir + "/assets or " + archivesDir +
                     "/server/addons; build first, or name the folder with --archives");
  }
  if (errors.size() != known) return std::nullopt;
  try {
    ToolFiles::Digest digest = ToolFiles::DigestOf(archive);
    OrderedJson paragraphs = OrderedJson::array();
    for (const auto& paragraph : LocalizedTextsFromFile::Get(description).LocalizedTexts)
      paragraphs.push_back({{"LocalizedDescription", LocalizedList(paragraph, false)}});
    auto titles = LocalizedTextsFromFile::Get(title).LocalizedTexts;
    // Tested before front(), which is undefined on an empty list.
    if (titles.empty()) {
      errors.push_back(title + ": no title in its first section");
      return std::nullopt;
    }
    addon.title = LocalizedList(titles.front(), true);
    addon.titleSource = title;
    OrderedJson images = OrderedJson::array();
    int n = 0;
    std::string pictures = std::string(AddonFolder::kPicturesInAssets) + "/" + addon.folder + "/";
    for (const auto& picture : folder.Pictures()) {
      // The number is the picture's place in the sorted list, not its file name: with 1.png,
      // 10.png and 2.png in "cosy-cabin", 10.png becomes cosyCabin2. Adding or renaming a picture
      // can therefore renumber those after it.
      std::string sprite = AddonFolder::AssetName(addon.folder, std::to_string(++n));
      addon.sprites.emplace_back(sprite, pictures + platform::FileOps::FileName(picture));
      // Entry i of spriteSources belongs to entry i of sprites, so the two must always grow
      // together.
      addon.spriteSources.push_back(picture);
      // The record refers to a sprite by its name with "$" in front, as in "$cosyCabin1".
      images.push_back("$" + sprite);
    }
    std::string icon = folder.File(AddonFolder::kIcon);
    std::error_code ignored;
    // The icon is optional at this point: without the file, `icon` stays empty and no sprite is
    // added.
    if (fs::is_regular_file(icon, ignored)) {
      addon.icon = AddonFolder::AssetName(addon.folder, "Icon");
      addon.iconSource = icon;
      addon.sprites.emplace_back(addon.icon, pictures + AddonFolder::kIcon);
      addon.spriteSources.push_back(icon);
    }
    std::string versionText =
        Trimmed(platform::FileOps::ReadAllText(versions, LocalizedTextsFromFile::kMaxFileBytes));
    // An ordered_json keeps the order of insertion, so the order written here is the order of the
    // record's fields.
    addon.fields = {{"ModName", addon.folder + kArchiveExtension},
                    {"ModSize", digest.size},
                    {"ModSha256", digest.sha256},
                    {"LocalizedDescriptions", {{"LocalizedTexts", paragraphs}}},
                    {"Images", images},
                    {"SupportedVersions", versionText}};
    // Uses the same keys as `fields`; a field added above needs its source here too. Size and hash
    // both come from the archive, so a rebuild can change them with the folder untouched.
    addon.fieldSources = {{"ModName", folder.Path()},
                          {"ModSize", archive},
                          {"ModSha256", archive},
                          {"LocalizedDescriptions", description},
                          {"Images", folder.File(AddonFolder::kPictures)},
                          {"SupportedVersions", versions}};
  } catch (const platform::Error& error) {
    // Only the first line of the message is kept, so each error stays one line; without a line
    // feed, find gives npos and substr takes it all.
    std::string text = error.what();
    errors.push_back(text.substr(0, text.find('\n')) + " (" + folder.Path() + ")");
    return std::nullopt;
  }
  return addon;
}

}  // namespace EditorScripts::AddonPageScripts
