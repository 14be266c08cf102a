/*
 * Finds the add-on folders below a content folder and reads one add-on's pack folders, pictures
 * and derived names from disk. The listings share one helper that filters a single directory level
 * and sorts what is left, so callers get the same order whatever order the file system returns. An
 * object holds a path alone and looks at the disk afresh on each call, so two calls can differ
 * when files change in between.
 */
#include "app/editor_tools/addon_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/errors.h"

namespace EditorScripts::AddonPageScripts {

namespace {

namespace fs = std::filesystem;
using Language::LanguageId;

// Sorted full paths of the entries of `folder` that `keep` takes; none when it is not a folder.
template <class Keep>
std::vector<std::string> Entries(const std::string& folder, Keep keep) {
  std::vector<std::string> paths;
  std::error_code error;
  // Opening and stepping report through `error` instead of throwing: a folder that cannot be
  // opened yields nothing, and a failed step ends the walk with the paths found so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (keep(*it)) paths.push_back(it->path().string());
  }
  // Plain string order, not numeric: 10.png sorts before 2.png.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

const std::array<AddonFolder::ShownLanguage, 6>& AddonFolder::ShownLanguages() {
  static constexpr std::array<ShownLanguage, 6> kShown{{
      {"en", LanguageId::English},
      {"ru", LanguageId::Russian},
      {"de", LanguageId::German},
      {"id", LanguageId::Indonesian},
      {"pt", LanguageId::Portuguese},
      {"es", LanguageId::Spanish},
  }};
  return kShown;
}

// A hyphen is dropped and only sets a flag for the next character, so "glow-mushrooms" with suffix
// "2" gives "glowMushrooms2".
std::string AddonFolder::AssetName(const std::string& folderName, const std::string& suffix) {
  std::string name;
  bool capital = false;
  for (char c : folderName) {
    if (c == '-') {
      capital = true;
      continue;
    }
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    capital = false;
  }
  return name + suffix;
}

bool AddonFolder::IsAddonName(const std::string& name) {
  // Long enough for any title, short enough for every file system and archive name.
  constexpr size_t kMaxNameLength = 64;
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == '-' || name.back() == '-' || name.find("--") != std::string::npos)
    return false;
  // Explicit ranges keep the locale out of it, and leave no dot or slash that could lead out of
  // the add-ons folder.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::vector<AddonFolder> AddonFolder::List(const std::string& contentDir) {
  std::string addons = contentDir + "/" + kAddonsFolder;
  std::error_code error;
  if (!fs::is_directory(addons, error)) {
    throw platform::DirectoryNotFoundError("There is no add-on folder " + addons);
  }
  std::vector<AddonFolder> folders;
  for (auto& path : Entries(addons, [](const fs::directory_entry& entry) {
         std::error_code ignored;
         return entry.is_directory(ignored) && !entry.path().filename().string().starts_with(".");
       })) {
    folders.emplace_back(path);
  }
  return folders;
}

// Trailing slashes go because the filename of "addons/cosy-cabin/" would be empty and Name() with
// it; a lone "/" stays.
AddonFolder::AddonFolder(std::string path) : _path(std::move(path)) {
  while (_path.size() > 1 && _path.back() == '/') _path.pop_back();
}

std::string AddonFolder::Name() const {
  return fs::path(_path).filename().string();
}

std::vector<std::string> AddonFolder::PackFolders() const {
  return Entries(_path, [](const fs::directory_entry& entry) {
    std::error_code ignored;
    return entry.is_directory(ignored) && fs::is_regular_file(entry.path() / kManifest, ignored);
  });
}

std::vector<std::string> AddonFolder::Pictures() const {
  return Entries(File(kPictures), [](const fs::directory_entry& entry) {
    std::error_code ignored;
    return entry.is_regular_file(ignored) && entry.path().extension() == ".png";
  });
}

}  // namespace EditorScripts::AddonPageScripts
