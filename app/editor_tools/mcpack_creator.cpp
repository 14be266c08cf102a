#include "app/editor_tools/mcpack_creator.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/files/paths.h"
#include "platform/files/zip_tree_writer.h"

namespace EditorScripts::AddonPageScripts {

namespace {

using platform::FileOps;
using platform::Paths;

// Manifests are a few hundred bytes; anything near this is not one.
constexpr size_t kMaxManifestBytes = size_t{1} << 20;

}  // namespace

void McpackCreator::ZipPackFolder(const std::string& folder, const std::string& target,
                                  const SkippedLink& skipped) {
  std::string manifest = Paths::Combine(folder, kManifestName);
  if (!Paths::DirectoryExists(folder)) {
    struct stat info;
    if (::lstat(folder.c_str(), &info) == 0)
      throw platform::ArgumentError(folder + " is a file, not a pack folder");
    throw platform::DirectoryNotFoundError("No such pack folder " + folder);
  }
  // A linked manifest would be left out of the archive, so it counts as none.
  if (FileOps::IsSymbolicLink(manifest) || !Paths::FileExists(manifest)) {
    throw platform::ArgumentError("No " + std::string(kManifestName) +
                                  " at the root of the pack folder " + folder);
  }
  nlohmann::json parsed =
      nlohmann::json::parse(FileOps::ReadAllText(manifest, kMaxManifestBytes), nullptr, false);
  if (!parsed.is_object())
    throw platform::ArgumentError(manifest + " is not a JSON object, so not a pack manifest");
  platform::ZipTreeWriter::WriteTree(folder, target, skipped);
}

}  // namespace EditorScripts::AddonPageScripts
