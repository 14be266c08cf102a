#pragma once
// What a pack's manifest.json says about the pack, once the import check has found it sound.
#include <string>

namespace EditorScripts::AddonPageScripts {

struct PackManifest {
  // The first module of a type the game knows decides it.
  enum class Kind { BehaviourPack, ResourcePack, SkinPack, WorldTemplate };

  std::string name;     // header.name; the uuid when the header has none
  std::string uuid;     // header.uuid in lower case
  std::string version;  // header.version as "1.0.0"
  Kind kind = Kind::BehaviourPack;

  // "behaviour pack", "resource pack", "skin pack", "world template".
  static const char* KindName(Kind kind);
  // The game folder's subfolder for packs of the kind: "behavior_packs", ...
  static const char* FolderName(Kind kind);
};

}  // namespace EditorScripts::AddonPageScripts
