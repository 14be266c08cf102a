#include "hosts/tessary/options.h"

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// "1080x1920"
bool ParseSize(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long w = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  long h = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// "X,Y,W,H"
bool ParseArea(const std::string& text, float (&area)[4]) {
  std::vector<float> values;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    char* end = nullptr;
    float v = std::strtof(part.c_str(), &end);
    if (part.empty() || *end != '\0' || v < 0) return false;
    values.push_back(v);
  }
  if (values.size() != 4 || values[2] <= 0 || values[3] <= 0) return false;
  for (int i = 0; i < 4; ++i) area[i] = values[static_cast<size_t>(i)];
  return true;
}

}  // namespace

const char* HostUsage() {
  return R"(Usage: tessary [options]
Runs Tessary on a scene: in a desktop window, or headless with a script and a JSON event log.
Without --headless it opens a window (it needs a display; see docs/rendering.md for Xvfb).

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
  --screen WxH            screen size in pixels (headless default 1080x1920; in a window,
                          its starting size, default 450x800)
  --safe-area X,Y,W,H     the part of the screen free of notches and bars, pixels from the
                          bottom-left corner (default: the whole screen)
  --ads FILE              settings of the simulated ad network (latency, fill rate, reward
                          time...; default content/ads/settings.json)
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
    } else if (arg == "--ads") {
      if (!needValue("--ads")) return std::nullopt;
      options.ads = value;
    } else if (arg == "--device-language") {
      if (!needValue("--device-language")) return std::nullopt;
      options.deviceLanguage = value;
    } else if (arg == "--screen") {
      if (!needValue("--screen")) return std::nullopt;
      if (!ParseSize(value, options.screenWidth, options.screenHeight)) {
        error = "--screen needs WIDTHxHEIGHT in pixels, such as 1080x1920";
        return std::nullopt;
      }
    } else if (arg == "--safe-area") {
      if (!needValue("--safe-area")) return std::nullopt;
      if (!ParseArea(value, options.safeArea)) {
        error = "--safe-area needs X,Y,WIDTH,HEIGHT in pixels, such as 0,80,1080,1760";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  return options;
}
