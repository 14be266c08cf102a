#include <climits>
#include <cstdlib>
#include <iostream>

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
  try {
    platform::SceneLoader::CheckFile(scene, settings);
    if (!options.script.empty()) ScriptParser::ParseFile(options.script);
  } catch (const std::exception& e) {
    std::cerr << "tessary: " << e.what() << std::endl;
    return 1;
  }
  std::cout << "tessary: " << scene << (options.script.empty() ? "" : " and " + options.script)
            << ": no errors" << std::endl;
  return 0;
}
