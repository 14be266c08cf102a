#pragma once
// One add-on's source folder in a content folder, DIR/addons/NAME, as docs/app.md lays it out:
// its pack folders (each a subfolder with a manifest.json), description.txt, title.txt,
// versions.txt, pictures/*.png and icon.png, and the names the catalogue gives its parts.
// Shared by the content tools (new, records, check); no state beyond the path.
#include <array>
#include <string>
#include <vector>

#include "app/language/language_id.h"

namespace EditorScripts::AddonPageScripts {

class AddonFolder {
 public:
  // The files of an add-on folder and the sizes its drawings have.
  static constexpr const char* kAddonsFolder = "addons";
  static constexpr const char* kDescription = "description.txt";
  static constexpr const char* kTitle = "title.txt";
  static constexpr const char* kVersions = "versions.txt";
  static constexpr const char* kPictures = "pictures";
  static constexpr const char* kIcon = "icon.png";
  static constexpr const char* kManifest = "manifest.json";
  static constexpr const char* kPackIcon = "pack_icon.png";
  static constexpr int kPictureWidth = 1080;
  static constexpr int kPictureHeight = 608;
  static constexpr int kIconSide = 256;
  static constexpr int kPackIconSide = 256;
  static constexpr size_t kMinPictures = 3;
  // Where the build copies an add-on's pictures inside the packaged assets: images/addons/NAME/.
  static constexpr const char* kPicturesInAssets = "images/addons";

  // A language the app shows, with its section code in the description format.
  struct ShownLanguage {
    const char* code;
    Language::LanguageId language;
  };
  // The six, in the order the app's files list them.
  static const std::array<ShownLanguage, 6>& ShownLanguages();

  // "cosy-cabin" → "cosyCabin" (then `suffix`), the scenes' style of asset names.
  static std::string AssetName(const std::string& folderName, const std::string& suffix = "");
  // True for a folder name of lower-case letters and digits in parts joined by single hyphens.
  static bool IsAddonName(const std::string& name);

  // The add-on folders of DIR/addons in name order (folders only; hidden ones are left out).
  // A DIR/addons that is not a folder is a platform::DirectoryNotFoundError naming it.
  static std::vector<AddonFolder> List(const std::string& contentDir);

  explicit AddonFolder(std::string path);

  const std::string& Path() const { return _path; }
  // The folder's own name, "cosy-cabin".
  std::string Name() const;
  // A path inside the folder.
  std::string File(const std::string& relative) const { return _path + "/" + relative; }
  // The full paths of the pack folders in name order.
  std::vector<std::string> PackFolders() const;
  // The full paths of pictures/*.png in name order.
  std::vector<std::string> Pictures() const;

 private:
  std::string _path;
};

}  // namespace EditorScripts::AddonPageScripts
