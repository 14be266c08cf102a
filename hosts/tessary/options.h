#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct HostOptions {
  bool headless = false;
  std::string scene;
  std::string script;
  std::string events;
  double fps = 60;
  bool manualClock = false;
  // The run's random source; none: fixed on the manual clock, fresh on the real one.
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string assetsDir;
  std::string openWith = "xdg-open";
  std::string gameDir;
  std::string openUrlWith = "xdg-open";
  std::string packageId = "com.velthorn.tessary";
  std::string review = "ok";
  double reviewLatency = 0;
  std::string analytics = "available";
  std::string contentServer;
  std::string caFile;  // CAs trusted besides the system's (a staging server)
  uint64_t maxAddonBytes = uint64_t{4} << 30;
  std::string deviceLanguage;
  std::string ads;
  // Bytes all of a scene's pictures may cost in memory (platform/core/scene_settings.h).
  uint64_t pictureBudget = uint64_t{256} << 20;
  // Headless: the offscreen screen in pixels; window: the window's starting size.
  int screenWidth = 0;
  int screenHeight = 0;
  // Pixels, origin bottom-left; width 0 means the whole screen.
  float safeArea[4] = {0, 0, 0, 0};
  // Pixels per density-independent unit of a phone 1080 pixels across; other screens scale it.
  double density = 2.625;
  // A script error leaves the exit status at 0.
  bool keepGoing = false;
  // Writes "tessary: first frame" to standard error when the window shows its first frame.
  bool markFirstFrame = false;
  bool help = false;
  bool version = false;
  bool listTypes = false;  // --list-types, with --markdown for docs/components.md
  bool markdown = false;
  bool check = false;
  // In a window: a new launch whenever a file the scene is read from changes.
  bool watch = false;
};

// Parses the command line; on a usage error returns nothing and sets `error`.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error);
const char* HostUsage();
