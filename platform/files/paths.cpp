/*
 * Joins and vets paths as plain text, and asks the file system only in the two existence tests.
 * The relative-path rule applies the single-name rule to each part between slashes, and the two
 * throwing checks wrap these tests to put the caller's label and the value into the error.
 */
#include "platform/files/paths.h"

#include <sys/stat.h>

#include "platform/core/errors.h"

namespace platform {

std::string Paths::Combine(const std::string& folder, const std::string& name) {
  // An empty side gives back the other one unchanged, so no stray '/' appears.
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  if (name.front() == '/') return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool Paths::IsPlainFileName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxFileNameBytes && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

namespace {

// The value as it can be read in a message: a NUL would cut the text short.
std::string Shown(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

}  // namespace

void Paths::CheckPlainFileName(std::string_view name, std::string_view what) {
  if (IsPlainFileName(name)) return;
  throw ArgumentError(std::string(what) +
                      " must be one plain file name (no '/', not '.' or "
                      "'..', at most " +
                      std::to_string(kMaxFileNameBytes) + " bytes): '" + Shown(name) + "'");
}

bool Paths::IsRelativePath(std::string_view path) {
  bool good = !path.empty();
  // `from` may equal the size, so a trailing '/' leaves an empty last part: "a/" is refused, as
  // are "/a" and "a//b". After the last part `from` is size + 1, which ends the loop.
  for (size_t from = 0; good && from <= path.size();) {
    size_t slash = path.find('/', from);
    if (slash == std::string_view::npos) slash = path.size();
    good = IsPlainFileName(path.substr(from, slash - from));
    from = slash + 1;
  }
  return good;
}

void Paths::CheckRelativePath(std::string_view path, std::string_view what) {
  if (IsRelativePath(path)) return;
  throw ArgumentError(std::string(what) +
                      " must be a relative path of plain names (no '..', "
                      "not absolute): '" +
                      Shown(path) + "'");
}

bool Paths::FileExists(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a file counts as one; a failed stat reads as false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Paths::DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
