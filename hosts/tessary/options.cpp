/*
 * Turns the command line into a HostOptions value and holds the help text that describes it. The
 * parser walks the arguments once, sets flags directly, and for an option with a value asks
 * TakesValue before handing the next argument to ReadValue. ReadValue either copies the text
 * through a table of member pointers or passes it to a strict number or size reader, which refuses
 * leftover characters and values out of range. The first failure ends the parse with a message in
 * `error`, and the half-filled options are dropped.
 */
#include "hosts/tessary/options.h"

#include "hosts/tessary/script_numbers.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Both ends are accepted. The same numbers are spelled out in the --fps message and in the help
// text, as the density bounds are in theirs, so a change here has to be made there too.
constexpr double kMinFps = 1;
constexpr double kMaxFps = 1000;
// Android's densities run from 0.75 (ldpi) to 4 (xxxhdpi); leave room on both sides.
constexpr double kMinDensity = 0.5;
constexpr double kMaxDensity = 8;
// No machine this runs on has a terabyte for pictures: a larger budget is a typing mistake.
constexpr uint64_t kMaxPictureBudget = uint64_t{1} << 40;

// "1080x1920"
bool ParseSize(const std::string& text, int& width, int& height) {
  // The first 'x' splits the text, and each side must then be a complete number.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long w = std::strtol(text.c_str(), &end, 10);
  // The width has to end exactly at the 'x', so "10a80x1920" is refused because strtol stops at
  // the 'a'. For "x1920" nothing is read and this test passes, but the width is then 0 and the
  // range test below refuses it.
  if (end != text.c_str() + x) return false;
  long h = std::strtol(text.c_str() + x + 1, &end, 10);
  // Anything after the height fails here, such as the second 'x' of "10x20x30". A missing height
  // reads as 0 and fails too. A number too big for long comes back clamped to the limit of long,
  // which is still outside the range.
  if (*end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  // The outputs are written only once both numbers have passed, so a refused size leaves the
  // caller's values alone. At 16384 or less, both fit an int.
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
    // An empty part needs its own test: strtof reads nothing from it and leaves `end` at the
    // terminator, which looks like a complete number. Without it "0,,1080,1760" would count as
    // four values.
    if (part.empty() || *end != '\0' || v < 0) return false;
    values.push_back(v);
  }
  // X and Y may be 0, but the width and height may not: a width of 0 in HostOptions already means
  // the whole screen. Too few or too many parts are refused here as well, including an empty text,
  // which gives no parts.
  if (values.size() != 4 || values[2] <= 0 || values[3] <= 0) return false;
  for (int i = 0; i < 4; ++i) area[i] = values[static_cast<size_t>(i)];
  return true;
}

}  // namespace

// Returns a string literal, so the caller must not free it. The defaults quoted in the text are
// copies of the initial values in HostOptions, such as 60 for fps and 4294967296 for 4 << 30, and
// have to be kept in step by hand.
const char* HostUsage() {
  // In this raw string, line breaks and quotes stand as they are printed. A closing parenthesis
  // directly followed by a double quote would end it, so the help text must not contain that pair.
  return R"(Usage: tessary [options]
Runs Tessary on a scene: in a desktop window, or headless with a script and a JSON event log.
Without --headless it opens a window (it needs a display; see docs/rendering.md for Xvfb).

  --headless              run without a window (offscreen; scripted input)
  --scene FILE            scene file (default: the bundled content/scenes/demo.json)
  --script FILE           headless script, one command a line (below; docs/command-line.md)
  --events FILE           write the event log as JSON lines to FILE ("-": standard output)
  --keep-going            a failed script command does not change the exit status
  --fps N                 frames per second, 1 to 1000 (default 60)
  --clock real|manual     real: frames paced in wall time (default); manual: each frame
                          advances time by exactly 1/fps, as fast as the CPU allows
  --seed N                seed of the run's random draws (default: fixed on the manual
                          clock, fresh on the real one; written to the event log as "seed")
  --data-dir DIR          persistent data folder (default $XDG_DATA_HOME/tessary, else
                          ~/.local/share/tessary); created when missing
  --assets-dir DIR        packaged assets folder (default the build's content/assets)
  --open-with CMD         command that opens a loaded add-on file (default xdg-open; "" = none)
  --open-url-with CMD     command that opens a web or store address (default xdg-open;
                          "" = none)
  --package-id ID         the app's package identifier (default com.velthorn.tessary)
  --review ok|fail-request|fail-launch
                          how the store's in-app review stand-in answers (default ok)
  --review-latency S      seconds each review operation takes (default 0)
  --analytics available|REASON
                          the analytics dependency check's answer (default available)
  --content-server URL    the publisher's content server that "{server}" in an add-on's
                          address stands for (default none: such an add-on cannot load)
  --ca-file FILE          trust the CAs of the PEM file FILE besides the system's (a staging
                          server with its own CA)
  --max-addon-bytes N     the largest add-on a load accepts, in bytes (default 4294967296)
  --game-dir DIR          folder whose presence means the game is installed
                          (default /storage/emulated/0/Android/data/com.mojang.minecraftpe)
  --device-language CODE  device language as an ISO code such as "de" (default: from
                          LC_ALL, LC_MESSAGES or LANG)
  --screen WxH            screen size in pixels (headless default 1080x1920; in a window,
                          its starting size, default 450x800)
  --safe-area X,Y,W,H     the part of the screen free of notches and bars, pixels from the
                          bottom-left corner (default: the whole screen)
  --density D             pixels per density-independent unit at 1080 pixels across, which
                          size the ads, the banners and the message box (default 2.625, a
                          1080x1920 phone; another screen or window size is that phone
                          scaled)
  --ads FILE              settings of the simulated ad network (latency, fill rate, reward
                          time...; default content/ads/settings.json)
  --picture-budget N      memory all of a scene's pictures may take (every copy counted), in
                          bytes or with KiB, MiB or GiB (default 256MiB); a scene over it
                          does not load, and the error names its three largest pictures
  --version               print the version and exit
  --list-types            print every component type with its fields, properties and
                          methods as JSON and exit (--markdown: as docs/components.md)
  --check                 validate --scene (and --script, if given) without running the
                          app; exit 0, or 1 with the error
  --watch                 in a window: start the run anew (same data folder) whenever the
                          scene, a file of its "assetFiles" or a picture they name changes;
                          a scene with an error keeps the running one and shows the error
  --mark-first-frame      write "tessary: first frame" to standard error when the window
                          first shows a drawn frame, headless when the first frame is
                          drawn (start-up measurements)
  --help                  show this help and exit

Script commands: wait 1.5s | frames N | wait-for TIMEOUT CONDITION | tap PATH |
drag PATH DX DY | back | focus on|off | call PATH METHOD [ARG] | set PATH NAME VALUE |
dump PATH | screenshot FILE | ad NETWORK FORMAT ACTION | reload | quit

  wait-for 10s http state=Success
  wait-for 5s /Canvas/OpenMod/OpenButton activeInHierarchy=true
                          run frames until an event-log record with those fields is written
                          (since the previous wait-for), or until the object's state (as
                          `dump` names it) has those values; TIMEOUT is wall time on either
                          clock, and running out of it is a script error
  reload                  start the run anew on the same data folder, every file read again;
                          the script goes on in the new run (in the old one, with the error
                          shown, when the scene has an error)

Exit status: 0 when the run ended; 1 when the scene or script is bad or missing, or the run
could not start; 2 on a usage error; 3 when a script command failed or a wait-for timed out
(the script still runs to its end; --keep-going makes that 0).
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
    {"--open-url-with", &HostOptions::openUrlWith},
    {"--package-id", &HostOptions::packageId},
    {"--analytics", &HostOptions::analytics},
    {"--content-server", &HostOptions::contentServer},
    {"--ca-file", &HostOptions::caFile},
    {"--ads", &HostOptions::ads},
    {"--device-language", &HostOptions::deviceLanguage},
};

// Decimal digits only, within 64 bits.
bool ParseSeed(const std::string& value, std::optional<uint64_t>& seed) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so a longer text is refused at
  // once. Leading zeros count towards that length.
  if (value.empty() || value.size() > 20) return false;
  uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently. With n
    // at 1844674407370955161, a next digit of 5 gives exactly the largest value and passes, while
    // a 6 lowers the limit to 1844674407370955160 and is refused.
    if (n > (UINT64_MAX - digit) / 10) return false;
    n = n * 10 + digit;
  }
  // Set only on success, so after a failure the caller's optional still holds what it held before.
  seed = n;
  return true;
}

// "268435456", "512KiB", "256MiB", "1GiB": a whole number of bytes, or of binary units; not 0.
bool ParseBytes(const std::string& value, uint64_t& bytes) {
  // Each unit is paired with the power of two it stands for, so applying it is a left shift. The
  // match is case-sensitive: "256mib" keeps its letters and fails as a number.
  constexpr std::pair<std::string_view, int> kUnits[] = {{"KiB", 10}, {"MiB", 20}, {"GiB", 30}};
  std::string_view digits = value;
  int shift = 0;
  for (auto& [unit, unitShift] : kUnits) {
    // The text must be longer than the unit, so a bare "MiB" is not stripped; it goes to ParseSeed
    // whole and is refused for its letters.
    if (digits.size() > unit.size() && digits.ends_with(unit)) {
      digits.remove_suffix(unit.size());
      shift = unitShift;
      break;
    }
  }
  std::optional<uint64_t> n;
  // The limit is shifted down instead of the number being shifted up, so a huge count cannot wrap
  // past the test. For GiB the limit becomes 2^40 >> 30 = 1024, so "1024GiB" passes and "1025GiB"
  // does not.
  if (!ParseSeed(std::string(digits), n) || *n == 0 || *n > (kMaxPictureBudget >> shift))
    return false;
  // "256MiB" arrives here as 256 with a shift of 20 and gives 268435456; a plain number has a
  // shift of 0 and stays as it is.
  bytes = *n << shift;
  return true;
}

// Options whose value must be read; false with `error` set when it does not fit.
bool ReadValue(std::string_view name, const std::string& value, HostOptions& options,
               std::string& error) {
  // TakesValue reads the same table, so a new plain-text option needs only a field in HostOptions
  // and a row there. Any text is accepted at this point, an empty one included, which is how
  // --open-with "" selects no command.
  for (auto& [option, member] : kTextOptions) {
    if (name == option) {
      options.*member = value;
      return true;
    }
  }
  if (name == "--fps") {
    auto fps = ScriptNumbers::Decimal(value);
    // The value is tested for presence before it is read, and the default stays in place unless
    // the number is within both bounds.
    if (fps && *fps >= kMinFps && *fps <= kMaxFps) {
      options.fps = *fps;
      return true;
    }
    error = "--fps needs a number between 1 and 1000";
  } else if (name == "--review") {
    // Stored before it is checked, as --clock is below. A wrong word does not get out, because the
    // caller returns no options at all when this function fails.
    options.review = value;
    if (value == "ok" || value == "fail-request" || value == "fail-launch") return true;
    error = "--review is ok, fail-request or fail-launch";
  } else if (name == "--review-latency") {
    auto seconds = ScriptNumbers::Decimal(value);
    if (seconds && *seconds >= 0) {
      options.reviewLatency = *seconds;
      return true;
    }
    error = "--review-latency needs seconds, 0 or more";
  } else if (name == "--clock") {
    // Any word but "manual" gives false, so the next line is what tells "real" from a typing
    // mistake.
    options.manualClock = value == "manual";
    if (value == "real" || value == "manual") return true;
    error = "--clock is real or manual";
  } else if (name == "--max-addon-bytes") {
    std::optional<uint64_t> bytes;
    // Shares the digits-only reader with --seed, so units such as "4GiB" are refused here, unlike
    // in --picture-budget. 0 is refused as well.
    if (ParseSeed(value, bytes) && *bytes > 0) {
      options.maxAddonBytes = *bytes;
      return true;
    }
    error = "--max-addon-bytes needs a whole number of bytes, 1 or more";
  } else if (name == "--seed") {
    // Passes the optional itself, so a given seed of 0 stays distinct from no seed.
    if (ParseSeed(value, options.seed)) return true;
    error = "--seed needs a whole number from 0 to 18446744073709551615";
  } else if (name == "--screen") {
    if (ParseSize(value, options.screenWidth, options.screenHeight)) return true;
    error = "--screen needs WIDTHxHEIGHT in pixels, such as 1080x1920";
  } else if (name == "--density") {
    auto density = ScriptNumbers::Decimal(value);
    if (density && *density >= kMinDensity && *density <= kMaxDensity) {
      options.density = *density;
      return true;
    }
    error = "--density needs a number between 0.5 and 8, such as 2.625";
  } else if (name == "--safe-area") {
    if (ParseArea(value, options.safeArea)) return true;
    error = "--safe-area needs X,Y,WIDTH,HEIGHT in pixels, such as 0,80,1080,1760";
  } else if (name == "--picture-budget") {
    if (ParseBytes(value, options.pictureBudget)) return true;
    error =
        "--picture-budget needs a number of bytes, such as 268435456, 512KiB, 256MiB or "
        "1GiB (1 byte to 1024GiB)";
  }
  // Each failing branch above arrives here with `error` set. A name without a branch would arrive
  // with it unset, so every option that TakesValue accepts needs its own branch or a table row.
  return false;
}

// Tells the parser whether to consume the next argument. An option handled in ReadValue but absent
// here would be reported as unknown and never reach its branch.
bool TakesValue(std::string_view name) {
  for (auto& [option, member] : kTextOptions)
    if (name == option) return true;
  return name == "--fps" || name == "--review" || name == "--review-latency" || name == "--clock" ||
         name == "--seed" || name == "--screen" || name == "--safe-area" || name == "--density" ||
         name == "--picture-budget" || name == "--max-addon-bytes";
}

}  // namespace

// `error` is written only on failure. When an option is repeated, the later value replaces the
// earlier one.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error) {
  HostOptions options;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Only recorded, like the other flags: parsing goes on, so a bad option after --help is still
    // a usage error. Acting on the flag is left to the caller.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--keep-going") {
      options.keepGoing = true;
    } else if (arg == "--list-types") {
      options.listTypes = true;
    } else if (arg == "--markdown") {
      options.markdown = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--mark-first-frame") {
      options.markFirstFrame = true;
    } else if (arg == "--watch") {
      options.watch = true;
    } else if (TakesValue(arg)) {
      // Checked before the index moves, so argv is not read past its last argument.
      if (i + 1 >= argc) {
        error = "option " + std::string(arg) + " needs a value";
        return std::nullopt;
      }
      // The increment takes the next argument whatever it looks like: "--scene --check" makes
      // "--check" the scene's path and does not turn checking on.
      if (!ReadValue(arg, argv[++i], options, error)) return std::nullopt;
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  // Tested after the loop, when both flags are final, so the order in which the two options are
  // given does not matter.
  if (options.watch && options.headless) {
    // A headless run is repeatable only when its script says when the scene is read again.
    error = "--watch needs a window; a headless run reloads with the script command 'reload'";
    return std::nullopt;
  }
  return options;
}
