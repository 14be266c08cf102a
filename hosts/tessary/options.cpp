#include "hosts/tessary/options.h"

#include <cstdlib>
#include <string_view>

const char* HostUsage() {
  return R"(Usage: tessary [options]
Runs Tessary on a scene: in a desktop window, or headless with a script and a JSON event log.

  --headless              run without a window (offscreen; scripted input)
  --scene FILE            scene file (default: the bundled content/scenes/demo.json)
  --script FILE           headless script, one command a line (see docs/command-line.md)
  --events FILE           write the event log as JSON lines to FILE ("-": standard output)
  --fps N                 frames per second (default 60)
  --clock real|manual     real: frames paced in wall time (default); manual: each frame
                          advances time by exactly 1/fps, as fast as the CPU allows
  --data-dir DIR          persistent data folder (default $XDG_DATA_HOME/tessary, else
                          ~/.local/share/tessary); created when missing
  --assets-dir DIR        packaged assets folder (default the bundled content/assets)
  --open-with CMD         command that opens a loaded add-on file (default xdg-open; "" = none)
  --game-dir DIR          folder whose presence means the game is installed
                          (default /storage/emulated/0/Android/data/com.mojang.minecraftpe)
  --device-language CODE  device language as an ISO code such as "de" (default: from
                          LC_ALL, LC_MESSAGES or LANG)
  --help                  show this help and exit
)";
}

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error) {
  HostOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string value;
    auto needValue = [&](const char* name) -> bool {
      if (i + 1 >= argc) {
        error = std::string("option ") + name + " needs a value";
        return false;
      }
      value = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--scene") {
      if (!needValue("--scene")) return std::nullopt;
      options.scene = value;
    } else if (arg == "--script") {
      if (!needValue("--script")) return std::nullopt;
      options.script = value;
    } else if (arg == "--events") {
      if (!needValue("--events")) return std::nullopt;
      options.events = value;
    } else if (arg == "--fps") {
      if (!needValue("--fps")) return std::nullopt;
      char* end = nullptr;
      options.fps = std::strtod(value.c_str(), &end);
      if (!end || *end != '\0' || options.fps <= 0 || options.fps > 1000) {
        error = "--fps needs a number between 0 and 1000";
        return std::nullopt;
      }
    } else if (arg == "--clock") {
      if (!needValue("--clock")) return std::nullopt;
      if (value != "real" && value != "manual") {
        error = "--clock is real or manual";
        return std::nullopt;
      }
      options.manualClock = value == "manual";
    } else if (arg == "--data-dir") {
      if (!needValue("--data-dir")) return std::nullopt;
      options.dataDir = value;
    } else if (arg == "--assets-dir") {
      if (!needValue("--assets-dir")) return std::nullopt;
      options.assetsDir = value;
    } else if (arg == "--open-with") {
      if (!needValue("--open-with")) return std::nullopt;
      options.openWith = value;
    } else if (arg == "--game-dir") {
      if (!needValue("--game-dir")) return std::nullopt;
      options.gameDir = value;
    } else if (arg == "--device-language") {
      if (!needValue("--device-language")) return std::nullopt;
      options.deviceLanguage = value;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  return options;
}
