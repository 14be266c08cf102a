/*
 * Gathers the add-on files of a folder, copies them into a randomly named working folder beside
 * them and zips that folder into one archive. The listing comes first, then the caller's check,
 * then the copies and the zip, so a refusal leaves neither folder nor archive behind. Renames made
 * during the listing come before the check and stay in place even when it refuses.
 */
#include "app/editor_tools/mcaddon_creator.h"

#include <array>
#include <string_view>

#include "platform/core/log.h"
#include "platform/files/file_ops.h"
#include "platform/files/paths.h"
#include "platform/files/zip_writer.h"

namespace EditorScripts::AddonPageScripts {

namespace {

using platform::FileOps;
using platform::Paths;

constexpr std::array<std::string_view, 3> kAddonExtensions{".mcpack", ".mcaddon", ".mcworld"};
constexpr std::string_view kZipExtension = ".zip";
constexpr std::string_view kArchiveExtension = ".mcaddon";

}  // namespace

// Compares the whole extension, dot included, so ".mcpack" matches and "mcpack" does not.
bool McaddonCreator::IsExtensionIsMineAddon(const std::string& extension) {
  for (auto addon : kAddonExtensions) {
    if (extension == addon) return true;
  }
  return false;
}

std::vector<std::string> McaddonCreator::GetAddonsPathes(const std::string& path) {
  std::vector<std::string> result;
  for (std::string file : FileOps::ListFiles(path)) {
    std::string extension = FileOps::Extension(file);
    // For "x.mcpack.zip" this is "x.mcpack", whose own extension then tells a zipped add-on name
    // from an ordinary zip.
    std::string unzippedName = FileOps::FileNameWithoutExtension(file);
    bool addonNamed =
        IsExtensionIsMineAddon(extension) ||
        (extension == kZipExtension && IsExtensionIsMineAddon(FileOps::Extension(unzippedName)));
    // A link may point anywhere (outside the folder, at system files): never packed.
    if (FileOps::IsSymbolicLink(file)) {
      if (addonNamed) platform::Log::Info("warning: skipping symbolic link " + file);
      continue;
    }
    if (extension == kZipExtension && IsExtensionIsMineAddon(FileOps::Extension(unzippedName))) {
      std::string renamed = Paths::Combine(FileOps::DirectoryName(file), unzippedName);
      FileOps::Move(file, renamed);
      file = std::move(renamed);
      // Read again after the move: ".zip" has become ".mcpack", which the test below needs in
      // order to collect the file.
      extension = FileOps::Extension(file);
    }
    if (IsExtensionIsMineAddon(extension)) result.push_back(std::move(file));
  }
  return result;
}

std::optional<std::string> McaddonCreator::PileUpAddonsInOneAddon(const std::string& path,
                                                                  const Progress& progress) {
  Options options;
  options.progress = progress;
  return PileUpAddonsInOneAddon(path, options);
}

std::optional<std::string> McaddonCreator::PileUpAddonsInOneAddon(const std::string& path,
                                                                  const Options& options) {
  const Progress& progress = options.progress;
  std::vector<std::string> files = GetAddonsPathes(path);
  // Matches the path text exactly, after any renaming, so leaveOut must be spelled the way the
  // listing spells it.
  std::erase(files, options.leaveOut);
  if (files.empty()) {
    platform::Log::Error("None addon is exist in folder " + path);
    return std::nullopt;
  }
  if (options.check) {
    for (const auto& file : files) options.check(file);
  }

  // A name that is taken already would mix our copies into someone's folder or archive.
  std::string name;
  // Draws again until the name is free as a folder, as a file and with ".mcaddon" added. A target
  // given in the options is not tested here.
  do {
    name = FileOps::RandomFileName();
  } while (Paths::DirectoryExists(Paths::Combine(path, name)) ||
           Paths::FileExists(Paths::Combine(path, name)) ||
           Paths::FileExists(Paths::Combine(path, name + std::string(kArchiveExtension))));
  std::string workingFolder = Paths::Combine(path, name);
  FileOps::CreateDirectory(workingFolder);
  std::string target = options.target.empty()
                           ? Paths::Combine(path, name + std::string(kArchiveExtension))
                           : options.target;
  try {
    for (size_t i = 0; i < files.size(); ++i) {
      FileOps::Copy(files[i], Paths::Combine(workingFolder, FileOps::FileName(files[i])));
      if (progress) progress(Stage::Copying, i + 1, files.size());
    }
    platform::ZipWriter::WriteFolder(workingFolder, target, [&](size_t done, size_t total) {
      if (progress) progress(Stage::Writing, done, total);
    });
  } catch (...) {
    // The copies are ours: a failed pack leaves the folder as it found it, as far as it can.
    try {
      FileOps::DeleteDirectoryRecursive(workingFolder);
    } catch (...) {
    }
    // Deletion errors are swallowed above so that this rethrows the failure that stopped the
    // packing, not one from the cleanup.
    throw;
  }
  FileOps::DeleteDirectoryRecursive(workingFolder);
  return target;
}

}  // namespace EditorScripts::AddonPageScripts
