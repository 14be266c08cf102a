// Frame cost of the example carousel scene (content/scenes/carousel.json) at 1080 x 1920 while
// its pictures move (docs/benchmarks.md, "Carousel"):
//   UpdateAndLayoutGlide  a frame of the carousel's glide and the layout of every rectangle
//   WholeFrameGlide       the same drawn by the software renderer offscreen
//   WholeFrameLinkedDrag  a frame of a sideways drag that started on a paragraph of the
//                         vertical page and is handed to the carousel, drawn
// A glide that ends is followed at once by one to the far end, so every frame moves pictures.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/register_app_types.h"
#include "app/ui/fixed_scroll/fixed_scroll_rect.h"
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

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// A point on the first paragraph, in pixels (one pixel is one unit at this size).
constexpr platform::Vector2 kOnParagraph{540, 700};
// How far a drag runs sideways before it is released and pressed again.
constexpr float kDragSpan = 600;

struct World {
  platform::ManualClock clock{60};
  std::unique_ptr<platform::Runtime> runtime;
  std::unique_ptr<platform::OffscreenTarget> target;
  std::unique_ptr<platform::Renderer> renderer;
  UI::FixedScroll::FixedScrollRect* carousel = nullptr;
  float dragged = 0;

  explicit World(bool draw) {
    bench::RegisterAppTypesOnce();
    runtime = std::make_unique<platform::Runtime>(clock);
    platform::Screen::SetSize(kWidth, kHeight);
    platform::EventSystem::Install(*runtime);
    platform::SceneLoader::LoadFile(TESSARY_SOURCE_DIR "/content/scenes/carousel.json",
                                    runtime->GetScene());
    auto* object = runtime->GetScene().Find("/Canvas/Page/Content/Carousel");
    carousel = object->GetComponent<UI::FixedScroll::FixedScrollRect>();
    if (draw) {
      bench::AttachOffscreen(*runtime, kWidth, kHeight, target, renderer);
    }
    for (int i = 0; i < 3; ++i) runtime->RunFrame();  // starts, caches and textures made
  }

  void GlideFrame() {
    if (!carousel->IsGliding()) carousel->SetPageWithLerp(carousel->NowChild() == 0 ? 2 : 0);
    runtime->RunFrame();
  }

  void DragFrame() {
    if (dragged == 0) {
      platform::InputQueue::PointerDown(kOnParagraph);
      dragged = 1;
    } else if (dragged >= kDragSpan) {
      platform::InputQueue::PointerUp(kOnParagraph + platform::Vector2{-dragged, 0});
      dragged = 0;
    } else {
      dragged += 12;
      platform::InputQueue::PointerMove(kOnParagraph + platform::Vector2{-dragged, 0});
    }
    runtime->RunFrame();
  }
};

void UpdateAndLayoutGlide(benchmark::State& state) {
  World world(false);
  for (auto _ : state) {
    world.GlideFrame();
    bench::LayoutAll(*world.runtime->GetScene().Root());
  }
}
BENCHMARK(UpdateAndLayoutGlide)->Unit(benchmark::kMicrosecond);

void WholeFrameGlide(benchmark::State& state) {
  World world(true);
  int64_t drawn = world.renderer->FramesDrawn();
  for (auto _ : state) world.GlideFrame();
  bench::CountDrawn(state, *world.renderer, drawn);
}
BENCHMARK(WholeFrameGlide)->Unit(benchmark::kMillisecond);

void WholeFrameLinkedDrag(benchmark::State& state) {
  World world(true);
  int64_t drawn = world.renderer->FramesDrawn();
  for (auto _ : state) world.DragFrame();
  bench::CountDrawn(state, *world.renderer, drawn);
}
BENCHMARK(WholeFrameLinkedDrag)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
