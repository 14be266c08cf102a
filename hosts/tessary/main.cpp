// tessary: runs the app's scene in a window or headless with a script and an event log.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "app/register_app_types.h"
#include "hosts/tessary/display.h"
#include "hosts/tessary/error_banner.h"
#include "hosts/tessary/host_commands.h"
#include "hosts/tessary/options.h"
#include "hosts/tessary/script_parser.h"
#include "hosts/tessary/script_runner.h"
#include "hosts/tessary/watch_scene.h"
#include "platform/ads/simulated/simulated_ads.h"
#include "platform/ads/simulated/simulated_ads_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/random.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_settings.h"
#include "platform/core/type_registry.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/files/paths.h"
#include "platform/net/download_file.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_prefetch.h"
#include "platform/runtime/runtime.h"
#include "platform/services/crash_reporter.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/message_dialog.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitScriptError = 3;

// Where a run reads and writes.
struct RunPaths {
  std::string content = TESSARY_DEFAULT_CONTENT_DIR;
  std::string scene;
  std::string assets;
  std::string data;
};

std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  return path;
}

// Bad input that stops the run before it starts: the message goes to stderr, the exit status is 1.
void RequireFile(const std::string& path, const std::string& what) {
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    throw std::runtime_error(what + " '" + path + "' not found");
}

// ---- setting up -------------------------------------------------------------------------------

RunPaths ResolvePaths(const HostOptions& options) {
  RunPaths paths;
  paths.scene = options.scene.empty() ? paths.content + "/scenes/demo.json" : options.scene;
  // The build's assets folder: content/assets with the add-ons built from content/addons.
  paths.assets =
      Absolute(options.assetsDir.empty() ? TESSARY_DEFAULT_ASSETS_DIR : options.assetsDir);
  paths.data = options.dataDir.empty() ? platform::AppFolders::DefaultDataPath() : options.dataDir;
  return paths;
}

std::vector<ScriptCommand> LoadScript(const HostOptions& options) {
  if (options.script.empty()) return {};
  RequireFile(options.script, "script");
  return ScriptParser::ParseFile(options.script);
}

// The app's services of this run: stored settings, crash reports, the device, types, fonts, sound.
void SetUpServices(platform::Runtime& run, RunPaths& paths, const HostOptions& options) {
  // Setting the folders creates the data folder, which then has a full path.
  platform::AppFolders::Set(paths.data, paths.assets);
  paths.data = Absolute(paths.data);
  platform::AppFolders::Set(paths.data, paths.assets);
  // Partial downloads that a killed run left behind.
  platform::DownloadFile::RemoveStaleTemporaryFiles(paths.data);
  platform::KeyValueStore::OpenForRun(platform::Paths::Combine(paths.data, "prefs.sqlite"));
  platform::CrashReporter::Instance().SetReportFile(
      platform::Paths::Combine(paths.data, "crash-reports.jsonl"));

  platform::Device::Configure({options.openWith, options.gameDir, options.deviceLanguage,
                               options.openUrlWith, options.packageId, options.review,
                               options.reviewLatency, options.analytics, options.contentServer,
                               options.caFile, options.maxAddonBytes});
  platform::Device::InstallDesktopClasses(nullptr);

  RegisterAppTypes(platform::TypeRegistry::Instance());
  run.GetSceneSettings() = {paths.assets, options.pictureBudget};
  platform::FontCache::Instance().SetDefaultFontFile(paths.content + "/fonts/DejaVuSans.ttf");
  platform::Audio::UseDummyDriver(options.headless);
}

// The ad SDKs here are a simulated test network, read from content/ads. It speaks the device's
// language, which a real network reads from the device at start.
std::unique_ptr<platform::ads::SimulatedAds> MakeAds(const RunPaths& paths,
                                                     const HostOptions& options) {
  auto settings = platform::ads::SimulatedAdsSettings::Defaults();
  settings.contentDir = paths.content + "/ads";
  std::string file = options.ads.empty() ? paths.content + "/ads/settings.json" : options.ads;
  settings = platform::ads::SimulatedAdsSettings::FromFile(file, settings);
  settings.language = options.deviceLanguage.empty()
                          ? platform::Device::SystemLanguageName()
                          : platform::Device::LanguageNameFromLocale(options.deviceLanguage);
  return std::make_unique<platform::ads::SimulatedAds>(settings);
}

std::unique_ptr<platform::Clock> MakeClock(const HostOptions& options) {
  if (options.manualClock) return std::make_unique<platform::ManualClock>(options.fps);
  return std::make_unique<platform::RealClock>(options.fps);
}

// ---- running ----------------------------------------------------------------------------------

// A scene that cannot be read: told on standard error and in the event log.
void ReportSceneError(const std::exception& e) {
  std::cerr << "tessary: " << e.what() << std::endl;
  auto* error = dynamic_cast<const platform::Error*>(&e);
  platform::EventLog::Instance().Write(
      "error", {{"type", error ? error->TypeName() : "Error"}, {"message", e.what()}});
}

// "" when the scene loaded, else its error (reported).
std::string LoadScene(const std::string& path, platform::Runtime& runtime) {
  try {
    if (auto document = platform::ScenePrefetch::TakeDocument(path))
      platform::SceneLoader::LoadJson(*document, path, runtime.GetScene());
    else
      platform::SceneLoader::LoadFile(path, runtime.GetScene());
    return "";
  } catch (const platform::SceneError& e) {
    ReportSceneError(e);
    return e.what();
  }
}

// Raw input first (window events, script commands), then the platform takes it in.
void ConnectInput(platform::Runtime& runtime, Display& display, ScriptRunner& script,
                  platform::ads::SimulatedAds& ads) {
  if (auto* window = display.window.get()) {
    window->onFocus = [&runtime](bool hasFocus) { runtime.SetFocus(hasFocus); };
    runtime.AddStepHook(platform::Runtime::Step::Input, [window] { window->PumpEvents(); });
  }
  script.SetAdCommand(
      [&ads](const std::string& network, const std::string& format, const std::string& action) {
        ads.ScriptCommand(network, format, action);
      });
  runtime.AddStepHook(platform::Runtime::Step::Input, [&script] { script.OnFrame(); });
  platform::EventSystem::Install(runtime);
  display.renderer->Attach(runtime);
}

// Shows the device's message box texts in the dialog for as long as it is in scope.
class MessagePresenter {
 public:
  explicit MessagePresenter(platform::MessageDialog& dialog) {
    platform::Device::SetMessagePresenter(
        [&dialog](const std::string& text) { dialog.Show(text); });
  }
  ~MessagePresenter() { platform::Device::SetMessagePresenter(nullptr); }
  MessagePresenter(const MessagePresenter&) = delete;
  MessagePresenter& operator=(const MessagePresenter&) = delete;
};

// A window's sound device opens on a thread once the first frame is out, so the window does not
// wait for it (a tenth of a second where there is none); a tap before then plays nothing. A
// headless run opens the dummy device at its first play: a run that plays nothing then ends
// without waiting for the device to drain.
void OpenSound(platform::Runtime& runtime, const HostOptions& options) {
  if (options.headless) {
    platform::Audio::OpenAtFirstPlay(true);
    return;
  }
  runtime.AddStepHook(platform::Runtime::Step::Render, [] { platform::Audio::OpenInBackground(); });
}

// Headless start-up measurements: every frame is drawn, and the first one drawn is marked after
// the renderer's own step, as the window marks its first present.
void MarkFirstDrawnFrame(platform::Runtime& runtime, Display& display) {
  platform::Renderer* renderer = display.renderer.get();
  renderer->SetOnDemand(false);
  runtime.AddStepHook(platform::Runtime::Step::Render, [renderer, marked = false]() mutable {
    if (marked || renderer->FramesDrawn() == 0) return;
    marked = true;
    std::fputs("tessary: first frame\n", stderr);
  });
}

// Why the frames stopped: the run ended, or it is to start anew (`reload` in the script, or a
// change to the scene's files that --watch saw: `changed` names them).
struct FramesEnd {
  bool reload = false;
  std::vector<std::string> changed;
};

// Headless: until the script ends; in a window: until it is closed or the script quits. Either
// way until the app asks to end, or until a reload.
FramesEnd RunFrames(platform::Runtime& runtime, Display& display, ScriptRunner& script,
                    WatchScene* watch) {
  FramesEnd end;
  auto window = display.window.get();
  while (window ? !window->CloseRequested() && !script.QuitRequested() : !script.Finished()) {
    if (runtime.QuitRequested()) break;
    runtime.RunFrame();
    // Between frames: the run that ends must not be inside one of its own steps.
    if (script.TakeReloadRequest()) end.reload = true;
    if (watch) end.changed = watch->TakeChanges();
    if (end.reload || !end.changed.empty()) {
      end.reload = true;
      break;
    }
  }
  return end;
}

// A scripted run on the manual clock repeats by default; a real-clock run draws anew. Either way
// the seed is in the log, so any run can be repeated with --seed.
void SeedRun(platform::Runtime& running, const HostOptions& options) {
  uint64_t seed = platform::Random::kDefaultSeed;
  if (options.seed) {
    seed = *options.seed;
  } else if (!options.manualClock) {
    std::random_device device;
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  }
  running.GetRandom().Seed(seed);
  platform::EventLog::Instance().Write("seed", {{"seed", seed}});
}

// ---- launches ---------------------------------------------------------------------------------

// One launch of the app. A reload makes all of it again, as a fresh start would, on the same data
// folder and display; the script and the event log go on.
struct Launch {
  std::unique_ptr<platform::Clock> clock;
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<platform::ads::SimulatedAds> ads;
  std::unique_ptr<platform::MessageDialog> messages;
  std::unique_ptr<MessagePresenter> presenter;
  std::unique_ptr<ErrorBanner> banner;
};

// The run exists before its folders and display: they are the run's.
std::unique_ptr<Launch> StartLaunch(RunPaths& paths, const HostOptions& options) {
  auto launch = std::make_unique<Launch>();
  launch->clock = MakeClock(options);
  launch->runtime = std::make_unique<platform::Runtime>(*launch->clock);
  SeedRun(*launch->runtime, options);
  launch->ads = MakeAds(paths, options);
  SetUpServices(*launch->runtime, paths, options);
  return launch;
}

// Loads the scene and hooks the host into the launch's frames; "", or the scene's error.
std::string ShowScene(const RunPaths& paths, const HostOptions& options, Display& display,
                      Launch& launch, ScriptRunner& script, bool first) {
  platform::Runtime& runtime = *launch.runtime;
  // Before the scene loads: components may call the SDKs as they wake.
  launch.ads->Install(runtime);
  if (!first && display.window)
    display.window->SetFrameShape(platform::Canvas::kDefaultReferenceResolution);
  std::string error = LoadScene(paths.scene, runtime);
  // The window keeps the shape the scene was made for, before the first frame.
  if (error.empty() && display.window)
    display.window->SetFrameShape(platform::Canvas::ReferenceResolutionOf(&runtime.GetScene()));
  script.Attach(runtime);
  ConnectInput(runtime, display, script, *launch.ads);
  // The device's message box as a phone shows it, headless too, so screenshots show it.
  launch.messages = std::make_unique<platform::MessageDialog>(runtime);
  launch.presenter = std::make_unique<MessagePresenter>(*launch.messages);
  launch.banner = std::make_unique<ErrorBanner>(runtime.GetScene());
  if (first && options.headless && options.markFirstFrame) MarkFirstDrawnFrame(runtime, display);
  OpenSound(runtime, options);
  return error;
}

void EndLaunch(std::unique_ptr<Launch>& launch, Display* display) {
  launch->presenter.reset();
  launch->messages.reset();
  launch->banner.reset();
  // The SDK threads run app code that the scene owns: stop them first.
  launch->ads->Stop();
  launch->runtime->Shutdown();
  if (display && display->window) display->window->onFocus = nullptr;
  launch->runtime.reset();
  launch.reset();
}

// A new launch once the scene reads without an error; with one, the running launch goes on and
// the error is shown over it. True when the new launch runs the scene.
bool Relaunch(RunPaths& paths, const HostOptions& options, Display& display,
              std::unique_ptr<Launch>& launch, ScriptRunner& script,
              const std::vector<std::string>& changed) {
  if (changed.empty()) {
    platform::EventLog::Instance().Write("reload", {{"cause", "script"}});
  } else {
    platform::EventLog::Instance().Write("reload", {{"cause", "watch"}, {"files", changed}});
    std::cerr << "tessary: " << changed.front()
              << (changed.size() > 1 ? " and " + std::to_string(changed.size() - 1) + " more" : "")
              << " changed: starting the scene anew" << std::endl;
  }
  try {
    // The same reading a load makes, on a scene of its own that never wakes.
    platform::SceneLoader::CheckFile(paths.scene, launch->runtime->GetSceneSettings());
  } catch (const std::exception& e) {
    ReportSceneError(e);
    launch->banner->Show(std::string("Not reloaded; the run before goes on.\n") + e.what());
    return false;
  }
  script.Detach();
  EndLaunch(launch, &display);
  script.DropRecords();
  launch = StartLaunch(paths, options);
  ApplyScreen(display, options);
  // Only a file changed between the check and the load gets here with an error.
  std::string error = ShowScene(paths, options, display, *launch, script, false);
  if (error.empty()) return true;
  launch->banner->Show("Not loaded: " + error);
  return false;
}

// Runs the scene with the script, launch after launch; the exit status. Ends the last launch.
int RunScene(RunPaths& paths, const HostOptions& options, Display& display,
             std::unique_ptr<Launch>& launch, ScriptRunner& script) {
  int exitCode = kExitFailure;
  if (ShowScene(paths, options, display, *launch, script, true).empty()) {
    std::unique_ptr<WatchScene> watch;
    if (options.watch) {
      watch = std::make_unique<WatchScene>(paths.scene, paths.assets);
      watch->Refresh(true);
    }
    for (;;) {
      FramesEnd end = RunFrames(*launch->runtime, display, script, watch.get());
      if (!end.reload) break;
      bool loaded = Relaunch(paths, options, display, launch, script, end.changed);
      // The script's `reload` failed, as a command that fails does.
      if (!loaded && end.changed.empty()) script.CountError();
      if (watch) watch->Refresh(loaded);
    }
    exitCode = script.Errors() > 0 && !options.keepGoing ? kExitScriptError : 0;
  }
  EndLaunch(launch, &display);
  return exitCode;
}

int Run(const HostOptions& options) {
  RunPaths paths = ResolvePaths(options);
  RequireFile(paths.scene, "scene");
  // The scene is parsed and its pictures decode while the run sets up and the window opens.
  platform::ScenePrefetch ahead(paths.scene, {paths.assets, options.pictureBudget});
  if (!options.caFile.empty()) RequireFile(options.caFile, "CA file");
  std::vector<ScriptCommand> commands = LoadScript(options);

  if (!options.events.empty()) platform::EventLog::Instance().Open(options.events);
  // From the first record on: what the script waits for may come before the scene has loaded.
  auto watch = ScriptRunner::WatchFor(commands);
  ScriptRunner script(std::move(commands), options.script, std::move(watch));
  auto launch = StartLaunch(paths, options);

  int exitCode = kExitFailure;
  if (auto display = OpenDisplayOrExplain(options)) {
    exitCode = RunScene(paths, options, *display, launch, script);
    CloseDisplay(*display);
  } else {
    EndLaunch(launch, nullptr);
  }
  platform::Audio::Close();
  platform::EventLog::Instance().Close();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseHostOptions(argc, argv, error);
  if (!options) {
    std::cerr << "tessary: " << error << "\nTry 'tessary --help'." << std::endl;
    return kExitUsage;
  }
  if (options->help) {
    std::cout << HostUsage();
    return 0;
  }
  if (options->version) {
    std::cout << "tessary " << TESSARY_VERSION << std::endl;
    return 0;
  }
  try {
    if (options->listTypes) return ListTypes(*options);
    if (options->check) return CheckScene(*options);
    return Run(*options);
  } catch (const std::exception& e) {
    std::cerr << "tessary: " << e.what() << std::endl;
    return kExitFailure;
  }
}
