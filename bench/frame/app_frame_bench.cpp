// Frame cost of the app itself (content/scenes/app.json) at 1080 x 1920, page by page, as a user
// walks through it (docs/benchmarks.md, "The app's pages"). One app world for the whole run,
// walked forward once: the benchmarks run in the journey's order and each moves it on to its page.
//   AppConsent     the consent page, its text moved by a pixel each frame
//   AppLoading     the loading screen while its bar fills, its logo moved by a pixel
//   AppCatalogue   the catalogue, its list moved by a pixel each frame
//   AppAddonPage   an add-on's page, its linked scroll moved by a pixel each frame
//   AppDialog      the versions box over the add-on page, its panel moved by a pixel
//   AppOpenMod     the open-mod page with its load at 100 %, the page moved by a pixel
//   AppReward      the rewarded-ad question over the catalogue, its panel moved by a pixel
//   AppExit        the exit question over the catalogue, its panel moved by a pixel
//   AppSideMenu    the side menu open over the catalogue (blurred), the list moved by a pixel
//   AppLanguages   the menu's language list open, the catalogue behind the blur moved by a pixel
//   AppMenuDrag/N  a finger holding the side menu about N % open, a pixel back and forth each
//                  frame, so the menu, the overlay and the blur change
// Every measured frame changes, so each one is built and drawn whole by the software renderer.
// AppMenuDrag at 25 and 50 % also compares the frame at that opening with the pictures in
// bench/frame/reference/ (TESSARY_WRITE_REFERENCE=1 writes them anew): the blur must keep its
// look while it gets cheaper.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/register_app_types.h"
#include "app/ui/states/ui_base_page.h"
#include "app/ui/states/ui_pages_controller.h"
#include "bench/lib/frame_world.h"
#include "platform/ads/simulated/simulated_ads.h"
#include "platform/ads/simulated/simulated_ads_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/input/input_queue.h"
#include "platform/pictures/image_file.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

enum class Stage {
  Start,
  Consent,
  Loading,
  Catalogue,
  AddonPage,
  Dialog,
  OpenMod,
  Reward,
  Exit,
  SideMenu,
  Languages,
  MenuDrag
};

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
    // As the host has it open from its second frame on: the mixer's thread runs meanwhile.
    platform::Audio::EnsureOpen();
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

  // Not inlined, so a profiler can collect these frames alone (valgrind --toggle-collect).
  [[gnu::noinline]] void DragFrame() {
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
  // name another ad than the one showing are refused. It goes in the frames that follow.
  void CloseAnyAd() {
    if (!AdShowing()) return;
    for (const char* network : {"admob", "applovin"})
      for (const char* format : {"interstitial", "rewarded", "app-open"}) {
        try {
          if (std::string(format) == "rewarded") _ads->ScriptCommand(network, format, "reward");
          _ads->ScriptCommand(network, format, "close");
        } catch (const platform::InvalidOperationError&) {
          // Not the ad that shows.
        }
      }
  }

  bool Step(Stage next) {
    switch (next) {
      case Stage::Start:
        return true;
      case Stage::Consent:
        return Until([&] { return Active("/Canvas/Consent/AcceptButton"); });
      case Stage::Loading:
        Frames(1);
        Tap("/Canvas/Consent/AcceptButton");
        Frames(1.5);  // the consent page's hide animation holds the input meanwhile
        return Active("/Canvas/Loading/Logo");
      case Stage::Catalogue:
        if (!Until([&] { return Active("/Canvas/Loading/StartButton"); })) return false;
        Tap("/Canvas/Loading/StartButton");
        // The app-open ad, once it shows.
        Until([&] { return AdShowing(); }, 5);
        Frames(2);
        return Active("/Canvas/Catalogue/List/Content/Card-cosyCabin");
      case Stage::AddonPage:
        Tap("/Canvas/Catalogue/List/Content/Card-cosyCabin");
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
      case Stage::Reward:
        platform::InputQueue::BackKey();
        Frames(1.2);
        platform::InputQueue::BackKey();
        // The add-on page is marked for an interstitial as it closes, once one has loaded.
        Frames(2);
        return ShowOverlay("/Canvas/RewardDialog");
      case Stage::Exit:
        platform::InputQueue::BackKey();
        Frames(1);
        return ShowOverlay("/Canvas/ExitDialog");
      case Stage::SideMenu:
        platform::InputQueue::BackKey();
        Frames(1);
        Tap("/Canvas/Catalogue/Header/Menu");
        Frames(1.5);
        return Active("/Canvas/SideMenu/Close");
      case Stage::Languages:
        Languages().Show();
        Frames(0.5);
        return Languages().IsExpanded();
      case Stage::MenuDrag:
        Languages().Hide();
        Frames(0.5);
        // The finger takes the grip of the open menu; HoldMenuOpen pulls it back from there.
        _menuWidth = platform::RectTransforms::WorldRect(Find("/Canvas/SideMenu")).width;
        _dragAt = _gripOpen = Centre("/Canvas/SideMenu/Grip");
        platform::InputQueue::PointerDown(_dragAt);
        runtime->RunFrame();
        return true;
    }
    return false;
  }

  platform::Dropdown& Languages() {
    return *Find("/Canvas/SideMenu/Language").GetComponent<platform::Dropdown>();
  }

  // An overlay page shown through the page stack, as the app shows it; true once it shows.
  bool ShowOverlay(const char* path) {
    auto* pages = Find("/Canvas/Pages").GetComponent<UI::UIStates::UIPagesController>();
    auto* page = Find(path).GetComponent<UI::UIStates::UIBasePage>();
    if (!pages || !page) return false;
    pages->ShowPage(page);
    Frames(1);
    return Active((std::string(path) + "/Panel").c_str());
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

// The frame at exactly `percent` open against the picture kept for it, when there is one: the
// mean difference a channel and the share of pixels off by more than 16 in some channel, as
// counters; a frame beyond the tolerance fails the row.
void CompareWithReference(benchmark::State& state, AppWorld& world, float percent) {
  const auto file = std::filesystem::path(TESSARY_SOURCE_DIR "/bench/frame/reference") /
                    ("app_menu_drag_" + std::to_string(static_cast<int>(percent)) + ".png");
  if (percent != 25 && percent != 50) return;
  world.HoldMenuOpen(percent);
  // A second of frames, so whatever eases after the finger (the blur's strength, the overlay) has
  // settled whatever the measured frames left.
  for (int i = 0; i < 60; ++i) world.runtime->RunFrame();
  platform::Texture frame = world.target->Capture();
  if (const char* write = std::getenv("TESSARY_WRITE_REFERENCE"); write && *write == '1') {
    std::filesystem::create_directories(file.parent_path());
    platform::ImageFile::SavePng(frame, file.string());
    return;
  }
  if (!std::filesystem::exists(file)) return;
  auto reference = platform::ImageFile::Load(file.string());
  if (reference->width != frame.width || reference->height != frame.height) {
    state.SkipWithError("the frame's size differs from the reference picture");
    return;
  }
  uint64_t total = 0, off = 0, compared = 0;
  // The banner's test creative counts its refreshes ("banner #2"), which the real clock of the
  // SDK threads paces: its rows are left out.
  int skipFrom = 0, skipTo = 0;
  if (auto* banner = world.runtime->GetScene().Find("/SimulatedAds/AdmobBanner");
      banner && banner->ActiveInHierarchy()) {
    auto r = platform::RectTransforms::WorldRect(*banner);
    skipFrom = frame.height - static_cast<int>(std::ceil(r.YMax()));
    skipTo = frame.height - static_cast<int>(std::floor(r.y));
  }
  // Where the pixels that are off lie, to tell the blur from a changed picture behind it.
  int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
  for (size_t i = 0; i < frame.rgba.size(); i += 4) {
    const int row = static_cast<int>(i / 4) / frame.width;
    if (row >= skipFrom && row < skipTo) continue;
    ++compared;
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) {
      int d = std::abs(int{frame.rgba[i + c]} - int{reference->rgba[i + c]});
      total += static_cast<uint64_t>(d);
      worst = std::max(worst, d);
    }
    if (worst > 16) {
      ++off;
      const int x = static_cast<int>(i / 4) % frame.width,
                y = static_cast<int>(i / 4) / frame.width;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (off > 0)
    std::fprintf(stderr,
                 "%s: %llu pixels off by more than 16 within x %d-%d, y %d-%d (from the top)\n",
                 file.filename().c_str(), static_cast<unsigned long long>(off), x0, x1, y0, y1);
  const double pixels = static_cast<double>(std::max<uint64_t>(compared, 1));
  const double mean = static_cast<double>(total) / (pixels * 4);
  const double offShare = static_cast<double>(off) / pixels;
  state.counters["ref_mean"] = mean;
  state.counters["ref_off"] = offShare;
  // Small: a rounding of the blur's arithmetic, not another look.
  if (mean > 0.5 || offShare > 0.001)
    state.SkipWithError("the blur looks other than its reference");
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
    const auto start = o.Rect().anchoredPosition;
    for (auto _ : state) world.NudgeFrame(o);
    // Back where it was whatever the count of frames, so the pages after look the same each run.
    o.SetAnchoredPosition(start);
    world.runtime->RunFrame();
  } else {
    const auto percent = static_cast<float>(state.range(0));
    world.HoldMenuOpen(percent);
    for (auto _ : state) world.DragFrame();
    CompareWithReference(state, world, percent);
  }
  bench::CountDrawn(state, *world.renderer, drawn);
  state.counters["items"] = static_cast<double>(world.renderer->LastList().Items().size());
}

void AppConsent(benchmark::State& s) {
  Measure(s, Stage::Consent, "/Canvas/Consent/TextView");
}
void AppLoading(benchmark::State& s) {
  Measure(s, Stage::Loading, "/Canvas/Loading/Logo");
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
void AppReward(benchmark::State& s) {
  Measure(s, Stage::Reward, "/Canvas/RewardDialog/Panel");
}
void AppExit(benchmark::State& s) {
  Measure(s, Stage::Exit, "/Canvas/ExitDialog/Panel");
}
void AppSideMenu(benchmark::State& s) {
  Measure(s, Stage::SideMenu, "/Canvas/Catalogue/List/Content");
}
void AppLanguages(benchmark::State& s) {
  Measure(s, Stage::Languages, "/Canvas/Catalogue/List/Content");
}
void AppMenuDrag(benchmark::State& s) {
  Measure(s, Stage::MenuDrag, nullptr);
}

// In the journey's order: each walks the one app world on from the page before.
BENCHMARK(AppConsent)->Unit(benchmark::kMillisecond);
BENCHMARK(AppLoading)->Unit(benchmark::kMillisecond);
BENCHMARK(AppCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(AppAddonPage)->Unit(benchmark::kMillisecond);
BENCHMARK(AppDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(AppOpenMod)->Unit(benchmark::kMillisecond);
BENCHMARK(AppReward)->Unit(benchmark::kMillisecond);
BENCHMARK(AppExit)->Unit(benchmark::kMillisecond);
BENCHMARK(AppSideMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(AppLanguages)->Unit(benchmark::kMillisecond);
// Held at 75, 50, 25 and 10 % open, in that order: the finger goes on closing it.
BENCHMARK(AppMenuDrag)->Arg(75)->Arg(50)->Arg(25)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
