#include "platform/files/zip_tree_writer.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/errors.h"
#include "platform/files/zip_output.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// 1980-01-02 00:00 UTC: the ZIP format's own epoch plus a day, so no time zone turns it into a
// date before 1980, which the format cannot hold.
constexpr time_t kEntryTime = 315619200;

// Regular files below `folder` as paths relative to it, sorted; links are told and left out.
std::vector<std::string> CollectFiles(const std::string& folder,
                                      const ZipTreeWriter::SkippedLink& skipped) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(folder, error)))
    ThrowFileError(error ? error.value() : ENOTDIR, "Could not read folder", folder);
  std::vector<std::string> files;
  fs::recursive_directory_iterator it(folder, error), end;
  if (error) ThrowFileError(error.value(), "Could not read folder", folder);
  for (; it != end; it.increment(error)) {
    if (error) ThrowFileError(error.value(), "Could not read folder", folder);
    const fs::path& path = it->path();
    fs::file_status status = it->symlink_status(error);
    if (error) ThrowFileError(error.value(), "Could not read", path.string());
    if (fs::is_symlink(status)) {
      if (skipped) skipped(path.string());
      continue;
    }
    if (fs::is_regular_file(status))
      files.push_back(path.lexically_relative(folder).generic_string());
  }
  if (error) ThrowFileError(error.value(), "Could not read folder", folder);
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void ZipTreeWriter::WriteTree(const std::string& folder, const std::string& archivePath,
                              const SkippedLink& skipped) {
  std::vector<std::string> files = CollectFiles(folder, skipped);
  if (files.empty())
    throw IOError("Could not write archive '" + archivePath + "': no file to put in it under '" +
                  folder + "'");

  ZipOutput archive(archivePath);
  for (const auto& name : files) {
    std::string file = (fs::path(folder) / name).string();
    archive.SetTime(archive.AddFile(name, file), kEntryTime, file);
  }
  archive.Close();
}

}  // namespace platform
