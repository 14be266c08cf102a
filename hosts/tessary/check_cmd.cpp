#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/editor_tools/scene_addons_check.h"
#include "app/register_app_types.h"
#include "hosts/tessary/host_commands.h"
#include "hosts/tessary/script_parser.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"

int CheckScene(const HostOptions& options) {
  const std::string content = TESSARY_DEFAULT_CONTENT_DIR;
  std::string scene = options.scene.empty() ? content + "/scenes/demo.json" : options.scene;
  RegisterAppTypes(platform::TypeRegistry::Instance());
  // Sprites and fonts are read from the packaged assets as a load would, within the same picture
  // budget; the data folder, the preferences and the ad network are never opened.
  platform::SceneSettings settings;
  settings.assetRoot = options.assetsDir.empty() ? TESSARY_DEFAULT_ASSETS_DIR : options.assetsDir;
  settings.pictureBudget = options.pictureBudget;
  // The add-on records are checked against the files they name, as a load would meet them.
  std::vector<std::string> findings;
  try {
    platform::SceneLoader::CheckFile(scene, settings, [&](const platform::Scene& checked) {
      findings = EditorScripts::AddonPageScripts::SceneAddonsCheck::Check(checked, scene,
                                                                          settings.assetRoot);
    });
    if (!options.script.empty()) ScriptParser::ParseFile(options.script);
  } catch (const std::exception& e) {
    std::cerr << "tessary: " << e.what() << std::endl;
    return 1;
  }
  for (const auto& finding : findings) std::cerr << "tessary: " << finding << '\n';
  if (!findings.empty()) return 1;
  std::cout << "tessary: " << scene << (options.script.empty() ? "" : " and " + options.script)
            << ": no errors" << std::endl;
  return 0;
}
