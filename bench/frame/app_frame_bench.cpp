// Frame cost of the app itself (content/scenes/app.json) at 1080 x 1920, page by page, as a user
// walks through it (docs/benchmarks.md, "The app's pages"). One app world for the whole run,
// walked forward once: the benchmarks run in the journey's order and each moves it on to its page.
//   AppCatalogue   the catalogue, its list moved by a pixel each frame
//   AppAddonPage   an add-on's page, its linked scroll moved by a pixel each frame
//   AppDialog      the versions box over the add-on page, its panel moved by a pixel
//   AppOpenMod     the open-mod page with its load at 100 %, the page moved by a pixel
//   AppSideMenu    the side menu open over the catalogue (blurred), the list moved by a pixel
//   AppMenuDrag/N  a finger holding the side menu about N % open, a pixel back and forth each
//                  frame, so the menu, the overlay and the blur change
// Every measured frame changes, so each one is built and drawn whole by the software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/register_app_types.h"
#include "bench/lib/frame_world.h"
#include "platform/ads/simulated/simulated_ads.h"
#include "platform/ads/simulated/simulated_ads_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/input/input_queue.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

enum class Stage { Start, Catalogue, AddonPage, Dialog, OpenMod, SideMenu, MenuDrag };

class AppWorld {
 public:
  AppWorld() {
    platform::Log::SetQuiet(true);
    runtime = std::make_unique<platform::Runtime>(clock);
    _prefs = std::make_unique<bench::ScratchPrefs>("tessary-app-frame-bench");
    const auto& folder = _prefs->Folder();
    std::filesystem::create_directories(folder / "game");
    platform::AppFolders::Set((folder / "data").string(), TESSARY_ASSETS_DIR);
    platform::DeviceSettings device;
    device.openWith = "";
    device.openUrlWith = "";
    device.gameDir = (folder / "game").string();
    device.deviceLanguage = "en";
    platform::Device::Configure(device);
    platform::Device::InstallDesktopClasses(nullptr);
    RegisterAppTypes(platform::TypeRegistry::Instance());
    platform::SceneLoader::SetAssetRoot(TESSARY_ASSETS_DIR);
    platform::FontCache::Instance().SetDefaultFontFile(TESSARY_SOURCE_DIR
                                                       "/content/fonts/DejaVuSans.ttf");
    platform::Audio::UseDummyDriver(true);
    platform::Screen::SetSize(kWidth, kHeight);
    auto settings = platform::ads::SimulatedAdsSettings::Defaults();
    settings.contentDir = TESSARY_SOURCE_DIR "/content/ads";
    _ads =
        std::make_unique<platform::ads::SimulatedAds>(platform::ads::SimulatedAdsSettings::FromFile(
            TESSARY_SOURCE_DIR "/content/ads/settings.json", settings));
    _ads->Install(*runtime);
    platform::SceneLoader::LoadFile(TESSARY_SOURCE_DIR "/content/scenes/app.json",
                                    runtime->GetScene());
    platform::EventSystem::Install(*runtime);
    bench::AttachOffscreen(*runtime, kWidth, kHeight, target, renderer);
  }

  ~AppWorld() {
    _ads->Stop();
    runtime->Shutdown();
    runtime.reset();
    _prefs.reset();
    platform::Audio::Close();
  }

  // Walks on to `stage`; false when the app does not get there (or it lies behind).
  bool Reach(Stage stage) {
    while (_stage < stage) {
      if (!Step(static_cast<Stage>(static_cast<int>(_stage) + 1))) return false;
      _stage = static_cast<Stage>(static_cast<int>(_stage) + 1);
    }
    return _stage == stage;
  }

  // One measured frame: the object moved a pixel back or forth, the frame run and drawn.
  void NudgeFrame(platform::ScreenObject& o) {
    _nudge = -_nudge;
    auto p = o.Rect().anchoredPosition;
    o.SetAnchoredPosition({p.x, p.y + _nudge});
    runtime->RunFrame();
  }

  // Moves the holding finger, 40 px a frame, until the menu is about `percent` open.
  void HoldMenuOpen(float percent) {
    const float to = _gripOpen.x - _menuWidth * (1 - percent / 100);
    while (_dragAt.x != to) {
      _dragAt.x = _dragAt.x > to ? std::max(_dragAt.x - 40, to) : std::min(_dragAt.x + 40, to);
      platform::InputQueue::PointerMove(_dragAt);
      runtime->RunFrame();
    }
  }

  void DragFrame() {
    _dragAt.x += _nudge;
    _nudge = -_nudge;
    platform::InputQueue::PointerMove(_dragAt);
    runtime->RunFrame();
  }

  // The full-screen ad's object stays once made, inactive while none shows.
  bool AdShowing() const {
    auto* ad = _ads->FullScreenObject();
    return ad && ad->ActiveInHierarchy();
  }

  platform::ScreenObject& Find(const char* path) { return *runtime->GetScene().Find(path); }

  platform::ManualClock clock{60};
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<platform::OffscreenTarget> target;
  std::unique_ptr<platform::Renderer> renderer;

 private:
  bool Active(const char* path) {
    auto* o = runtime->GetScene().Find(path);
    return o && o->ActiveInHierarchy();
  }

  platform::Vector2 Centre(const char* path) {
    auto r = platform::RectTransforms::WorldRect(Find(path));
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  // Frames of manual time; a full-screen ad that shows meanwhile is closed, as a user would.
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      CloseAnyAd();
      runtime->RunFrame();
    }
  }

  // Frames until `done`; real I/O (the add-on's copy, the ad SDK threads) takes its own time.
  bool Until(const std::function<bool()>& done, double seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      runtime->RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  void Tap(const char* path) {
    auto at = Centre(path);
    platform::InputQueue::PointerDown(at);
    runtime->RunFrame();
    platform::InputQueue::PointerUp(at);
    runtime->RunFrame();
  }

  // Whatever full-screen ad shows is closed, a rewarded one after its reward; the commands that
  // name another ad than the one showing do nothing. It goes in the frames that follow.
  void CloseAnyAd() {
    if (!AdShowing()) return;
    for (const char* network : {"admob", "applovin"})
      for (const char* format : {"interstitial", "rewarded", "app-open"}) {
        if (std::string(format) == "rewarded") _ads->ScriptCommand(network, format, "reward");
        _ads->ScriptCommand(network, format, "close");
      }
  }

  bool Step(Stage next) {
    switch (next) {
      case Stage::Start:
        return true;
      case Stage::Catalogue:
        if (!Until([&] { return Active("/Canvas/Consent/AcceptButton"); })) return false;
        Frames(1);
        Tap("/Canvas/Consent/AcceptButton");
        Frames(1.5);  // the consent page's hide animation holds the input meanwhile
        if (!Until([&] { return Active("/Canvas/Loading/StartButton"); })) return false;
        Tap("/Canvas/Loading/StartButton");
        // The app-open ad, once it shows.
        Until([&] { return AdShowing(); }, 5);
        Frames(2);
        return Active("/Canvas/Catalogue/List/Content/Card0");
      case Stage::AddonPage:
        Tap("/Canvas/Catalogue/List/Content/Card0");
        Frames(1.5);
        return Active("/Canvas/Addon/Scroll/Content");
      case Stage::Dialog:
        Tap("/Canvas/Addon/Bottom/Versions");
        Frames(1);
        return Active("/Canvas/VersionsBox/Panel");
      case Stage::OpenMod:
        Tap("/Canvas/VersionsBox/Panel/Ok");
        Frames(1);
        Tap("/Canvas/Addon/Bottom/Get");
        // An interstitial or the rewarded dialog, by the run's draw.
        if (!Until([&] {
              CloseAnyAd();
              if (Active("/Canvas/RewardDialog/Panel/Yes")) Tap("/Canvas/RewardDialog/Panel/Yes");
              return Active("/Canvas/OpenMod/OpenMod");
            }))
          return false;
        Frames(1);
        return true;
      case Stage::SideMenu:
        platform::InputQueue::BackKey();
        Frames(1.2);
        platform::InputQueue::BackKey();
        // The add-on page is marked for an interstitial as it closes, once one has loaded.
        Frames(2);
        Tap("/Canvas/Catalogue/Header/Menu");
        Frames(1.5);
        return Active("/Canvas/SideMenu/Close");
      case Stage::MenuDrag:
        // The finger takes the grip of the open menu; HoldMenuOpen pulls it back from there.
        _menuWidth = platform::RectTransforms::WorldRect(Find("/Canvas/SideMenu")).width;
        _dragAt = _gripOpen = Centre("/Canvas/SideMenu/Grip");
        platform::InputQueue::PointerDown(_dragAt);
        runtime->RunFrame();
        return true;
    }
    return false;
  }

  std::unique_ptr<bench::ScratchPrefs> _prefs;
  std::unique_ptr<platform::ads::SimulatedAds> _ads;
  Stage _stage = Stage::Start;
  float _nudge = 1;
  platform::Vector2 _dragAt;
  platform::Vector2 _gripOpen;
  float _menuWidth = 0;
};

AppWorld& World() {
  static AppWorld world;
  return world;
}

void Measure(benchmark::State& state, Stage stage, const char* nudged) {
  AppWorld& world = World();
  if (!world.Reach(stage)) {
    state.SkipWithError("the app did not reach this page");
    return;
  }
  if (world.AdShowing()) {
    state.SkipWithError("a full-screen ad covers the page");
    return;
  }
  int64_t drawn = world.renderer->FramesDrawn();
  if (nudged) {
    auto& o = world.Find(nudged);
    for (auto _ : state) world.NudgeFrame(o);
  } else {
    world.HoldMenuOpen(static_cast<float>(state.range(0)));
    for (auto _ : state) world.DragFrame();
  }
  bench::CountDrawn(state, *world.renderer, drawn);
  state.counters["items"] = static_cast<double>(world.renderer->LastList().Items().size());
}

void AppCatalogue(benchmark::State& s) {
  Measure(s, Stage::Catalogue, "/Canvas/Catalogue/List/Content");
}
void AppAddonPage(benchmark::State& s) {
  Measure(s, Stage::AddonPage, "/Canvas/Addon/Scroll/Content");
}
void AppDialog(benchmark::State& s) {
  Measure(s, Stage::Dialog, "/Canvas/VersionsBox/Panel");
}
void AppOpenMod(benchmark::State& s) {
  Measure(s, Stage::OpenMod, "/Canvas/OpenMod");
}
void AppSideMenu(benchmark::State& s) {
  Measure(s, Stage::SideMenu, "/Canvas/Catalogue/List/Content");
}
void AppMenuDrag(benchmark::State& s) {
  Measure(s, Stage::MenuDrag, nullptr);
}

// In the journey's order: each walks the one app world on from the page before.
BENCHMARK(AppCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(AppAddonPage)->Unit(benchmark::kMillisecond);
BENCHMARK(AppDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(AppOpenMod)->Unit(benchmark::kMillisecond);
BENCHMARK(AppSideMenu)->Unit(benchmark::kMillisecond);
// Held at 75, 50, 25 and 10 % open, in that order: the finger goes on closing it.
BENCHMARK(AppMenuDrag)->Arg(75)->Arg(50)->Arg(25)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
