// tessary: runs the app's scene in a window or headless with a script and an event log.
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/register_app_types.h"
#include "hosts/tessary/options.h"
#include "hosts/tessary/script_runner.h"
#include "platform/ads/simulated/simulated_ads.h"
#include "platform/ads/simulated/simulated_ads_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/files/paths.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/window_target.h"
#include "platform/runtime/runtime.h"
#include "platform/services/crash_reporter.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/clock.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/screen.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;
// A phone-shaped window that fits a laptop screen.
constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 800;

// Where frames go: an offscreen surface (headless) or a window.
struct Display {
  std::unique_ptr<platform::WindowTarget> window;
  std::unique_ptr<platform::OffscreenTarget> offscreen;
  std::unique_ptr<platform::Renderer> renderer;
};

Display OpenDisplay(const HostOptions& options) {
  Display d;
  if (options.headless) {
    int w = options.screenWidth > 0 ? options.screenWidth : platform::Screen::kDefaultWidth;
    int h = options.screenHeight > 0 ? options.screenHeight : platform::Screen::kDefaultHeight;
    platform::Screen::SetSize(w, h);
    d.offscreen = std::make_unique<platform::OffscreenTarget>(w, h);
    d.renderer = std::make_unique<platform::Renderer>(*d.offscreen);
    d.renderer->SetOnDemand(true);
  } else {
    platform::WindowTarget::Options window;
    window.width = options.screenWidth > 0 ? options.screenWidth : kWindowWidth;
    window.height = options.screenHeight > 0 ? options.screenHeight : kWindowHeight;
    d.window = std::make_unique<platform::WindowTarget>(window);
    int w = 0, h = 0;
    d.window->DrawableSize(w, h);
    platform::Screen::SetSize(w, h);
    d.window->onResize = [](int width, int height) { platform::Screen::SetSize(width, height); };
    d.renderer = std::make_unique<platform::Renderer>(*d.window);
  }
  const float* a = options.safeArea;
  if (a[2] > 0) platform::Screen::SetSafeArea({a[0], a[1], a[2], a[3]});
  return d;
}

std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  return path;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + path + "'");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

int Run(const HostOptions& options) {
  const std::string content = TESSARY_DEFAULT_CONTENT_DIR;
  std::string scenePath = options.scene.empty() ? content + "/scenes/demo.json" : options.scene;
  std::string assets =
      Absolute(options.assetsDir.empty() ? content + "/assets" : options.assetsDir);
  std::string data =
      options.dataDir.empty() ? platform::AppFolders::DefaultDataPath() : options.dataDir;

  if (!options.events.empty()) platform::EventLog::Instance().Open(options.events);

  std::vector<ScriptRunner::Command> commands;
  if (!options.script.empty())
    commands = ScriptRunner::Parse(ReadText(options.script), options.script);

  std::unique_ptr<platform::Clock> clock;
  if (options.manualClock)
    clock = std::make_unique<platform::ManualClock>(options.fps);
  else
    clock = std::make_unique<platform::RealClock>(options.fps);
  // The run exists before its folders and display: they are the run's.
  auto running = std::make_unique<platform::Runtime>(*clock);

  platform::AppFolders::Set(data, assets);
  data = Absolute(data);
  platform::AppFolders::Set(data, assets);
  platform::KeyValueStore prefs(platform::Paths::Combine(data, "prefs.sqlite"));
  platform::KeyValueStore::SetInstance(&prefs);
  platform::CrashReporter::Instance().SetReportFile(
      platform::Paths::Combine(data, "crash-reports.jsonl"));

  platform::Device::Configure({options.openWith, options.gameDir, options.deviceLanguage});
  platform::Device::InstallDesktopClasses(nullptr);

  RegisterAppTypes(platform::TypeRegistry::Instance());
  platform::SceneLoader::SetAssetRoot(assets);
  platform::FontCache::Instance().SetDefaultFontFile(content + "/fonts/DejaVuSans.ttf");
  platform::Audio::UseDummyDriver(options.headless);

  Display display;
  try {
    display = OpenDisplay(options);
  } catch (const platform::IOError& e) {
    if (options.headless) throw;
    std::cerr << "tessary: " << e.what()
              << "\nThere is no display to open a window on. Run headless (--headless, see "
                 "'tessary --help'), or on a virtual display: xvfb-run -s '-screen 0 1280x1024x24' "
                 "tessary ..."
              << std::endl;
    platform::EventLog::Instance().Close();
    return kExitFailure;
  }

  // The ad SDKs here are a simulated test network, read from content/ads.
  auto adSettings = platform::ads::SimulatedAdsSettings::Defaults();
  adSettings.contentDir = content + "/ads";
  std::string adFile = options.ads.empty() ? content + "/ads/settings.json" : options.ads;
  adSettings = platform::ads::SimulatedAdsSettings::FromFile(adFile, adSettings);
  platform::ads::SimulatedAds ads(adSettings);

  int exitCode = 0;
  {
    platform::Runtime& runtime = *running;
    // Before the scene loads: components may call the SDKs as they wake.
    ads.Install(runtime);
    try {
      platform::SceneLoader::LoadFile(scenePath, runtime.GetScene());
    } catch (const platform::SceneError& e) {
      std::cerr << "tessary: " << e.what() << std::endl;
      platform::EventLog::Instance().Write("error",
                                           {{"type", "SceneError"}, {"message", e.what()}});
      exitCode = kExitFailure;
    }
    if (exitCode == 0) {
      ScriptRunner script(runtime, std::move(commands), options.script);
      // Raw input first (window events, script commands), then the platform takes it in.
      platform::WindowTarget* window = display.window.get();
      if (window) {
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
      if (window) {
        while (!window->CloseRequested() && !script.QuitRequested()) runtime.RunFrame();
      } else {
        while (!script.Finished()) runtime.RunFrame();
      }
    }
    // The SDK threads run app code that the scene owns: stop them first.
    ads.Stop();
    runtime.Shutdown();
    if (display.window) display.window->onFocus = nullptr;
    running.reset();
  }
  display.renderer.reset();
  display.window.reset();
  display.offscreen.reset();
  platform::Audio::Close();
  platform::KeyValueStore::SetInstance(nullptr);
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
  try {
    return Run(*options);
  } catch (const std::exception& e) {
    std::cerr << "tessary: " << e.what() << std::endl;
    return kExitFailure;
  }
}
