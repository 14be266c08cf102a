#pragma once
// Draws the scene into a render target at the last step of every frame. A frame in which no
// version moved (the scene's layout, Graphic::ChangeVersion, the screen) is skipped at once:
// nothing is listed, compared, drawn or presented. Otherwise the frame first lists what it would
// draw (DisplayList); when that equals the last frame's list, nothing is drawn either.
// Screenshots are written after the frame's drawing.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/blur.h"
#include "platform/render/display_list.h"
#include "platform/render/texture_cache.h"

struct SDL_Rect;

namespace platform {

class RenderTarget;
class Runtime;

class Renderer {
 public:
  explicit Renderer(RenderTarget& target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws at the Render step of every frame of `runtime`, following the screen's size.
  void Attach(Runtime& runtime);
  // On demand, attached frames are drawn only when a screenshot asks for one. Nobody looks at a
  // headless run's frames between screenshots, and each draw starts from a clear target, so the
  // picture is the same as if every frame had been drawn.
  void SetOnDemand(bool onDemand) { _onDemand = onDemand; }
  // The renderer attached to the running runtime, or null.
  static Renderer* Current();

  // Draws the scene unless nothing changed since the last drawn frame; true when it drew.
  bool RenderFrame(const Scene& scene);
  // The next frame draws even when nothing changed (the target lost its pixels).
  void Invalidate() { _invalid = true; }
  // Writes the frame as PNG after this frame's drawing, with a `screenshot` event (an `error`
  // event when the file cannot be written).
  void RequestScreenshot(std::string path);
  // Writes the last drawn frame now; throws IOError.
  void SaveScreenshot(const std::string& path);

  RenderTarget& Target() { return _target; }
  const DisplayList& LastList() const { return _last; }
  // Frames drawn and frames skipped as unchanged, since creation; of the skipped, those that
  // did not even list the scene because no version moved.
  int64_t FramesDrawn() const { return _drawn; }
  int64_t FramesSkipped() const { return _skipped; }
  int64_t FramesUnlisted() const { return _unlisted; }
  // The textures held for the frames to come: pictures uploaded and text lines drawn.
  size_t TexturesHeld() const { return _textures.Size(); }

 private:
  void Draw(const DisplayList& list);
  void DrawItemNow(const DrawItem& item);
  // A translucent fill blended by our own loop straight into a software target; false when the
  // target has no surface in memory (SDL draws it then).
  bool BlendFillInMemory(const DrawItem& item);
  void DrawText(const DrawItem& item);
  // True when a text line whose top-left pixel is (left, top), measured that large, lies wholly
  // outside the target, with room to spare for what the glyphs add.
  bool OffScreen(float left, float top, float width, float height, int pixelSize) const;
  // `dim`: a translucent plain colour over exactly the pane, mixed into it instead of blended
  // over the whole area afterwards (an overlay behind a side menu); null when none.
  void DrawBackdrop(const DrawItem& item, const DrawItem* dim = nullptr);
  // The top-left pixel of `pixels` in the software surface, the renderer's queue flushed, when an
  // opaque pane can be blurred right there; null when it must go through a texture.
  uint8_t* PaneInSurface(const DrawItem& item, const SDL_Rect& pixels);
  void DrawParticles(const DrawItem& item);
  void WritePendingScreenshots();

  // What the last listed frame saw; equal stamps mean nothing that draws has changed.
  struct Stamp {
    const Scene* scene = nullptr;
    uint64_t layout = 0, graphics = 0, screen = 0;
    int width = 0, height = 0;
    bool operator==(const Stamp&) const = default;
  };

  RenderTarget& _target;
  Stamp _listed;
  TextureCache _textures;
  // The frosted pane's picture, kept from frame to frame (a new one a frame costs an 8 MB
  // allocation at full screen); remade larger when a pane does not fit.
  SDL_Texture* _pane = nullptr;
  int _paneWidth = 0, _paneHeight = 0;
  DisplayList _last, _next;
  bool _invalid = true;
  bool _onDemand = false;
  int64_t _drawn = 0, _skipped = 0, _unlisted = 0;
  std::vector<std::string> _screenshots;
  // Kept between frames: a frosted pane is redrawn whenever anything changes.
  Blur::Image _behind, _small;
  Runtime* _runtime = nullptr;
};

}  // namespace platform
