/*
 * Maps a pack kind to fixed text, one for messages and one for a folder name.
 */
#include "app/editor_tools/pack_manifest.h"

namespace EditorScripts::AddonPageScripts {

const char* PackManifest::KindName(Kind kind) {
  switch (kind) {
    case Kind::BehaviourPack:
      return "behaviour pack";
    case Kind::ResourcePack:
      return "resource pack";
    case Kind::SkinPack:
      return "skin pack";
    case Kind::WorldTemplate:
      return "world template";
  }
  // The switch has no default, so a compiler's switch warning can point at a kind added without
  // its text.
  return "pack";
}

const char* PackManifest::FolderName(Kind kind) {
  switch (kind) {
    case Kind::BehaviourPack:
      return "behavior_packs";
    case Kind::ResourcePack:
      return "resource_packs";
    case Kind::SkinPack:
      return "skin_packs";
    case Kind::WorldTemplate:
      return "worlds";
  }
  return "behavior_packs";
}

}  // namespace EditorScripts::AddonPageScripts
