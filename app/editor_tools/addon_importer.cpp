/*
 * Checks an add-on file and then places its packs and worlds in the game folder in two passes. The
 * first unpacks each item that is not there yet into a private working folder; the second moves
 * the unpacked trees to their targets and writes one result line an item. The passes share
 * `staged`, where an empty slot means the target already existed. A refusal comes back in the
 * result's findings, while file-system failures are thrown, and the working folder's destructor
 * cleans up on both ways out.
 */
#include "app/editor_tools/addon_importer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/files/paths.h"
#include "platform/files/zip_reader.h"

namespace EditorScripts::AddonPageScripts {

namespace {

using platform::FileOps;
using platform::Paths;

// The working folder, removed with everything in it however the import ends.
class WorkingFolder {
 public:
  // mkdir both tests and claims the name, so two imports running at once cannot share a folder. A
  // taken name (EEXIST) only leads to another random one; any other failure throws. Mode 0700
  // keeps other users out while files unpack.
  explicit WorkingFolder(const std::string& gameDir) {
    for (;;) {
      _path =
          Paths::Combine(gameDir, AddonImporter::kWorkingFolderPrefix + FileOps::RandomFileName());
      if (::mkdir(_path.c_str(), 0700) == 0) return;
      if (errno != EEXIST) platform::ThrowFileError(errno, "Could not create folder", _path);
    }
  }
  // Items already renamed into place are no longer below this path, so deleting it leaves them
  // alone. An exception leaving a destructor would end the program, so none gets out.
  ~WorkingFolder() {
    try {
      FileOps::DeleteDirectoryRecursive(_path);
    } catch (...) {  // nothing more to do about it on the way out
    }
  }
  // A copy would delete the same folder a second time, perhaps while the other still uses it.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

std::string Description(const AddonFileCheck::Item& item) {
  if (item.isWorld) return item.shownName + ": world";
  return item.shownName + ": " + PackManifest::KindName(item.manifest->kind) + " " +
         item.manifest->version;
}

// GAME/behavior_packs and its kin: made when missing, never followed when a link.
std::string KindFolder(const std::string& gameDir, const std::string& name) {
  std::string folder = Paths::Combine(gameDir, name);
  struct stat info;
  // lstat looks at the entry itself; stat would follow a link and report the folder behind it.
  if (::lstat(folder.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode))
      throw platform::IOError(
          "'" + folder + "' is a symbolic link; the import writes only inside the game folder");
    if (!S_ISDIR(info.st_mode)) throw platform::IOError("'" + folder + "' is not a folder");
    return folder;
  }
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    platform::ThrowFileError(errno, "Could not create folder", folder);
  return folder;
}

// The version is part of a pack's folder name, so 1.0.0 and 1.1.0 of one uuid live side by side. A
// world has no manifest to read here, so isWorld is tested first.
std::string TargetName(const AddonFileCheck::Item& item) {
  if (item.isWorld) return item.worldFolder;
  return item.manifest->uuid + "_" + item.manifest->version;
}

const char* KindFolderName(const AddonFileCheck::Item& item) {
  return item.isWorld ? "worlds" : PackManifest::FolderName(item.manifest->kind);
}

// With lstat a link counts as existing even when it leads nowhere, so its name is treated as
// taken.
bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Unpacks the item's files below `stage`, a folder of our own, so no part of it is a link.
void Unpack(const AddonFileCheck::Item& item, const std::string& stage,
            const AddonFileCheck::Limits& limits) {
  FileOps::CreateDirectory(stage);
  for (const auto& [index, path] : item.files) {
    std::string file = Paths::Combine(stage, path);
    FileOps::CreateDirectory(FileOps::DirectoryName(file));
    item.archive->Extract(index, file, limits.maxEntryBytes);
  }
}

}  // namespace

bool AddonImporter::Result::Refused() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const ImportFinding& f) { return f.IsRefusal(); });
}

AddonImporter::Result AddonImporter::Import(const std::string& file, const std::string& gameDir) {
  return Import(file, gameDir, AddonFileCheck::Limits());
}

AddonImporter::Result AddonImporter::Import(const std::string& file, const std::string& gameDir,
                                            const AddonFileCheck::Limits& limits) {
  if (!Paths::DirectoryExists(gameDir))
    throw platform::DirectoryNotFoundError("The game folder '" + gameDir + "' does not exist");
  // Declared before the report, so it is destroyed after it: whatever the report's items hold is
  // released before the folder is deleted.
  WorkingFolder working(gameDir);
  AddonFileCheck::Report report = AddonFileCheck::Check(file, working.Path(), limits);
  Result result;
  result.findings = std::move(report.findings);
  if (result.Refused()) return result;

  // Everything unpacks before anything moves into place, so a file that fails half-way (an
  // entry that does not inflate) imports nothing.
  std::vector<std::optional<std::string>> staged(report.items.size());
  for (size_t i = 0; i < report.items.size(); ++i) {
    const auto& item = report.items[i];
    std::string target =
        Paths::Combine(Paths::Combine(gameDir, KindFolderName(item)), TargetName(item));
    // The slot stays empty, which the second pass reads as already imported.
    if (Exists(target)) continue;
    // The index keeps items apart even when two of them have the same target.
    std::string stage = Paths::Combine(working.Path(), "item-" + std::to_string(i));
    try {
      Unpack(item, stage, limits);
    } catch (const platform::ZipContentError& error) {
      // This finding makes Refused() true for the caller. Nothing has been moved yet, so returning
      // here leaves the game folder's packs and worlds as they were.
      result.findings.push_back(
          {ImportFinding::Severity::Refusal, "archive", item.where, error.what()});
      return result;
    }
    staged[i] = stage;
  }
  for (size_t i = 0; i < report.items.size(); ++i) {
    const auto& item = report.items[i];
    std::string already = Description(item) + " already imported, skipped";
    if (!staged[i]) {
      result.lines.push_back(already);
      continue;
    }
    // KindFolder may create the folder, so it is called only now: a refused file leaves no empty
    // behavior_packs behind.
    std::string target =
        Paths::Combine(KindFolder(gameDir, KindFolderName(item)), TargetName(item));
    // Two packs of one file with the same uuid and version: the first one stays.
    if (Exists(target)) {
      result.lines.push_back(already);
      continue;
    }
    std::error_code error;
    // Both paths lie below the game folder, so a whole tree moves by name without copying its
    // files.
    std::filesystem::rename(*staged[i], target, error);
    if (error) platform::ThrowFileError(error.value(), "Could not move into place", target);
    result.lines.push_back("imported " + Description(item));
  }
  return result;
}

}  // namespace EditorScripts::AddonPageScripts
