#pragma once
// Draws frames into a window (platform/window). Frames are drawn into a texture the size of the
// app's frame and copied to the window when presented, so an uncovered window is repainted
// without drawing the frame again; the bars beside the frame are black.
#include "platform/render/render_target.h"

struct SDL_Texture;

namespace platform {

class Window;

class WindowTarget : public RenderTarget {
 public:
  struct Options {
    // Start-up measurements: a line on standard error once the first drawn frame is shown.
    bool markFirstFrame = false;
  };
  // Repaints `window` when it is uncovered, while this lives. Throws IOError when the window
  // cannot be drawn into.
  WindowTarget(Window& window, const Options& options);
  ~WindowTarget() override;
  WindowTarget(const WindowTarget&) = delete;
  WindowTarget& operator=(const WindowTarget&) = delete;

  SDL_Renderer* Renderer() override { return _renderer; }
  int Width() const override { return _width; }
  int Height() const override { return _height; }
  bool Resize(int width, int height) override;
  void Present() override;
  Texture Capture() override;

 private:
  void MakeCanvas();
  // Copies the canvas to the window.
  void Show();
  Window& _window;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _canvas = nullptr;
  int _width = 0, _height = 0;  // the canvas, as the renderer sized it
  bool _markFirstFrame = false;
  bool _presented = false;
};

}  // namespace platform
