#pragma once
// A resizable desktop window. Frames are drawn into a texture the size of the window's drawable
// area and copied to the window when presented, so an uncovered window can be repainted without
// drawing the frame again. Given the scene's shape, a wider window shows the frame centred with
// black bars on the sides (Letterbox). Window events become platform input: the left mouse
// button is the pointer (position in frame pixels, origin bottom-left; a press in a bar is
// dropped), Escape (or the Android back key) is the back key; focus, size and close go to the
// callbacks.
#include <functional>
#include <string>

#include "platform/render/render_target.h"
#include "platform/window/letterbox.h"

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
  // Keeps the frame no wider than `shape` (the scene's reference resolution); the frame's size
  // changes at once, and onResize hears of it. A zero shape fills the window.
  void SetFrameShape(Vector2 shape);
  // Where the app's frame lies in the drawable area.
  const FrameRect& Frame() const { return _frame; }
  // A window point (the window system's units, origin top-left) as a screen point of the frame
  // (pixels, origin bottom-left), and whether it lies on the frame rather than on a bar.
  Vector2 ScreenPoint(int x, int y) const;
  bool OnFrame(int x, int y) const;
  // The video driver in use ("x11", "wayland", ...).
  std::string DriverName() const;

  std::function<void(bool hasFocus)> onFocus;
  // The frame's new size in pixels, after the window was resized.
  std::function<void(int width, int height)> onResize;

 private:
  void MakeCanvas();
  float PixelsPerPoint() const;
  void PlaceFrame();
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _canvas = nullptr;
  int _width = 0, _height = 0;  // the canvas, as the renderer sized it
  Vector2 _shape;
  FrameRect _frame;
  bool _closeRequested = false;
  bool _markFirstFrame = false;
  bool _pointerDown = false;
};

}  // namespace platform
