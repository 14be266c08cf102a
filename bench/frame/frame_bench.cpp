// Frame cost of a 300-element scene at 1080 x 1920: images, texts, canvas groups and one scroll
// view, as a page of the app would have them. Three measures (docs/benchmarks.md, "Frames"):
//   UpdateAndLayout  a frame's update steps and the layout of every rectangle, nothing drawn
//   WholeFrame       the same plus drawing it all with the software renderer offscreen
//   StillFrame       a frame in which nothing changed: the renderer lists and draws nothing
//   StillFrameIdleScrollViews/N  the same with N more scroll views at rest on the page
//   WholeFrameBlurred  WholeFrame under a full-screen blurred backdrop ("_Size" 5, the side
//                    menu's), element 301
//   ...WithPages     UpdateAndLayout and WholeFrame with a page stack of six pages (each a slide
//                    animator and a caption) over the same scene, the top one shown
//   MenuDragBlurred/N  WholeFrame while a finger drags the side menu (a blurred backdrop with
//                    "_Size" up to 5, an overlay, a close area, the menu with six buttons), held
//                    near N % open: each frame moves it by a pixel, so the blur changes too
// Each changing frame scrolls the list by a pixel, so layout and drawing have real work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_app_types.h"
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
constexpr int kListItems = 100;  // each an image with a text: 200 elements
constexpr int kPageCards = 40;   // each an image with a text, in two faded pages: 80 elements

Json Rect(float x, float y, float w, float h) {
  return {{"anchorMin", {0, 1}},
          {"anchorMax", {0, 1}},
          {"pivot", {0, 1}},
          {"anchoredPosition", {x, -y}},
          {"sizeDelta", {w, h}}};
}

Json Stretch() {
  return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

Json Image(const char* colour) {
  return {{"type", "Image"}, {"fields", {{"color", colour}}}};
}

Json Text(const std::string& text, int size) {
  return {
      {"type", "Text"},
      {"fields",
       {{"text", text}, {"fontSize", size}, {"alignment", "MiddleLeft"}, {"color", "#202020"}}}};
}

// Counts: 1 background + 1 title + 2 pages with 40 cards (80) + a list of 100 rows (200) + the
// list's view, viewport and content (3) + a bottom bar with 6 buttons and labels (13) = 300.
// Six full pages in one stack under the page stack controller; only the top one is on.
void AddPages(Json& children, Json& assets) {
  Json linear = {{0, 0, 1, 1}, {1, 1, 1, 1}};
  Json slide = {{"animationStartPosition", {0, 0}},
                {"duration", 0.3},
                {"animationXPositionCurve", linear},
                {"animationYPositionCurve", linear},
                {"animationEndPosition", {0, 0}}};
  assets["objects"]["slide"] = {
      {"type", "UI.Animations.AnchoredPositionAnimationParameters"},
      {"fields", {{"showAnimationParameters", slide}, {"hideAnimationParameters", slide}}}};
  Json stack = Json::array();
  for (int i = 0; i < 6; ++i) {
    std::string name = "StackPage" + std::to_string(i);
    children.push_back(
        {{"name", name},
         {"rect", Stretch()},
         {"components",
          {{{"type", "CanvasGroup"}},
           {{"type", "UI.UIStates.UISimplePage"},
            {"fields", {{"UIPagesController", "/Canvas/Pages"}, {"showInterAdOnHide", false}}}},
           {{"type", "UI.Animations.SimplePageAnimator"}, {"fields", {{"animations", "$slide"}}}}}},
         {"children",
          {{{"name", "Caption"},
            {"rect", Rect(40, 180, 1000, 100)},
            {"components", {Text("Page " + std::to_string(i), 48)}}}}}});
    stack.push_back("/Canvas/" + name);
  }
  children.push_back(
      {{"name", "Pages"},
       {"components",
        {{{"type", "UI.UIStates.UIPagesController"}, {"fields", {{"pageStack", stack}}}}}}});
}

constexpr float kMenuWidth = 760;

// The side menu over the scene: a blurred backdrop, an overlay, a close area and the menu, as
// content/scenes/side_menu.json has them.
void AddSideMenu(Json& children) {
  Json backdrop = {{"type", "Image"},
                   {"fields", {{"material", {{"_Size", 0}}}, {"raycastTarget", false}}}};
  children.push_back({{"name", "Blur"}, {"rect", Stretch()}, {"components", {backdrop}}});
  children.push_back(
      {{"name", "Overlay"},
       {"rect", Stretch()},
       {"components",
        {{{"type", "Image"}, {"fields", {{"color", {0, 0, 0, 0.5}}, {"raycastTarget", false}}}}}}});
  children.push_back(
      {{"name", "CloseArea"},
       {"rect", Stretch()},
       {"components",
        {{{"type", "Image"}, {"fields", {{"color", {0, 0, 0, 0}}}}}, {{"type", "Button"}}}}});
  Json items = Json::array();
  for (int i = 0; i < 6; ++i)
    items.push_back({{"name", "Item" + std::to_string(i)},
                     {"rect", Rect(40, 200 + static_cast<float>(i) * 180, 680, 150)},
                     {"components", {Image("#E3E8EF"), {{"type", "Button"}}}},
                     {"children",
                      {{{"name", "Label"},
                        {"rect", Stretch()},
                        {"components", {Text("Item " + std::to_string(i), 48)}}}}}});
  items.push_back({{"name", "Grip"},
                   {"rect",
                    {{"anchorMin", {1, 0.5}},
                     {"anchorMax", {1, 0.5}},
                     {"pivot", {0, 0.5}},
                     {"sizeDelta", {56, 220}}}},
                   {"components", {Image("#43A047")}}});
  children.push_back({{"name", "SideMenu"},
                      {"rect",
                       {{"anchorMin", {0, 0}},
                        {"anchorMax", {0, 1}},
                        {"pivot", {1, 0.5}},
                        {"anchoredPosition", {0, 0}},
                        {"sizeDelta", {kMenuWidth, 0}}}},
                      {"components",
                       {Image("#F5F7FA"),
                        {{"type", "UI.UIStates.SideAndSlideMenu.SideAndSlideMenu"},
                         {"fields",
                          {{"overlayCloseButton", "/Canvas/CloseArea"},
                           {"overlayImage", "/Canvas/Overlay"},
                           {"blurImage", "/Canvas/Blur"},
                           {"maxBlur", 5}}}}}},
                      {"children", items}});
}

// `count` small scroll views at rest, each with a few rows, as a page of cards would have them.
void AddIdleScrollViews(Json& children, int count) {
  for (int v = 0; v < count; ++v) {
    const std::string name = "Idle" + std::to_string(v);
    Json rows = Json::array();
    for (int i = 0; i < 4; ++i)
      rows.push_back({{"name", "Row" + std::to_string(i)},
                      {"rect", Rect(0, static_cast<float>(i) * 60, 200, 55)},
                      {"components", {Image("#F0F0F0")}}});
    children.push_back(
        {{"name", name},
         {"rect",
          Rect(static_cast<float>(v % 5) * 210, 180 + static_cast<float>(v / 5) * 150, 200, 140)},
         {"components",
          {{{"type", "ScrollRect"},
            {"fields",
             {{"content", "/Canvas/" + name + "/Viewport/Content"},
              {"viewport", "/Canvas/" + name + "/Viewport"},
              {"horizontal", false}}}}}},
         {"children",
          {{{"name", "Viewport"},
            {"rect", Stretch()},
            {"children",
             {{{"name", "Content"}, {"rect", Rect(0, 0, 200, 240)}, {"children", rows}}}}}}}});
  }
}

Json Scene(bool blurred, bool paged = false, bool menu = false, int idleScrollViews = 0) {
  Json list = Json::array();
  for (int i = 0; i < kListItems; ++i)
    list.push_back(
        {{"name", "Row" + std::to_string(i)},
         {"rect", Rect(0, static_cast<float>(i) * 120, 1000, 110)},
         {"components", {Image(i % 2 ? "#F4F4F4" : "#E8EEF8")}},
         {"children",
          {{{"name", "Label"},
            {"rect", Rect(30, 0, 940, 110)},
            {"components",
             {Text("Add-on number " + std::to_string(i) + ": blocks, mobs and more", 40)}}}}}});
  Json pages = Json::array();
  for (int p = 0; p < 2; ++p) {
    Json cards = Json::array();
    for (int i = 0; i < kPageCards / 2; ++i)
      cards.push_back({{"name", "Card" + std::to_string(i)},
                       {"rect", Rect(40 + (i % 2) * 510, 200 + (i / 2) * 90.0f, 490, 80)},
                       {"components", {Image("#FFFFFF")}},
                       {"children",
                        {{{"name", "Caption"},
                          {"rect", Stretch()},
                          {"components", {Text("Card " + std::to_string(i), 36)}}}}}});
    pages.push_back(
        {{"name", "Page" + std::to_string(p)},
         {"rect", Stretch()},
         {"components", {{{"type", "CanvasGroup"}, {"fields", {{"alpha", p == 0 ? 1.0 : 0.4}}}}}},
         {"children", cards}});
  }
  Json bar = Json::array();
  for (int i = 0; i < 6; ++i)
    bar.push_back(
        {{"name", "Tab" + std::to_string(i)},
         {"rect", Rect(static_cast<float>(i) * 180, 1780, 170, 130)},
         {"components", {Image("#3050A0"), {{"type", "Button"}}}},
         {"children",
          {{{"name", "Label"}, {"rect", Stretch()}, {"components", {Text("Tab", 40)}}}}}});
  Json children = {
      {{"name", "Background"}, {"rect", Stretch()}, {"components", {Image("#DDE3EA")}}},
      {{"name", "Title"},
       {"rect", Rect(40, 40, 1000, 120)},
       {"components", {Text("Tessary add-ons", 72)}}},
  };
  for (auto& p : pages) children.push_back(p);
  children.push_back({{"name", "List"},
                      {"rect", Rect(40, 1100, 1000, 660)},
                      {"components",
                       {Image("#FFFFFF"),
                        {{"type", "ScrollRect"},
                         {"fields",
                          {{"content", "/Canvas/List/Viewport/Content"},
                           {"viewport", "/Canvas/List/Viewport"},
                           {"horizontal", false},
                           {"inertia", false}}}}}},
                      {"children",
                       {{{"name", "Viewport"},
                         {"rect", Stretch()},
                         {"children",
                          {{{"name", "Content"},
                            {"rect", Rect(0, 0, 1000, kListItems * 120.0f)},
                            {"children", list}}}}}}}});
  children.push_back({{"name", "Bar"}, {"rect", Stretch()}, {"children", bar}});
  if (blurred) {
    Json frost = {{"type", "Image"}, {"fields", {{"material", {{"_Size", 5}}}}}};
    children.push_back(
        {{"name", "Frost"}, {"rect", Stretch()}, {"components", Json::array({frost})}});
  }
  Json assets = Json::object();
  if (paged) AddPages(children, assets);
  if (menu) AddSideMenu(children);
  AddIdleScrollViews(children, idleScrollViews);
  return {{"format", 1},
          {"canvas", {{"referenceResolution", {kWidth, kHeight}}}},
          {"assets", assets},
          {"objects",
           {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
}

size_t CountObjects(const platform::ScreenObject& o) {
  size_t n = 1;
  for (auto& c : o.Children()) n += CountObjects(*c);
  return n;
}

struct World {
  platform::ManualClock clock{60};
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<platform::OffscreenTarget> target;
  std::unique_ptr<platform::Renderer> renderer;
  platform::ScreenObject* content = nullptr;
  float scroll = 0;

  explicit World(bool draw, bool blurred = false, bool paged = false, bool menu = false,
                 int idleScrollViews = 0) {
    bench::RegisterAppTypesOnce();
    runtime = std::make_unique<platform::Runtime>(clock);
    platform::Screen::SetSize(kWidth, kHeight);
    if (menu) platform::EventSystem::Install(*runtime);
    platform::SceneLoader::LoadJson(Scene(blurred, paged, menu, idleScrollViews), "frame bench",
                                    runtime->GetScene());
    content = runtime->GetScene().Find("/Canvas/List/Viewport/Content");
    if (draw) {
      bench::AttachOffscreen(*runtime, kWidth, kHeight, target, renderer);
    }
    for (int i = 0; i < 3; ++i) Frame(true);  // starts, caches and textures made
  }

  void Frame(bool change) {
    if (change) {
      scroll = scroll > 5000 ? 0 : scroll + 1;
      content->SetAnchoredPosition({0, scroll});
    }
    runtime->RunFrame();
  }
};

void UpdateAndLayout(benchmark::State& state) {
  World world(false);
  state.counters["elements"] =
      static_cast<double>(CountObjects(*world.runtime->GetScene().Root()) - 2);
  for (auto _ : state) {
    world.Frame(true);
    bench::LayoutAll(*world.runtime->GetScene().Root());
  }
}
BENCHMARK(UpdateAndLayout)->Unit(benchmark::kMicrosecond);

void WholeFrame(benchmark::State& state) {
  World world(true);
  int64_t drawn = world.renderer->FramesDrawn();
  for (auto _ : state) world.Frame(true);
  bench::CountDrawn(state, *world.renderer, drawn);
  state.counters["items"] = static_cast<double>(world.renderer->LastList().Items().size());
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMillisecond);

void WholeFrameBlurred(benchmark::State& state) {
  World world(true, true);
  for (auto _ : state) world.Frame(true);
}
BENCHMARK(WholeFrameBlurred)->Unit(benchmark::kMillisecond);

void UpdateAndLayoutWithPages(benchmark::State& state) {
  World world(false, false, true);
  for (auto _ : state) {
    world.Frame(true);
    bench::LayoutAll(*world.runtime->GetScene().Root());
  }
}
BENCHMARK(UpdateAndLayoutWithPages)->Unit(benchmark::kMicrosecond);

void WholeFrameWithPages(benchmark::State& state) {
  World world(true, false, true);
  for (auto _ : state) world.Frame(true);
}
BENCHMARK(WholeFrameWithPages)->Unit(benchmark::kMillisecond);

// The finger goes down on the grip, pulls the menu out to the given per cent, and then moves a
// pixel back and forth each frame: every frame moves the menu, the overlay and the blur.
void MenuDragBlurred(benchmark::State& state) {
  World world(true, false, false, true);
  const float grip = bench::GripX(*world.runtime, "/Canvas/SideMenu/Grip");
  const platform::Vector2 finger =
      bench::PullMenuOpen(*world.runtime, "/Canvas/SideMenu/Grip", kMenuWidth,
                          static_cast<float>(state.range(0)), kHeight);
  float x = finger.x;
  const float y = finger.y;
  float step = -1;
  for (auto _ : state) {
    x += step;
    step = -step;
    platform::InputQueue::PointerMove({x, y});
    world.Frame(true);
  }
  state.counters["blur"] = 5.0 * std::clamp(static_cast<double>(x - grip) / kMenuWidth, 0.0, 1.0);
  platform::InputQueue::PointerUp({x, y});
  world.runtime->RunFrame();
}
BENCHMARK(MenuDragBlurred)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

void StillFrame(benchmark::State& state) {
  World world(true);
  world.Frame(false);
  int64_t drawn = world.renderer->FramesDrawn();
  int64_t unlisted = world.renderer->FramesUnlisted();
  for (auto _ : state) world.Frame(false);
  bench::CountDrawn(state, *world.renderer, drawn);
  // Frames that had to build and compare a list: 0 when the versions tell the frame is still.
  state.counters["listed"] = 1 - static_cast<double>(world.renderer->FramesUnlisted() - unlisted) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(StillFrame)->Unit(benchmark::kMicrosecond);

// A still frame beside N more scroll views at rest: with each view idle until a rectangle
// changes, ten of them cost what none do.
void StillFrameIdleScrollViews(benchmark::State& state) {
  World world(true, false, false, false, static_cast<int>(state.range(0)));
  world.Frame(false);
  for (auto _ : state) world.Frame(false);
}
BENCHMARK(StillFrameIdleScrollViews)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
