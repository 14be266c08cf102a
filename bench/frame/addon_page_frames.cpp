// Frame cost of the example addon page (content/scenes/addon_page.json) at 1080 x 1920, filled
// from a record of five pictures and twelve paragraphs, with its side menu (docs/benchmarks.md,
// "Frames"):
//   AddonPageGlideUpdateAndLayout  a frame of the carousel's glide and the layout of every
//                                  rectangle, nothing drawn
//   AddonPageGlideWholeFrame       the same drawn by the software renderer offscreen
//   AddonPageMenuDragBlurred/N     a frame of a finger dragging the side menu over the page,
//                                  held near N % open: the menu, its overlay and the blur of the
//                                  page behind it change every frame
// The page is filled the way the app fills it: the filler's SetDataToAddonPageAndShow reuses the
// scene's holders and copies its templates for the rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_app_types.h"
#include "app/ui/fixed_scroll/fixed_scroll_rect.h"
#include "app/ui/states/addon_page/single_data_filler_in_addon_page.h"
#include "bench/lib/frame_world.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_queue.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/screen.h"

namespace {

using platform::Json;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kPictures = 5;
constexpr int kParagraphs = 12;
constexpr float kMenuWidth = 760;
constexpr const char* kPicturesPath = "/Canvas/Addon/Scroll/Content/Carousel/Pictures";

Json& Child(Json& object, const std::string& name) {
  for (auto& c : object["children"])
    if (c["name"] == name) return c;
  throw std::runtime_error("addon page bench: no " + name);
}

Json& Fields(Json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c["fields"];
  throw std::runtime_error("addon page bench: no " + type);
}

// The example scene with the home page alone at start, no ad loading, five picture holders in
// the carousel (the platform has no row layout, so the scene places them) and a record of five
// pictures and twelve paragraphs; nine paragraphs come from the template.
Json Scene() {
  Json scene;
  std::ifstream(TESSARY_SOURCE_DIR "/content/scenes/addon_page.json") >> scene;
  Json& canvas = scene["objects"][0];
  Fields(Child(canvas, "Pages"), "UI.UIStates.UIPagesController")["pageStack"] = {"/Canvas/Home"};
  auto& ads = Child(canvas, "Ads")["components"];
  ads.erase(std::remove_if(ads.begin(), ads.end(),
                           [](const Json& c) { return c["type"] == "StartEvent"; }),
            ads.end());

  Json& addon = Child(canvas, "Addon");
  Json& carousel = Child(Child(Child(addon, "Scroll"), "Content"), "Carousel");
  Json& pictures = Child(carousel, "Pictures");
  Json holders = Json::array();
  Json dots = Json::array();
  Json& dotRow = Child(Child(Child(addon, "Scroll"), "Content"), "Dots");
  Json dotTemplate = dotRow["children"][0];
  Json pictureTemplate = pictures["children"][0];
  pictures["children"] = Json::array();
  dotRow["children"] = Json::array();
  for (int i = 0; i < kPictures; ++i) {
    std::string name = "Picture" + std::to_string(i);
    Json picture = pictureTemplate;
    picture["name"] = name;
    picture["rect"]["anchoredPosition"] = {500 + 1000 * i, 0};
    pictures["children"].push_back(picture);
    holders.push_back(std::string(kPicturesPath) + "/" + name);
    Json dot = dotTemplate;
    dot["name"] = "Dot" + std::to_string(i);
    dot["rect"]["anchoredPosition"] = {30 + 80 * i, 0};
    dotRow["children"].push_back(dot);
    dots.push_back("/Canvas/Addon/Scroll/Content/Dots/Dot" + std::to_string(i));
  }
  pictures["rect"]["sizeDelta"] = {1000 * kPictures, 560};
  dotRow["rect"]["sizeDelta"] = {80 * kPictures + 20, 40};
  Fields(dotRow, "UI.FixedScroll.PageDots")["dots"] = dots;
  Fields(addon, "UI.UIStates.AddonPageScripts.AddonPage")["existingImages"] = holders;

  Json& record = scene["assets"]["objects"]["demoPack"]["fields"];
  Json paragraphs = Json::array();
  for (int i = 0; i < kParagraphs; ++i) {
    std::string text = "Paragraph " + std::to_string(i + 1) +
                       ": new blocks, a few friendly mobs and a fresh look for the world, "
                       "tested on the game's current versions.";
    paragraphs.push_back({{"LocalizedDescription", {{{"Language", "English"}, {"Item", text}}}}});
  }
  record["LocalizedDescriptions"]["LocalizedTexts"] = paragraphs;
  record["Images"] = {"$demoWhole", "$demoLeft", "$demoBand", "$demoWhole", "$demoLeft"};
  return scene;
}

struct World {
  platform::ManualClock clock{60};
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<bench::ScratchPrefs> prefs;
  std::unique_ptr<platform::OffscreenTarget> target;
  std::unique_ptr<platform::Renderer> renderer;
  UI::FixedScroll::FixedScrollRect* carousel = nullptr;

  explicit World(bool draw) {
    bench::RegisterAppTypesOnce();
    runtime = std::make_unique<platform::Runtime>(clock);
    prefs = std::make_unique<bench::ScratchPrefs>("tessary-addon-page-bench");
    platform::Screen::SetSize(kWidth, kHeight);
    platform::EventSystem::Install(*runtime);
    platform::SceneLoader::SetAssetRoot(TESSARY_SOURCE_DIR "/content/assets");
    platform::SceneLoader::LoadJson(Scene(), "addon page bench", runtime->GetScene());
    auto& scene = runtime->GetScene();
    carousel = scene.Find("/Canvas/Addon/Scroll/Content/Carousel")
                   ->GetComponent<UI::FixedScroll::FixedScrollRect>();
    if (draw) {
      bench::AttachOffscreen(*runtime, kWidth, kHeight, target, renderer);
    }
    for (int i = 0; i < 60; ++i) runtime->RunFrame();  // the home page slid in
    scene.Find("/Canvas/Filler")
        ->GetComponent<UI::UIStates::AddonPageScripts::SingleDataFillerInAddonPage>()
        ->SetDataToAddonPageAndShow();
    for (int i = 0; i < 60; ++i) runtime->RunFrame();  // the page slid in, texts fitted
    size_t stacked = 0;
    for (auto& c : scene.Find("/Canvas/Addon/Scroll/Content")->Children())
      stacked += c->ActiveSelf() ? 1 : 0;
    if (stacked != 2 + kParagraphs)  // the carousel, its dots and the paragraphs
      throw std::runtime_error("addon page bench: the page stacks " + std::to_string(stacked));
    if (carousel->ChildPositions().size() != kPictures)
      throw std::runtime_error("addon page bench: the carousel took " +
                               std::to_string(carousel->ChildPositions().size()) + " pictures");
  }

  // A glide that ends is followed at once by one to the far end, so every frame moves pictures.
  void GlideFrame() {
    if (!carousel->IsGliding())
      carousel->SetPageWithLerp(carousel->NowChild() == 0 ? kPictures - 1 : 0);
    runtime->RunFrame();
  }
};

void AddonPageGlideUpdateAndLayout(benchmark::State& state) {
  World world(false);
  for (auto _ : state) {
    world.GlideFrame();
    bench::LayoutAll(*world.runtime->GetScene().Root());
  }
}
BENCHMARK(AddonPageGlideUpdateAndLayout)->Unit(benchmark::kMicrosecond);

void AddonPageGlideWholeFrame(benchmark::State& state) {
  World world(true);
  int64_t drawn = world.renderer->FramesDrawn();
  for (auto _ : state) world.GlideFrame();
  bench::CountDrawn(state, *world.renderer, drawn);
  state.counters["items"] = static_cast<double>(world.renderer->LastList().Items().size());
}
BENCHMARK(AddonPageGlideWholeFrame)->Unit(benchmark::kMillisecond);

// The finger goes down on the menu's grip, pulls the menu out to the given per cent, then moves
// a pixel back and forth each frame.
void AddonPageMenuDragBlurred(benchmark::State& state) {
  World world(true);
  const platform::Vector2 finger =
      bench::PullMenuOpen(*world.runtime, "/Canvas/SideMenu/Grip", kMenuWidth,
                          static_cast<float>(state.range(0)), kHeight);
  float x = finger.x;
  const float y = finger.y;
  int64_t drawn = world.renderer->FramesDrawn();
  float step = -1;
  for (auto _ : state) {
    x += step;
    step = -step;
    platform::InputQueue::PointerMove({x, y});
    world.runtime->RunFrame();
  }
  bench::CountDrawn(state, *world.renderer, drawn);
  platform::InputQueue::PointerUp({x, y});
  world.runtime->RunFrame();
}
BENCHMARK(AddonPageMenuDragBlurred)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
