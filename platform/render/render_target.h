#pragma once
// Where frames are drawn: a window or an offscreen surface. Both hand out an SDL_Renderer whose
// current drawing surface keeps the last frame, so a frame in which nothing changed needs no
// drawing and a screenshot can be taken at any time.
#include "platform/pictures/texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace platform {

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  virtual SDL_Renderer* Renderer() = 0;
  // Pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Makes the drawing surface this size; true when it changed (its old content is gone).
  virtual bool Resize(int width, int height) = 0;
  // Shows what was drawn since the last call (a window presents; offscreen does nothing).
  virtual void Present() = 0;
  // The last drawn frame, rows from the top.
  virtual Texture Capture() = 0;
  // The ARGB8888 surface in memory that the renderer draws into in software, which pixel loops
  // of our own may write once the renderer's queue is flushed; null when there is none.
  virtual SDL_Surface* SoftwareSurface() { return nullptr; }
};

}  // namespace platform
