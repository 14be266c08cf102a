/*
 * Works out what kind of thing a path names and runs the checks that fit it, gathering everything
 * into one report. Add-on files and lone pack folders are handed to their own checkers; add-on
 * folders and content folders share one routine that goes through packs, texts and pictures. That
 * routine keeps one table of uuids across all add-ons of the run, which lets it find duplicates
 * between them and, in a second pass, resolve dependencies. Faults in the content become findings,
 * while a path that fits no kind is thrown as an error.
 */
#include "app/editor_tools/content_check.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "app/editor_tools/addon_file_check.h"
#include "app/editor_tools/addon_pictures_check.h"
#include "app/editor_tools/addon_texts_check.h"
#include "app/editor_tools/pack_folder_check.h"
#include "app/editor_tools/placeholders.h"
#include "app/editor_tools/scratch_folder.h"
#include "platform/core/errors.h"
#include "platform/files/file_ops.h"

namespace EditorScripts::AddonPageScripts {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kRecordType = "UI.UIStates.AddonPageScripts.AddonPageData";
constexpr size_t kMaxManifestBytes = size_t{1} << 20;
constexpr size_t kMaxCatalogueBytes = size_t{16} << 20;

// The error_code overload makes a path that cannot be examined count as "no" instead of throwing;
// IsFile does the same.
bool IsDirectory(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

bool IsFile(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

// The uuids of every pack seen so far, each with the manifest and the add-on it came from.
class Uuids {
 public:
  struct Owner {
    std::string manifest;
    std::string field;
    std::string addon;
  };

  // Notes the uuids of one pack's manifest; a finding for each one met before.
  void Add(const std::string& addon, const std::string& manifest, const Json& parsed,
           std::vector<ContentFinding>& findings) {
    auto note = [&](const Json& owner, const std::string& field, bool header) {
      if (!owner.is_object() || !owner.contains("uuid") || !owner["uuid"].is_string()) return;
      // Lower case makes the comparison blind to case, so "AB12..." and "ab12..." are one uuid.
      // HeaderOwner has to fold its argument the same way.
      std::string uuid = platform::FileOps::ToLower(owner["uuid"].get<std::string>());
      // emplace leaves an existing owner in place, so a third use of a uuid is reported against
      // the first, not the second.
      auto [it, fresh] = _owners.emplace(uuid, Owner{manifest, field, addon});
      if (!fresh) {
        findings.push_back({manifest, field + " " + uuid + " is also " + it->second.field + " of " +
                                          it->second.manifest +
                                          "; the game tells packs and modules apart by uuid"});
      }
      // Header uuids are also kept apart from module uuids, because a dependency is resolved
      // against packs; a module's uuid must not satisfy it.
      if (header) _headers.emplace(uuid, addon);
    };
    note(parsed.value("header", Json::object()), "header.uuid", true);
    const Json modules = parsed.value("modules", Json::array());
    // The array test sits in the loop condition because size() of a JSON object is its number of
    // keys, and indexing that by number would throw.
    for (size_t i = 0; modules.is_array() && i < modules.size(); ++i)
      note(modules[i], "modules[" + std::to_string(i) + "].uuid", false);
  }

  // The add-on whose pack has this header uuid, if any.
  const std::string* HeaderOwner(const std::string& uuid) const {
    auto it = _headers.find(platform::FileOps::ToLower(uuid));
    // The pointer leads into the map and stays valid while this Uuids exists, since nothing erases
    // from it and std::map does not move its nodes.
    return it == _headers.end() ? nullptr : &it->second;
  }

 private:
  // Headers and modules share this map, so a module that reuses its own pack's header uuid is
  // found too.
  std::map<std::string, Owner> _owners;
  std::map<std::string, std::string> _headers;
};

struct CheckedPack {
  std::string addon;
  std::string manifest;
  Json parsed;
};

std::optional<Json> ParseManifest(const std::string& file) {
  std::string text = platform::FileOps::ReadAllText(file, kMaxManifestBytes);
  // The arguments mean no callback, no exceptions and comments allowed. A syntax error comes back
  // as a discarded value, which the next line turns into nullopt, as it does for JSON that is not
  // an object.
  Json parsed = Json::parse(text, nullptr, false, true);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

void ManifestPlaceholders(const CheckedPack& pack, std::vector<ContentFinding>& findings) {
  const Json header = pack.parsed.value("header", Json::object());
  // value() falls back to its default just for a missing key, so a header of another type still
  // arrives here and has to be tested.
  if (!header.is_object()) return;
  for (const char* field : {"name", "description"}) {
    if (header.contains(field) && header[field].is_string() &&
        Placeholders::IsMarkedLine(header[field].get<std::string>())) {
      findings.push_back({pack.manifest, std::string("header.") + field +
                                             " is placeholder text from `tessary-tools new` "
                                             "(starting with " +
                                             std::string(Placeholders::kMarker) +
                                             "); write the real text"});
    }
  }
}

void Dependencies(const CheckedPack& pack, const Uuids& uuids,
                  std::vector<ContentFinding>& findings) {
  // A manifest without dependencies gives an empty array and no findings.
  const Json dependencies = pack.parsed.value("dependencies", Json::array());
  if (!dependencies.is_array()) return;
  for (size_t i = 0; i < dependencies.size(); ++i) {
    const Json& dependency = dependencies[i];
    std::string field = "dependencies[" + std::to_string(i) + "]";
    // The game's own script modules are named, not numbered; they are always there.
    if (dependency.is_object() && dependency.contains("module_name")) continue;
    // An entry that is not an object lands here as well, and must not reach the uuid lookup below,
    // which reads a string.
    if (!dependency.is_object() || !dependency.contains("uuid") ||
        !dependency["uuid"].is_string()) {
      findings.push_back({pack.manifest, field + " names neither a uuid nor a module_name"});
      continue;
    }
    std::string uuid = dependency["uuid"].get<std::string>();
    // Three outcomes: no known pack has the uuid, a pack of another add-on has it, or one of this
    // add-on has it, and just the last passes. Checking a single add-on folder fills `uuids` from
    // that add-on alone, so a dependency on a neighbour then reads as "no pack of this add-on".
    const std::string* owner = uuids.HeaderOwner(uuid);
    if (!owner) {
      findings.push_back({pack.manifest, field + ".uuid " + uuid + " is no pack of this add-on"});
    } else if (*owner != pack.addon) {
      findings.push_back({pack.manifest, field + ".uuid " + uuid + " is a pack of the add-on " +
                                             *owner +
                                             ", which travels in a file of its own; this one "
                                             "would arrive without it"});
    }
  }
}

// The string at `key` of an object, or "" for anything else.
std::string StringAt(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
  return object[key].get<std::string>();
}

void CheckCatalogue(const std::string& file, std::vector<ContentFinding>& findings) {
  // Unlike a manifest, the catalogue is parsed without allowing comments, so one in it makes the
  // file fail here.
  Json catalogue =
      Json::parse(platform::FileOps::ReadAllText(file, kMaxCatalogueBytes), nullptr, false);
  if (catalogue.is_discarded() || !catalogue.is_object()) {
    findings.push_back({file, "is not a JSON object of asset tables"});
    return;
  }
  const Json objects = catalogue.value("objects", Json::object());
  if (!objects.is_object()) return;
  for (const auto& [name, object] : objects.items()) {
    if (StringAt(object, "type") != kRecordType) continue;
    // A missing or non-string ModName becomes "" and goes through the same test of the name.
    std::string mod = object.contains("fields") ? StringAt(object["fields"], "ModName") : "";
    if (!AddonFileCheck::IsAddonFileName(mod)) {
      findings.push_back({file, "record " + name + ": ModName \"" + mod +
                                    "\" is not a file the game imports (.mcaddon, .mcpack, "
                                    ".mcworld or .mctemplate)"});
    }
  }
}

// The caller picks the target, which is just recorded in the report; a content folder and a single
// add-on run through the same steps.
ContentCheck::Report CheckAddons(const std::vector<AddonFolder>& addons,
                                 ContentCheck::Target target) {
  ContentCheck::Report report;
  report.target = target;
  report.addons = addons.size();
  ScratchFolder scratch;
  Uuids uuids;
  std::vector<CheckedPack> packs;
  for (const auto& addon : addons) {
    auto folders = addon.PackFolders();
    if (folders.empty()) {
      report.findings.push_back(
          {addon.Path(), "has no pack folder (a subfolder with a manifest.json at its root)"});
    }
    for (const auto& folder : folders) {
      ++report.packs;
      auto checked = PackFolderCheck::Check(folder, scratch.Path());
      for (auto& finding : checked.findings) report.findings.push_back(std::move(finding));
      AddonPicturesCheck::PackIcon(folder, report.findings);
      // Without a manifest from the check there is nothing to compare, but the pack still counts
      // and its findings are kept.
      if (!checked.manifest) continue;
      std::string manifest = folder + "/" + AddonFolder::kManifest;
      if (auto parsed = ParseManifest(manifest)) {
        // The uuids are noted before `parsed` is moved into `packs`; swapping the two lines would
        // hand Add a moved-from value. For the same reason the placeholder check takes
        // packs.back().
        uuids.Add(addon.Name(), manifest, *parsed, report.findings);
        packs.push_back({addon.Name(), manifest, std::move(*parsed)});
        ManifestPlaceholders(packs.back(), report.findings);
      }
    }
    AddonTextsCheck::Check(addon, report.findings);
    AddonPicturesCheck::Check(addon, report.findings);
  }
  // Dependencies once every add-on's packs are known, so one on another add-on is told apart.
  for (const auto& pack : packs) Dependencies(pack, uuids, report.findings);
  return report;
}

ContentCheck::Report CheckFile(const std::string& file) {
  ContentCheck::Report report;
  report.target = ContentCheck::Target::AddonFile;
  ScratchFolder scratch;
  auto checked = AddonFileCheck::Check(file, scratch.Path(), AddonFileCheck::Limits{});
  for (const auto& finding : checked.findings)
    report.findings.push_back(
        PackFolderCheck::FromImport(finding, platform::FileOps::FileName(file), file));
  // Worlds in the file are left out of the pack count.
  for (const auto& item : checked.items)
    if (!item.isWorld) ++report.packs;
  return report;
}

ContentCheck::Report CheckPackFolder(const std::string& folder) {
  ContentCheck::Report report;
  report.target = ContentCheck::Target::PackFolder;
  // A lone pack folder counts as one pack whatever its findings. Uuids and dependencies are
  // compared in CheckAddons and not on this path.
  report.packs = 1;
  ScratchFolder scratch;
  report.findings = PackFolderCheck::Check(folder, scratch.Path()).findings;
  return report;
}

}  // namespace

// Warnings alone do not fail a report, and neither does an empty one; a single finding that is no
// warning does.
bool ContentCheck::Report::Failed() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const ContentFinding& finding) { return !finding.warning; });
}

ContentCheck::Report ContentCheck::Check(const std::string& given) {
  // Slashes at the end are dropped so that the paths built below hold no doubled one: "pack//"
  // becomes "pack". A lone "/" stays.
  std::string path = given;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (IsFile(path)) return CheckFile(path);
  if (!IsDirectory(path)) {
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link to nowhere counts as existing and gets
    // the "neither a file nor a folder" error, not "no file or folder".
    if (!fs::exists(fs::symlink_status(path, ignored))) {
      throw platform::FileNotFoundError("There is no file or folder " + path);
    }
    throw platform::ArgumentError(path + " is neither a file nor a folder");
  }
  // The order of these tests decides mixed cases: a folder with a manifest.json at its root is a
  // pack even if it also holds an addons folder.
  if (IsFile(path + "/" + AddonFolder::kManifest)) return CheckPackFolder(path);
  if (IsDirectory(path + "/" + AddonFolder::kAddonsFolder)) {
    Report report = CheckAddons(AddonFolder::List(path), Target::ContentFolder);
    std::string catalogue = path + "/" + kCatalogue;
    // A content folder without a catalogue passes without a finding.
    if (IsFile(catalogue)) CheckCatalogue(catalogue, report.findings);
    return report;
  }
  AddonFolder addon(path);
  // Either sign is enough, so an unfinished add-on is still checked: one with description.txt but
  // no packs gets the "has no pack folder" finding instead of an exception.
  if (!addon.PackFolders().empty() || IsFile(addon.File(AddonFolder::kDescription)))
    return CheckAddons({addon}, Target::AddonFolder);
  throw platform::ArgumentError(
      path +
      " is no add-on file, pack folder (manifest.json), add-on folder (pack folders, "
      "description.txt) or content folder (addons/)");
}

}  // namespace EditorScripts::AddonPageScripts
