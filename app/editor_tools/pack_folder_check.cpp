#include "app/editor_tools/pack_folder_check.h"

#include <algorithm>
#include <filesystem>

#include "app/editor_tools/addon_file_check.h"
#include "app/editor_tools/mcpack_creator.h"
#include "app/editor_tools/pack_manifest_check.h"
#include "platform/core/errors.h"
#include "platform/files/file_ops.h"

namespace EditorScripts::AddonPageScripts {

namespace {

namespace fs = std::filesystem;

// Manifests are a few hundred bytes; the import check reads no more than this either.
constexpr size_t kMaxManifestBytes = size_t{1} << 20;

}  // namespace

ContentFinding PackFolderCheck::FromImport(const ImportFinding& finding, const std::string& label,
                                           const std::string& file) {
  std::string where = finding.where;
  if (where == label || where.starts_with(label + "/")) where = file + where.substr(label.size());
  return {where, finding.message + " [rule " + finding.rule + "]", !finding.IsRefusal()};
}

PackFolderCheck::Result PackFolderCheck::Check(const std::string& folder,
                                               const std::string& scratch) {
  Result result;
  std::string manifest = folder + "/" + McpackCreator::kManifestName;
  // Each pack gets a folder of its own, so two add-ons' packs of one name never meet.
  std::string place = scratch + "/" + platform::FileOps::RandomFileName();
  platform::FileOps::CreateDirectory(place);
  std::string label = fs::path(folder).filename().string() + ".mcpack";
  std::string archive = place + "/" + label;
  try {
    McpackCreator::ZipPackFolder(folder, archive, [&result](const std::string& link) {
      result.findings.push_back({link, "is a symbolic link, which the build leaves out", true});
    });
  } catch (const platform::ArgumentError& error) {
    // A manifest that is no JSON object is not zipped: its own check says why, with the line.
    PackManifestCheck::Result checked;
    try {
      checked = PackManifestCheck::Check(
          platform::FileOps::ReadAllText(manifest, kMaxManifestBytes), manifest);
    } catch (const platform::Error&) {
    }
    for (auto& finding : checked.findings)
      result.findings.push_back(
          {finding.where, finding.message + " [rule " + finding.rule + "]", !finding.IsRefusal()});
    if (checked.findings.empty()) result.findings.push_back({manifest, error.what()});
    return result;
  }
  std::string unpacked = place + "/check";
  platform::FileOps::CreateDirectory(unpacked);
  auto report = AddonFileCheck::Check(archive, unpacked, AddonFileCheck::Limits{});
  for (const auto& finding : report.findings)
    result.findings.push_back(FromImport(finding, label, folder));
  if (!report.Refused()) {
    for (const auto& item : report.items)
      if (item.manifest && !result.manifest) result.manifest = item.manifest;
  }
  return result;
}

}  // namespace EditorScripts::AddonPageScripts
