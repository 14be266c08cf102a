#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_effect.h"
#include "platform/pictures/image_file.h"
#include "platform/render/blend_fill.h"
#include "platform/render/blur.h"
#include "platform/render/render_target.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/text_engine.h"
#include "platform/ui/world_position.h"

namespace platform {

namespace {

// A translucent plain colour over exactly an opaque frosted pane (the overlay behind a side menu,
// trimmed alike): it can be mixed into the pane's small copy, far cheaper than blending it over
// every pixel of the area.
bool DimsPane(const DrawItem& pane, const DrawItem& next) {
  return pane.kind == DrawItem::Kind::Backdrop && pane.color.a >= 1 &&
         next.kind == DrawItem::Kind::Fill && next.color.a < 1 && next.rect == pane.rect &&
         next.clipped == pane.clipped && (!pane.clipped || next.clip == pane.clip);
}

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Screen pixels (origin bottom-left) to SDL's (origin top-left).
SDL_FRect ToSdl(const Rect& r, int screenHeight) {
  return {r.x, static_cast<float>(screenHeight) - r.YMax(), r.width, r.height};
}

// Whole pixels covered by a rectangle; edges round to the nearest pixel boundary, so two
// rectangles sharing an edge share no pixel.
SDL_Rect PixelRect(const Rect& r, int screenHeight) {
  int x0 = static_cast<int>(std::lround(r.x));
  int x1 = static_cast<int>(std::lround(r.XMax()));
  int top = static_cast<int>(std::lround(static_cast<float>(screenHeight) - r.YMax()));
  int bottom = static_cast<int>(std::lround(static_cast<float>(screenHeight) - r.y));
  return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

void Tint(SDL_Texture* texture, const Color& c) {
  SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

}  // namespace

// The target's renderer is taken at each frame: an offscreen one is made at the first.
Renderer::Renderer(RenderTarget& target) : _target(target) {}

Renderer::~Renderer() {
  if (_pane) SDL_DestroyTexture(_pane);
  // The renderer may outlive its run (the fuzz world's does); the running context is the one
  // that may still name it.
  if (auto* context = RunContext::Running(); context && context->renderer == this)
    context->renderer = nullptr;
}

Renderer* Renderer::Current() {
  auto* context = RunContext::Running();
  return context ? context->renderer : nullptr;
}

void Renderer::Attach(Runtime& runtime) {
  _runtime = &runtime;
  // Each run counts its own drawn version from 1: a stamp of the last run must not match.
  _invalid = true;
  runtime.Context().renderer = this;
  WorldPosition::Reset();
  runtime.AddStepHook(Runtime::Step::Render, [this, &runtime] {
    if (!_onDemand || !_screenshots.empty()) RenderFrame(runtime.GetScene());
    WritePendingScreenshots();
  });
}

bool Renderer::RenderFrame(const Scene& scene) {
  if (_target.Resize(Screen::Width(), Screen::Height())) _invalid = true;
  if (_target.Renderer() != nullptr) _textures.SetRenderer(_target.Renderer());
  const Stamp stamp{
      &scene,          scene.LayoutVersion(), Graphic::ChangeVersion(), Screen::Version(),
      _target.Width(), _target.Height()};
  if (!_invalid && stamp == _listed) {
    ++_skipped;
    ++_unlisted;
    return false;
  }
  _listed = stamp;
  _next.Build(scene, _target.Width(), _target.Height());
  if (!_invalid && _next == _last) {
    ++_skipped;
    return false;
  }
  Draw(_next);
  _last.Swap(_next);
  _invalid = false;
  ++_drawn;
  return true;
}

void Renderer::Draw(const DisplayList& list) {
  SDL_Renderer* r = _target.Renderer();
  SDL_RenderSetClipRect(r, nullptr);
  // A list starts with its last opaque whole-screen cover when it has one; clearing under it
  // would write every pixel twice.
  const auto& items = list.Items();
  if (!list.StartsWithCover()) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  bool clipped = false;
  SDL_Rect clip{};
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.clipped) {
      SDL_Rect c = PixelRect(item.clip, _target.Height());
      // SDL takes an empty clip rectangle as "no clipping"; here it hides the item.
      if (c.w <= 0 || c.h <= 0) continue;
      if (!clipped || c.x != clip.x || c.y != clip.y || c.w != clip.w || c.h != clip.h) {
        clip = c;
        SDL_RenderSetClipRect(r, &clip);
        clipped = true;
      }
    } else if (clipped) {
      SDL_RenderSetClipRect(r, nullptr);
      clipped = false;
    }
    if (i + 1 < items.size() && DimsPane(item, items[i + 1])) {
      DrawBackdrop(item, &items[i + 1]);
      ++i;
      continue;
    }
    DrawItemNow(item);
  }
  SDL_RenderSetClipRect(r, nullptr);
  _target.Present();
  _textures.EndFrame();
}

bool Renderer::BlendFillInMemory(const DrawItem& item) {
  SDL_Surface* surface = _target.SoftwareSurface();
  if (!surface) return false;
  SDL_Renderer* r = _target.Renderer();
  // What SDL still holds queued is drawn first, so the order of the items stays.
  SDL_RenderFlush(r);
  // The rectangle and clip as SDL's software renderer takes them: truncated, at least a pixel.
  SDL_FRect f = ToSdl(item.rect, _target.Height());
  SDL_Rect rect{static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
                std::max(static_cast<int>(f.h), 1)};
  SDL_Rect clip{0, 0, surface->w, surface->h};
  if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &clip);
  BlendFillArgb8888(*surface, rect, clip, Channel(item.color.r), Channel(item.color.g),
                    Channel(item.color.b), Channel(item.color.a));
  return true;
}

void Renderer::DrawItemNow(const DrawItem& item) {
  SDL_Renderer* r = _target.Renderer();
  switch (item.kind) {
    case DrawItem::Kind::Fill: {
      if (item.color.a < 1 && BlendFillInMemory(item)) break;
      // An opaque fill is a plain store: far cheaper than blending every pixel.
      SDL_SetRenderDrawBlendMode(r, item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
                             Channel(item.color.a));
      SDL_FRect dst = ToSdl(item.rect, _target.Height());
      SDL_RenderFillRectF(r, &dst);
      break;
    }
    case DrawItem::Kind::Sprite: {
      auto& image = static_cast<const Image&>(*item.source);
      if (!image.GetSprite() || !image.GetSprite()->texture) break;
      SDL_Texture* texture = _textures.ForTexture(image.GetSprite()->texture);
      if (!texture) break;
      Tint(texture, item.color);
      SDL_Rect src{static_cast<int>(std::lround(item.uv.x)),
                   static_cast<int>(std::lround(item.uv.y)),
                   std::max(1, static_cast<int>(std::lround(item.uv.width))),
                   std::max(1, static_cast<int>(std::lround(item.uv.height)))};
      SDL_FRect dst = ToSdl(item.rect, _target.Height());
      SDL_RenderCopyF(r, texture, &src, &dst);
      break;
    }
    case DrawItem::Kind::Text:
      DrawText(item);
      break;
    case DrawItem::Kind::Backdrop:
      DrawBackdrop(item);
      break;
    case DrawItem::Kind::Particles:
      DrawParticles(item);
      break;
  }
}

bool Renderer::OffScreen(float left, float top, float width, float height, int pixelSize) const {
  // The line's surface starts at (left, top), give or take the rounding to whole pixels; drawn at
  // the pixel size it may be larger than the UI units' measure scaled (hinting, overhangs), so
  // its far edges are bounded generously.
  const float most = static_cast<float>(pixelSize) + 1;
  return left >= static_cast<float>(_target.Width()) + 1 || top <= -1 ||
         left + 2 * width + most <= 0 ||
         top - 2 * height - most >= static_cast<float>(_target.Height());
}

void Renderer::DrawText(const DrawItem& item) {
  auto& text = static_cast<const Text&>(*item.source);
  const TextLayout& layout = text.Layout();
  if (layout.lines.empty() || item.scale <= 0) return;
  TextStyle style = text.Style();
  style.size = text.EffectiveFontSize();
  const std::string& file = style.font && !style.font->path.empty()
                                ? style.font->path
                                : FontCache::Instance().DefaultFontFile();
  // Drawn at the screen's pixel size; placed by the layout measured in UI units.
  const int pixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(style.size) * item.scale)));
  TTF_Font* measureFont = nullptr;
  try {
    measureFont = FontCache::Instance().Get(file, style.size);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return;
  }
  const float lineHeight = TextEngine::LineHeight(style);
  Vector2 rectSize{item.rect.width / item.scale, item.rect.height / item.scale};
  Vector2 origin = text.BlockOrigin(layout, rectSize);
  const uint32_t rgb = static_cast<uint32_t>(Channel(item.color.r)) << 16 |
                       static_cast<uint32_t>(Channel(item.color.g)) << 8 | Channel(item.color.b);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty()) continue;
    int w = 0, h = 0;
    TTF_SizeUTF8(measureFont, line.c_str(), &w, &h);
    float x = origin.x + TextEngine::AlignOffset(style.align, layout.width, static_cast<float>(w));
    float top = origin.y + layout.height - lineHeight * static_cast<float>(i);
    // A line wholly off the screen is not drawn there for the first time: a page waiting beside
    // the screen (the first frame's, a closed menu's) costs no glyphs until it comes in.
    TextureCache::Line drawn = _textures.CachedLine(file, pixelSize, line, rgb);
    if (!drawn.texture) {
      if (OffScreen(item.rect.x + x * item.scale, item.rect.y + top * item.scale,
                    static_cast<float>(w) * item.scale, lineHeight * item.scale, pixelSize))
        continue;
      drawn = _textures.ForLine(file, pixelSize, line, rgb);
    }
    if (!drawn.texture) continue;
    Rect dst{item.rect.x + x * item.scale,
             item.rect.y + top * item.scale - static_cast<float>(drawn.height),
             static_cast<float>(drawn.width), static_cast<float>(drawn.height)};
    // Whole pixels keep glyphs crisp.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    SDL_SetTextureAlphaMod(drawn.texture, Channel(item.color.a));
    SDL_FRect sdl = ToSdl(dst, _target.Height());
    SDL_RenderCopyF(_target.Renderer(), drawn.texture, nullptr, &sdl);
  }
}

uint8_t* Renderer::PaneInSurface(const DrawItem& item, const SDL_Rect& pixels) {
  SDL_Surface* surface = _target.SoftwareSurface();
  if (!surface || item.color.a < 1) return nullptr;
  SDL_Renderer* r = _target.Renderer();
  // Where the pane's copy would land: the viewport's origin and SDL's clip must not move or cut it.
  SDL_Rect viewport{}, clip{0, 0, surface->w, surface->h}, inside{};
  SDL_RenderGetViewport(r, &viewport);
  if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &clip);
  if (viewport.x != 0 || viewport.y != 0 || !SDL_IntersectRect(&pixels, &clip, &inside) ||
      !SDL_RectEquals(&inside, &pixels) || pixels.x + pixels.w > surface->w ||
      pixels.y + pixels.h > surface->h)
    return nullptr;
  // What SDL still holds queued is drawn first, so the pane blurs the frame as drawn so far.
  SDL_RenderFlush(r);
  return static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(pixels.y) * surface->pitch +
         static_cast<size_t>(pixels.x) * 4;
}

void Renderer::DrawBackdrop(const DrawItem& item, const DrawItem* dim) {
  SDL_Renderer* r = _target.Renderer();
  Rect area = item.rect;
  // Only what is on the screen (and inside the clip) can be read back.
  auto cut = [&area](const Rect& by) {
    float x0 = std::max(area.x, by.x), y0 = std::max(area.y, by.y);
    float x1 = std::min(area.XMax(), by.XMax()), y1 = std::min(area.YMax(), by.YMax());
    area = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  };
  cut({0, 0, static_cast<float>(_target.Width()), static_cast<float>(_target.Height())});
  if (item.clipped) cut(item.clip);
  SDL_Rect pixels = PixelRect(area, _target.Height());
  if (pixels.w <= 0 || pixels.h <= 0) return;

  const int radius = static_cast<int>(std::lround(item.blur));
  const int factor = radius > 0 ? Blur::FactorFor(radius) : 1;
  // An opaque pane over a surface in memory is shrunk from and stretched back into the surface
  // itself: the same pixels, without reading the area back and copying the pane over it.
  uint8_t* inPlace = PaneInSurface(item, pixels);
  SDL_Surface* surface = _target.SoftwareSurface();
  if (inPlace) {
    Blur::Shrink(inPlace, surface->pitch, pixels.w, pixels.h, factor, _small);
  } else {
    // Read in the target's own layout (ARGB8888: bytes B, G, R, A), which needs no conversion.
    _behind.width = pixels.w;
    _behind.height = pixels.h;
    _behind.rgba.resize(static_cast<size_t>(pixels.w) * pixels.h * 4);
    if (SDL_RenderReadPixels(r, &pixels, SDL_PIXELFORMAT_ARGB8888, _behind.rgba.data(),
                             pixels.w * 4) != 0) {
      Log::Error(std::string("cannot read the frame behind a blurred image: ") + SDL_GetError());
      return;
    }
    Blur::Shrink(_behind, factor, _small);
  }
  Blur::BoxBlur(_small, radius / factor);
  const uint32_t tint[3] = {Channel(item.color.b), Channel(item.color.g), Channel(item.color.r)};
  const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255;
  // The dimming colour blended as SDL would blend it over the stretched pane.
  const uint32_t dimAlpha = dim ? Channel(dim->color.a) : 0;
  const uint32_t dimColour[3] = {dim ? Channel(dim->color.b) * dimAlpha : 0,
                                 dim ? Channel(dim->color.g) * dimAlpha : 0,
                                 dim ? Channel(dim->color.r) * dimAlpha : 0};
  for (size_t i = 0; i < _small.rgba.size(); i += 4) {
    if (tinted)
      for (size_t c = 0; c < 3; ++c)
        _small.rgba[i + c] = static_cast<uint8_t>((_small.rgba[i + c] * tint[c] + 127) / 255);
    if (dimAlpha > 0)
      for (size_t c = 0; c < 3; ++c)
        _small.rgba[i + c] = static_cast<uint8_t>(
            (_small.rgba[i + c] * (255 - dimAlpha) + dimColour[c] + 127) / 255);
    _small.rgba[i + 3] = 255;
  }
  if (inPlace) {
    Blur::Stretch(_small, pixels.w, pixels.h, inPlace, surface->pitch);
    return;
  }
  // The pane's size changes every frame of a drag (a menu hides more or less of it): the texture
  // only grows, and its top-left corner is used.
  if (!_pane || pixels.w > _paneWidth || pixels.h > _paneHeight) {
    if (_pane) SDL_DestroyTexture(_pane);
    _paneWidth = std::max(_paneWidth, pixels.w);
    _paneHeight = std::max(_paneHeight, pixels.h);
    _pane = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, _paneWidth,
                              _paneHeight);
    if (!_pane) {
      _paneWidth = _paneHeight = 0;
      return;
    }
  }
  // Stretched back here, straight into the texture, rather than by SDL's linear scaling, which
  // takes several times as long.
  const SDL_Rect used{0, 0, pixels.w, pixels.h};
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(_pane, &used, &locked, &pitch) != 0) return;
  Blur::Stretch(_small, pixels.w, pixels.h, static_cast<uint8_t*>(locked), pitch);
  SDL_UnlockTexture(_pane);
  // An opaque pane replaces what it covers: no need to blend.
  SDL_SetTextureBlendMode(_pane, item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(_pane, Channel(item.color.a));
  SDL_RenderCopy(r, _pane, &used, &pixels);
  // The copy must reach the target before the texture is written again.
  SDL_RenderFlush(r);
}

void Renderer::DrawParticles(const DrawItem& item) {
  auto& effect = static_cast<const ParticleEffect&>(*item.source);
  SDL_Renderer* r = _target.Renderer();
  SDL_Texture* texture = nullptr;
  SDL_Rect src{};
  if (effect.sprite && effect.sprite->texture) {
    texture = _textures.ForTexture(effect.sprite->texture);
    const Sprite& s = *effect.sprite;
    src = {static_cast<int>(s.rect.x),
           static_cast<int>(static_cast<float>(s.texture->height) - s.rect.YMax()),
           static_cast<int>(s.rect.width), static_cast<int>(s.rect.height)};
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (const auto& p : effect.Particles()) {
    float size = effect.SizeOf(p) * item.scale;
    if (size <= 0) continue;
    Color c = item.color.WithAlpha(item.color.a * ParticleEffect::FadeOf(p));
    Rect dst{item.rect.x + p.position.x * item.scale - size / 2,
             item.rect.y + p.position.y * item.scale - size / 2, size, size};
    SDL_FRect sdl = ToSdl(dst, _target.Height());
    if (texture) {
      Tint(texture, c);
      SDL_RenderCopyF(r, texture, &src, &sdl);
    } else {
      SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
      SDL_RenderFillRectF(r, &sdl);
    }
  }
}

void Renderer::RequestScreenshot(std::string path) {
  _screenshots.push_back(std::move(path));
}

void Renderer::SaveScreenshot(const std::string& path) {
  Texture frame = _target.Capture();
  ImageFile::SavePng(frame, path);
  EventLog::Instance().Write("screenshot",
                             {{"file", path}, {"width", frame.width}, {"height", frame.height}});
}

void Renderer::WritePendingScreenshots() {
  auto pending = std::move(_screenshots);
  _screenshots.clear();
  for (auto& path : pending) {
    try {
      SaveScreenshot(path);
    } catch (const std::exception& e) {
      Log::Error(e.what());
      EventLog::Instance().Write("error", {{"type", "IOError"}, {"message", e.what()}});
    }
  }
}

}  // namespace platform
