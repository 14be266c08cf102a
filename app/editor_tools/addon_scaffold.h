#pragma once
// `tessary-tools new`: a new add-on's folder DIR/addons/NAME with everything a publisher fills
// in: the pack folders with their manifests (fresh uuids, the packs depending on each other),
// description.txt, title.txt and versions.txt with marked placeholder lines in the app's six
// languages, and the placeholder drawings at their sizes (Placeholders says what `check` finds
// of them). A tool for preparing content; the running app never calls it.
#include <string>
#include <vector>

namespace EditorScripts::AddonPageScripts {

class AddonScaffold {
 public:
  struct Options {
    std::string name;        // the folder's name: AddonFolder::IsAddonName
    std::string contentDir;  // the add-on goes into contentDir/addons/, made when missing
    bool behaviourPack = true;
    bool resourcePack = true;
  };

  // Makes the folder and returns its full path. A bad name or no pack is an ArgumentError; a
  // folder or file already at that path is an IOError and stays as it is. When anything fails
  // after the folder was made, the folder goes again.
  static std::string Make(const Options& options);

  // The add-on's name as a title: "glow-mushrooms" → "Glow Mushrooms".
  static std::string TitleOf(const std::string& name);
  // A random (version 4) UUID in lower case.
  static std::string NewUuid();
  // The files Make writes, relative to the folder, in the order it writes them.
  static std::vector<std::string> FilesOf(const Options& options);
};

}  // namespace EditorScripts::AddonPageScripts
