#include "platform/render/display_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeindex>
#include <unordered_map>

#include "platform/core/scene.h"
#include "platform/particles/particle_effect.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

enum Role : uint8_t {
  kNone = 0,
  kImage = 1,
  kText = 2,
  kGroup = 4,
  kScroll = 8,
  kParticles = 16,
};

// What a component type means to drawing, found once per dynamic type: the walk then needs no
// dynamic_cast per component per frame.
uint8_t RoleOf(const Component& c) {
  static std::unordered_map<std::type_index, uint8_t> roles;
  std::type_index type(typeid(c));
  auto it = roles.find(type);
  if (it != roles.end()) return it->second;
  uint8_t role = kNone;
  if (dynamic_cast<const Image*>(&c)) role |= kImage;
  if (dynamic_cast<const Text*>(&c)) role |= kText;
  if (dynamic_cast<const CanvasGroup*>(&c)) role |= kGroup;
  if (dynamic_cast<const ScrollRect*>(&c)) role |= kScroll;
  if (dynamic_cast<const ParticleEffect*>(&c)) role |= kParticles;
  roles.emplace(type, role);
  return role;
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

uint64_t TextHash(const Text& t) {
  uint64_t h = std::hash<std::string>{}(t.GetText());
  h = Mix(h, static_cast<uint64_t>(t.FontSize()));
  h = Mix(h, reinterpret_cast<uintptr_t>(t.GetFont()));
  h = Mix(h, static_cast<uint64_t>(t.Alignment()));
  h = Mix(h, (t.Wrap() ? 1u : 0u) | (t.BestFit() ? 2u : 0u) | (t.RichText() ? 4u : 0u));
  h = Mix(h, static_cast<uint64_t>(t.BestFitMinSize()) << 32 |
                 static_cast<uint32_t>(t.BestFitMaxSize()));
  h = Mix(h, std::hash<float>{}(t.LineSpacing()));
  return h;
}

// An item that hides every pixel of a screen: a plain colour or a sprite, opaque in colour and
// in every texel, over the whole screen and not cut by a clip. A blurred pane is no cover: it
// shows what lies behind it.
bool Covers(const DrawItem& item, const Rect& screen) {
  if (item.kind != DrawItem::Kind::Fill && item.kind != DrawItem::Kind::Sprite) return false;
  if (item.color.a < 1) return false;
  auto whole = [&screen](const Rect& r) {
    return r.x <= screen.x && r.y <= screen.y && r.XMax() >= screen.XMax() &&
           r.YMax() >= screen.YMax();
  };
  if (!whole(item.rect) || (item.clipped && !whole(item.clip))) return false;
  return item.kind == DrawItem::Kind::Fill || (item.texture && item.texture->IsOpaque());
}

// The part of the screen an item hides for certain: an opaque plain colour or opaque sprite at
// full alpha, inside its clip. Empty (width 0) when it hides nothing.
Rect OpaqueArea(const DrawItem& item) {
  if (item.kind != DrawItem::Kind::Fill && item.kind != DrawItem::Kind::Sprite) return {};
  if (item.color.a < 1) return {};
  if (item.kind == DrawItem::Kind::Sprite && !(item.texture && item.texture->IsOpaque())) return {};
  Rect area = item.rect;
  if (item.clipped && !Intersect(area, item.clip, area)) return {};
  return area;
}

// Cuts off the sides of a plain colour or a blurred pane that a later opaque item hides across
// its whole height (or width): an open side menu hides most of the pane and the overlay behind
// it, and what is hidden need not be blended, read back or blurred. A pane in between reads back
// what lies under it, so a strip that it would read is kept; panes are cut before what lies under
// them (last first), so they read as little as they need.
void TrimHidden(std::vector<DrawItem>& items) {
  std::vector<Rect> panes;  // between the item and the cover being looked at
  for (size_t i = items.size(); i-- > 0;) {
    DrawItem& item = items[i];
    if (item.kind != DrawItem::Kind::Fill && item.kind != DrawItem::Kind::Backdrop) continue;
    panes.clear();
    for (size_t j = i + 1; j < items.size() && item.rect.width > 0 && item.rect.height > 0; ++j) {
      if (items[j].kind == DrawItem::Kind::Backdrop) {
        panes.push_back(items[j].rect);
        continue;
      }
      Rect over = OpaqueArea(items[j]);
      if (over.width <= 0 || over.height <= 0) continue;
      Rect r = item.rect;
      if (over.y <= r.y && over.YMax() >= r.YMax()) {
        if (over.x <= r.x && over.XMax() > r.x) {
          float right = r.XMax();
          r.x = std::min(over.XMax(), right);
          r.width = right - r.x;
        } else if (over.XMax() >= r.XMax() && over.x < r.XMax()) {
          r.width = std::max(over.x, r.x) - r.x;
        }
      } else if (over.x <= r.x && over.XMax() >= r.XMax()) {
        if (over.y <= r.y && over.YMax() > r.y) {
          float top = r.YMax();
          r.y = std::min(over.YMax(), top);
          r.height = top - r.y;
        } else if (over.YMax() >= r.YMax() && over.y < r.YMax()) {
          r.height = std::max(over.y, r.y) - r.y;
        }
      }
      if (r == item.rect) continue;
      // The strip cut off lies under `over`; a pane between that reads any of it keeps it.
      Rect cut, seen;
      Intersect(item.rect, over, cut);
      bool read = false;
      for (const Rect& pane : panes) read = read || Intersect(cut, pane, seen);
      if (!read) item.rect = r;
    }
  }
}

}  // namespace

struct DisplayList::Walk {
  std::vector<DrawItem>& items;
  Rect screen;
  std::vector<const ScreenObject*> viewports;  // clip their subtrees when reached

  void Visit(const ScreenObject& object, float parentAlpha, bool clipped, Rect clip) {
    if (!object.ActiveSelf()) return;
    float alpha = parentAlpha;
    for (auto& c : object.Components()) {
      uint8_t role = RoleOf(*c);
      if (role & kGroup) {
        auto& group = static_cast<const CanvasGroup&>(*c);
        alpha = (group.IgnoreParentGroups() ? 1 : alpha) * std::clamp(group.Alpha(), 0.0f, 1.0f);
      }
      if (role & kScroll) {
        if (auto* view = static_cast<const ScrollRect&>(*c).ViewportObject())
          viewports.push_back(view);
      }
    }
    if (std::find(viewports.begin(), viewports.end(), &object) != viewports.end()) {
      Rect own = RectTransforms::WorldRect(object);
      if (clipped)
        Intersect(clip, own, clip);
      else
        clip = own;
      clipped = true;
    }
    for (auto& c : object.Components()) {
      uint8_t role = RoleOf(*c);
      if (role & kImage) AddImage(static_cast<const Image&>(*c), alpha, clipped, clip);
      if (role & kText) AddText(static_cast<const Text&>(*c), alpha, clipped, clip);
      if (role & kParticles)
        AddParticles(static_cast<const ParticleEffect&>(*c), alpha, clipped, clip);
    }
    for (auto& child : object.Children()) Visit(*child, alpha, clipped, clip);
  }

  // False when nothing of `rect` would show.
  bool Visible(const Rect& rect, bool clipped, const Rect& clip) const {
    Rect ignored;
    if (!Intersect(rect, screen, ignored)) return false;
    return !clipped || Intersect(rect, clip, ignored);
  }

  DrawItem Item(DrawItem::Kind kind, const Component& source, const Rect& rect, Color color,
                float alpha, bool clipped, const Rect& clip) {
    DrawItem item;
    item.kind = kind;
    item.source = &source;
    item.rect = rect;
    item.color = color.WithAlpha(std::clamp(color.a, 0.0f, 1.0f) * alpha);
    item.clipped = clipped;
    if (clipped) item.clip = clip;
    return item;
  }

  void AddImage(const Image& image, float alpha, bool clipped, const Rect& clip) {
    const ScreenObject& object = *image.Object();
    Rect rect = RectTransforms::WorldRect(object);
    const Material* material = image.GetMaterial().get();
    if (material && material->HasProperty(Material::kBlurSize)) {
      // A frosted pane: always drawn from what lies behind it, sharp at a strength of 0.
      if (alpha * image.DrawnColor().a <= 0 || !Visible(rect, clipped, clip)) return;
      DrawItem item =
          Item(DrawItem::Kind::Backdrop, image, rect, image.DrawnColor(), alpha, clipped, clip);
      item.scale = RectTransforms::ScaleFactor(object);
      item.blur =
          std::max(0.0f, material->GetFloat(Material::kBlurSize)) * kBlurUnitsPerSize * item.scale;
      // Unblurred and untinted it would draw what is already there: a closed side menu's pane
      // costs nothing.
      const Color& c = item.color;
      if (std::lround(item.blur) == 0 && c.r >= 1 && c.g >= 1 && c.b >= 1) return;
      items.push_back(item);
      return;
    }
    float fill = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    rect.width *= fill;
    if (fill <= 0 || alpha * image.DrawnColor().a <= 0 || !Visible(rect, clipped, clip)) return;
    const Sprite* sprite = image.GetSprite();
    if (!sprite || !sprite->texture || sprite->texture->width <= 0) {
      items.push_back(
          Item(DrawItem::Kind::Fill, image, rect, image.DrawnColor(), alpha, clipped, clip));
      return;
    }
    DrawItem item =
        Item(DrawItem::Kind::Sprite, image, rect, image.DrawnColor(), alpha, clipped, clip);
    const Texture& texture = *sprite->texture;
    item.texture = &texture;
    item.textureVersion = texture.version;
    // Sprite rects count from the bottom; texture rows from the top.
    item.uv = {sprite->rect.x, static_cast<float>(texture.height) - sprite->rect.YMax(),
               sprite->rect.width * fill, sprite->rect.height};
    items.push_back(item);
  }

  void AddText(const Text& text, float alpha, bool clipped, const Rect& clip) {
    if (text.GetText().empty() || alpha * text.DrawnColor().a <= 0) return;
    Rect rect = RectTransforms::WorldRect(*text.Object());
    // Text may overflow its rectangle, so only the clip decides what is hidden.
    if (clipped) {
      Rect ignored;
      if (!Intersect(rect, clip, ignored) && rect.width > 0) return;
    }
    DrawItem item = Item(DrawItem::Kind::Text, text, rect, text.DrawnColor(), alpha, clipped, clip);
    item.scale = RectTransforms::ScaleFactor(*text.Object());
    item.content = TextHash(text);
    items.push_back(item);
  }

  void AddParticles(const ParticleEffect& effect, float alpha, bool clipped, const Rect& clip) {
    if (effect.Particles().empty() || alpha * effect.startColor.a <= 0) return;
    const ScreenObject& object = *effect.Object();
    Rect r = RectTransforms::WorldRect(object);
    Vector2 pivot{r.x + r.width * object.Rect().pivot.x, r.y + r.height * object.Rect().pivot.y};
    DrawItem item = Item(DrawItem::Kind::Particles, effect, {pivot.x, pivot.y, 0, 0},
                         effect.startColor, alpha, clipped, clip);
    item.scale = RectTransforms::ScaleFactor(object);
    item.content = effect.Version();
    if (effect.sprite && effect.sprite->texture) {
      item.texture = effect.sprite->texture.get();
      item.textureVersion = effect.sprite->texture->version;
    }
    items.push_back(item);
  }
};

void DisplayList::Build(const Scene& scene, int screenWidth, int screenHeight) {
  _items.clear();
  const Rect screen{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  Walk walk{_items, screen, {}};
  for (auto& child : scene.Root()->Children()) walk.Visit(*child, 1, false, {});
  // Only what lies on or above the topmost cover can show.
  _startsWithCover = false;
  _hidden = 0;
  for (size_t i = _items.size(); i-- > 0;) {
    if (!Covers(_items[i], screen)) continue;
    _hidden = i;
    _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(i));
    _startsWithCover = true;
    break;
  }
  TrimHidden(_items);
}

}  // namespace platform
