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
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/files/paths.h"
#include "platform/services/crash_reporter.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/clock.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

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
  std::string assets = Absolute(options.assetsDir.empty() ? content + "/assets" : options.assetsDir);
  std::string data = options.dataDir.empty() ? platform::AppFolders::DefaultDataPath() : options.dataDir;

  if (!options.events.empty()) platform::EventLog::Instance().Open(options.events);

  std::vector<ScriptRunner::Command> commands;
  if (!options.script.empty()) commands = ScriptRunner::Parse(ReadText(options.script), options.script);

  platform::AppFolders::Set(data, assets);
  data = Absolute(data);
  platform::AppFolders::Set(data, assets);
  platform::KeyValueStore prefs(platform::Paths::Combine(data, "prefs.sqlite"));
  platform::KeyValueStore::SetInstance(&prefs);
  platform::CrashReporter::Instance().SetReportFile(platform::Paths::Combine(data, "crash-reports.jsonl"));

  platform::Device::Configure({options.openWith, options.gameDir, options.deviceLanguage});
  platform::Device::InstallDesktopClasses(nullptr);

  RegisterAppTypes(platform::TypeRegistry::Instance());
  platform::SceneLoader::SetAssetRoot(assets);

  std::unique_ptr<platform::Clock> clock;
  if (options.manualClock)
    clock = std::make_unique<platform::ManualClock>(options.fps);
  else
    clock = std::make_unique<platform::RealClock>(options.fps);
  int exitCode = 0;
  {
    platform::Runtime runtime(*clock);
    try {
      platform::SceneLoader::LoadFile(scenePath, runtime.GetScene());
    } catch (const platform::SceneError& e) {
      std::cerr << "tessary: " << e.what() << std::endl;
      platform::EventLog::Instance().Write("error", {{"type", "SceneError"}, {"message", e.what()}});
      exitCode = kExitFailure;
    }
    if (exitCode == 0) {
      ScriptRunner script(runtime, std::move(commands), options.script);
      runtime.AddStepHook(platform::Runtime::Step::Input, [&script] { script.OnFrame(); });
      while (!script.Finished()) runtime.RunFrame();
    }
    runtime.Shutdown();
  }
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
  if (!options->headless) {
    std::cerr << "tessary: this build has no desktop window yet; run it with --headless "
                 "(see 'tessary --help')"
              << std::endl;
    return kExitUsage;
  }
  try {
    return Run(*options);
  } catch (const std::exception& e) {
    std::cerr << "tessary: " << e.what() << std::endl;
    return kExitFailure;
  }
}
