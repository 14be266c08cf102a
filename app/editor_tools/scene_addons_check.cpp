/*
 * Goes through the add-on records of a scene and gathers one line of text for each fault found. A
 * record passes from the cheap checks on its name to the file's presence, then to AddonFileCheck
 * in a scratch folder, and last to the size and digest comparison. A fault in the name or a
 * missing file ends that record, because the later steps need a usable file; faults found after
 * that add up.
 */
#include "app/editor_tools/scene_addons_check.h"

#include <filesystem>

#include "app/editor_tools/addon_file_check.h"
#include "app/editor_tools/scratch_folder.h"
#include "app/editor_tools/tool_files.h"
#include "app/ui/states/addon_page/addon_page_data.h"
#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/files/paths.h"

namespace EditorScripts::AddonPageScripts {

namespace {

namespace fs = std::filesystem;
using UI::UIStates::AddonPageScripts::AddonPageData;

}  // namespace

std::vector<std::string> SceneAddonsCheck::Check(const platform::Scene& scene,
                                                 const std::string& label,
                                                 const std::string& assetsDir) {
  std::vector<std::string> findings;
  for (const auto& [name, asset] : scene.AssetsOf(AddonPageData::AssetKind())) {
    // The cast is unchecked: it relies on AssetsOf giving only assets of the kind asked for.
    const auto& record = *static_cast<const AddonPageData*>(asset);
    std::string prefix = label + ": record " + name + ": ";
    if (!AddonFileCheck::IsAddonFileName(record.ModName)) {
      findings.push_back(prefix + "ModName \"" + record.ModName +
                         "\" is not a file the game imports (.mcaddon, .mcpack, .mcworld or "
                         ".mctemplate)");
      continue;
    }
    // Comes after the name check, so a server record still needs an importable file name, but
    // nothing is looked up on disk for it.
    if (record.IsLoadFromServer) continue;
    if (!platform::Paths::IsRelativePath(record.ModName)) {
      findings.push_back(prefix + "ModName \"" + record.ModName +
                         "\" is no file name inside the packaged assets");
      continue;
    }
    std::string file = assetsDir + "/" + record.ModName;
    std::error_code ignored;
    // The error_code form makes a failed lookup count as a missing file; the throwing form would
    // leave Check, as this is outside the try.
    if (!fs::is_regular_file(file, ignored)) {
      findings.push_back(prefix + file + ": is not in the packaged assets, so the add-on could " +
                         "never load");
      continue;
    }
    try {
      ScratchFolder scratch;
      auto report = AddonFileCheck::Check(file, scratch.Path(), AddonFileCheck::Limits{});
      for (const auto& finding : report.findings) {
        // Findings that are not refusals are dropped here, so a mere complaint does not fail the
        // scene.
        if (finding.IsRefusal()) findings.push_back(prefix + file + ": " + finding.Text());
      }
      if (!record.ModSize && !record.ModSha256) continue;
      auto digest = ToolFiles::DigestOf(file);
      if (record.ModSize && *record.ModSize != digest.size) {
        findings.push_back(prefix + file + ": is " + std::to_string(digest.size) +
                           " bytes, and ModSize says " + std::to_string(*record.ModSize));
      }
      // Compares exact text, and DigestOf gives lower-case digits, so the record's digits must be
      // lower-case too.
      if (record.ModSha256 && digest.sha256 != record.ModSha256->digits) {
        findings.push_back(prefix + file + ": has SHA-256 " + digest.sha256 +
                           ", and ModSha256 says " + record.ModSha256->digits);
      }
    } catch (const std::exception& error) {
      // A scratch folder or read failure becomes this record's finding, and the remaining records
      // are still checked.
      findings.push_back(prefix + error.what());
    }
  }
  return findings;
}

}  // namespace EditorScripts::AddonPageScripts
