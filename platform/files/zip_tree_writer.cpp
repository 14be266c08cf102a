#include "platform/files/zip_tree_writer.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "platform/core/errors.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// 1980-01-02 00:00 UTC: the ZIP format's own epoch plus a day, so no time zone turns it into a
// date before 1980, which the format cannot hold.
constexpr time_t kEntryTime = 315619200;

[[noreturn]] void ThrowZipError(zip_error_t* error, const std::string& what,
                                const std::string& path) {
  int system = zip_error_code_system(error);
  if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0) ThrowFileError(system, what, path);
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_EXISTS:
      ThrowFileError(EEXIST, what, path);
    case ZIP_ER_MEMORY:
      throw std::bad_alloc();
    default:
      throw IOError(what + " '" + path + "': " + zip_error_strerror(error));
  }
}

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

  int openError = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &openError);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    try {
      ThrowZipError(&error, "Could not create archive", archivePath);
    } catch (...) {
      zip_error_fini(&error);
      throw;
    }
  }
  auto fail = [&](zip_error_t* error, const std::string& what, const std::string& path) {
    // Copy the error out first: discarding the archive frees the one it holds.
    zip_error_t copy;
    zip_error_init(&copy);
    zip_error_set(&copy, zip_error_code_zip(error), zip_error_code_system(error));
    zip_discard(archive);
    try {
      ThrowZipError(&copy, what, path);
    } catch (...) {
      zip_error_fini(&copy);
      throw;
    }
  };

  for (const auto& name : files) {
    std::string file = (fs::path(folder) / name).string();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(file.c_str(), 0, 0, &error);  // 0: to the end
    if (!source) fail(&error, "Could not read file", file);
    zip_error_fini(&error);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      fail(zip_get_error(archive), "Could not add to archive", file);
    }
    if (zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0) != 0)
      fail(zip_get_error(archive), "Could not add to archive", file);
  }
  // The archive is written here, to a temporary file that is renamed into place at the end.
  if (zip_close(archive) != 0) fail(zip_get_error(archive), "Could not write archive", archivePath);
}

}  // namespace platform
