#include "fuzz/fuzz_world.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/register_app_types.h"
#include "platform/audio/audio.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/core/unhandled_errors.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/clock.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/screen.h"

namespace tessary_fuzz {

namespace {

// A small screen: the drawing code runs the same, at a fraction of the pixels.
constexpr int kScreenWidth = 108;
constexpr int kScreenHeight = 192;
constexpr int kFramesPerInput = 3;

struct World {
  std::string folder;
  std::string assets;
  // A run is always going, so the readers that use the prefs or the folders find them; a scene
  // input gets a fresh run of its own instead (RunSceneFile). Each run opens the prefs anew.
  platform::ManualClock clock{60};
  std::unique_ptr<platform::Runtime> run;
};

World& TheWorld() {
  static World world;
  return world;
}

// The run's share of the world, as the headless host sets it on its runtime.
void SetUpRun(World& w) {
  platform::AppFolders::Set(w.folder + "/data", w.assets);
  platform::Device::Configure({"true", w.folder + "/game", "en"});
  platform::Screen::SetSize(kScreenWidth, kScreenHeight);
  platform::SceneLoader::SetAssetRoot(w.assets);
  platform::KeyValueStore::OpenForRun(w.folder + "/data/prefs.sqlite");
}

void StartWorldRun(World& w) {
  w.run = std::make_unique<platform::Runtime>(w.clock);
  SetUpRun(w);
}

}  // namespace

void EnsureWorld() {
  World& w = TheWorld();
  if (!w.folder.empty()) return;
  // One folder per process: ./dev fuzz runs a process per core.
  w.folder =
      (std::filesystem::temp_directory_path() / ("tessary-fuzz-" + std::to_string(::getpid())))
          .string();
  std::filesystem::create_directories(w.folder + "/data");
  w.assets = w.folder + "/assets";
  std::filesystem::create_directories(w.assets);
  // The packaged pictures are there too, so scenes from content/ find theirs.
  std::filesystem::copy(
      std::string(TESSARY_SOURCE_DIR) + "/content/assets", w.assets,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  platform::Log::SetQuiet(true);
  platform::UnhandledErrors::SetHandler([](std::exception_ptr, const std::string&) {});
  platform::Device::InstallDesktopClasses(nullptr);
  RegisterAppTypes(platform::TypeRegistry::Instance());
  platform::FontCache::Instance().SetDefaultFontFile(std::string(TESSARY_SOURCE_DIR) +
                                                     "/content/fonts/DejaVuSans.ttf");
  platform::Audio::UseDummyDriver(true);
  StartWorldRun(w);
  // The scratch folder goes when the process ends normally; a crash leaves it for a look.
  std::atexit([] {
    TheWorld().run.reset();  // while the event log it writes to still exists
    std::error_code ignored;
    std::filesystem::remove_all(TheWorld().folder, ignored);
  });
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
  std::string path = TheWorld().folder + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

const std::string& ScratchAssets() {
  return TheWorld().assets;
}

void RunSceneFile(const std::string& path) {
  // Fonts are cached by path and read lazily from their file: a cached one would hide the next
  // input written to the same name, and be read from a file rewritten under it.
  platform::FontCache::Instance().Clear();
  platform::ManualClock clock(60);
  platform::OffscreenTarget target(kScreenWidth, kScreenHeight);
  platform::Renderer renderer(target);
  renderer.SetOnDemand(true);
  World& w = TheWorld();
  w.run.reset();  // one runtime runs at a time
  {
    platform::Runtime runtime(clock);
    SetUpRun(w);
    bool loaded = true;
    try {
      platform::SceneLoader::LoadFile(path, runtime.GetScene());
    } catch (const platform::Error&) {
      loaded = false;
    }
    if (loaded) {
      platform::EventSystem::Install(runtime);
      renderer.Attach(runtime);
      for (int i = 0; i < kFramesPerInput; ++i) runtime.RunFrame();
      renderer.RenderFrame(runtime.GetScene());
    }
    runtime.Shutdown();
  }
  StartWorldRun(w);
}

}  // namespace tessary_fuzz
