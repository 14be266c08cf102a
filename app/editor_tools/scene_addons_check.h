#pragma once
// The add-on records of a checked scene (`tessary --check`): every record's ModName is a file the
// game imports, and every packaged record (IsLoadFromServer false) names a file in the packaged
// assets that passes the archive and import checks (AddonFileCheck) and matches the record's
// ModSize and ModSha256 when it gives them, so a record that would fail at run time fails here.
#include <string>
#include <vector>

namespace platform {
class Scene;
}

namespace EditorScripts::AddonPageScripts {

class SceneAddonsCheck {
 public:
  // One line a finding: "SCENE: record NAME: FILE: what is wrong". `scene` is a checked scene
  // (its records read); `assetsDir` the packaged assets its files are in.
  static std::vector<std::string> Check(const platform::Scene& scene, const std::string& label,
                                        const std::string& assetsDir);
};

}  // namespace EditorScripts::AddonPageScripts
