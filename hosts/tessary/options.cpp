#include "hosts/tessary/options.h"

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>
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
  --mark-first-frame      write "tessary: first frame" to standard error when the window
                          first shows a frame (start-up measurements)
  --help                  show this help and exit
)";
}

namespace {

// Options whose value is kept as it is.
constexpr std::pair<std::string_view, std::string HostOptions::*> kTextOptions[] = {
    {"--scene", &HostOptions::scene},
    {"--script", &HostOptions::script},
    {"--events", &HostOptions::events},
    {"--data-dir", &HostOptions::dataDir},
    {"--assets-dir", &HostOptions::assetsDir},
    {"--open-with", &HostOptions::openWith},
    {"--game-dir", &HostOptions::gameDir},
    {"--ads", &HostOptions::ads},
    {"--device-language", &HostOptions::deviceLanguage},
};

// Options whose value must be read; false with `error` set when it does not fit.
bool ReadValue(std::string_view name, const std::string& value, HostOptions& options,
               std::string& error) {
  for (auto& [option, member] : kTextOptions) {
    if (name == option) {
      options.*member = value;
      return true;
    }
  }
  if (name == "--fps") {
    char* end = nullptr;
    options.fps = std::strtod(value.c_str(), &end);
    if (end && *end == '\0' && options.fps > 0 && options.fps <= 1000) return true;
    error = "--fps needs a number between 0 and 1000";
  } else if (name == "--clock") {
    options.manualClock = value == "manual";
    if (value == "real" || value == "manual") return true;
    error = "--clock is real or manual";
  } else if (name == "--screen") {
    if (ParseSize(value, options.screenWidth, options.screenHeight)) return true;
    error = "--screen needs WIDTHxHEIGHT in pixels, such as 1080x1920";
  } else if (name == "--safe-area") {
    if (ParseArea(value, options.safeArea)) return true;
    error = "--safe-area needs X,Y,WIDTH,HEIGHT in pixels, such as 0,80,1080,1760";
  }
  return false;
}

bool TakesValue(std::string_view name) {
  for (auto& [option, member] : kTextOptions)
    if (name == option) return true;
  return name == "--fps" || name == "--clock" || name == "--screen" || name == "--safe-area";
}

}  // namespace

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error) {
  HostOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--mark-first-frame") {
      options.markFirstFrame = true;
    } else if (TakesValue(arg)) {
      if (i + 1 >= argc) {
        error = "option " + std::string(arg) + " needs a value";
        return std::nullopt;
      }
      if (!ReadValue(arg, argv[++i], options, error)) return std::nullopt;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  return options;
}
