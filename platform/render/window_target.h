#pragma once
// A resizable desktop window. Frames are drawn into a texture the size of the window's drawable
// area and copied to the window when presented, so an uncovered window can be repainted without
// drawing the frame again. Window events become platform input: the left mouse button is the
// pointer (position in pixels, origin bottom-left), Escape (or the Android back key) is the back
// key; focus, size and close go to the callbacks.
#include <functional>
#include <string>

#include "platform/render/render_target.h"

struct SDL_Window;
struct SDL_Texture;

namespace platform {

class WindowTarget : public RenderTarget {
 public:
  struct Options {
    std::string title = "Tessary";
    int width = 450;
    int height = 800;
    // Start-up measurements: a line on standard error once the first frame is shown.
    bool markFirstFrame = false;
  };
  // Throws IOError when there is no display or the window cannot be made.
  explicit WindowTarget(const Options& options);
  ~WindowTarget() override;
  WindowTarget(const WindowTarget&) = delete;
  WindowTarget& operator=(const WindowTarget&) = delete;

  SDL_Renderer* Renderer() override { return _renderer; }
  int Width() const override { return _width; }
  int Height() const override { return _height; }
  bool Resize(int width, int height) override;
  void Present() override;
  Texture Capture() override;

  // Reads every pending window event. Pointer and keys go to InputQueue.
  void PumpEvents();
  bool CloseRequested() const { return _closeRequested; }
  // The size of the drawable area, pixels.
  void DrawableSize(int& width, int& height) const;
  // The video driver in use ("x11", "wayland", ...).
  std::string DriverName() const;

  std::function<void(bool hasFocus)> onFocus;
  std::function<void(int width, int height)> onResize;

 private:
  void MakeCanvas();
  float PixelsPerPoint() const;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _canvas = nullptr;
  int _width = 0, _height = 0;
  bool _closeRequested = false;
  bool _markFirstFrame = false;
  bool _pointerDown = false;
};

}  // namespace platform
