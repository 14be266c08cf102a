#pragma once
// Frames drawn by SDL's software renderer into a surface in memory: headless runs, tests and
// benchmarks. Needs no display and no video driver. The surface and renderer are made when first
// asked for, so a run that draws nothing never sets up SDL's renderer.
#include "platform/render/render_target.h"

struct SDL_Surface;

namespace platform {

class OffscreenTarget : public RenderTarget {
 public:
  // Renderer(), SoftwareSurface() and Capture() throw IOError when the surface or the renderer
  // cannot be made.
  OffscreenTarget(int width, int height);
  ~OffscreenTarget() override;
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* Renderer() override {
    EnsureCreated();
    return _renderer;
  }
  int Width() const override { return _width; }
  int Height() const override { return _height; }
  bool Resize(int width, int height) override;
  void Present() override {}
  Texture Capture() override;
  SDL_Surface* SoftwareSurface() override {
    EnsureCreated();
    return _surface;
  }

 private:
  void EnsureCreated();
  void Create();
  void Destroy();
  int _width, _height;
  SDL_Surface* _surface = nullptr;
  void* _pixels = nullptr;  // the surface's, owned here
  SDL_Renderer* _renderer = nullptr;
};

}  // namespace platform
