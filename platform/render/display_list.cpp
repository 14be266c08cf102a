#include "platform/render/display_list.h"

#include <algorithm>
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
  uint64_t h = std::hash<std::string>{}(t.text);
  h = Mix(h, static_cast<uint64_t>(t.fontSize));
  h = Mix(h, reinterpret_cast<uintptr_t>(t.font));
  h = Mix(h, static_cast<uint64_t>(t.alignment));
  h = Mix(h, (t.wrap ? 1u : 0u) | (t.bestFit ? 2u : 0u) | (t.richText ? 4u : 0u));
  h = Mix(h,
          static_cast<uint64_t>(t.bestFitMinSize) << 32 | static_cast<uint32_t>(t.bestFitMaxSize));
  h = Mix(h, std::hash<float>{}(t.lineSpacing));
  return h;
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
        alpha = (group.ignoreParentGroups ? 1 : alpha) * std::clamp(group.alpha, 0.0f, 1.0f);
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
    const Material* material = image.material.get();
    if (material && material->HasProperty(Material::kBlurSize)) {
      // A frosted pane: always drawn from what lies behind it, sharp at a strength of 0.
      if (alpha * image.color.a <= 0 || !Visible(rect, clipped, clip)) return;
      DrawItem item =
          Item(DrawItem::Kind::Backdrop, image, rect, image.color, alpha, clipped, clip);
      item.scale = RectTransforms::ScaleFactor(object);
      item.blur =
          std::max(0.0f, material->GetFloat(Material::kBlurSize)) * kBlurUnitsPerSize * item.scale;
      items.push_back(item);
      return;
    }
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    rect.width *= fill;
    if (fill <= 0 || alpha * image.color.a <= 0 || !Visible(rect, clipped, clip)) return;
    const Sprite* sprite = image.sprite;
    if (!sprite || !sprite->texture || sprite->texture->width <= 0) {
      items.push_back(Item(DrawItem::Kind::Fill, image, rect, image.color, alpha, clipped, clip));
      return;
    }
    DrawItem item = Item(DrawItem::Kind::Sprite, image, rect, image.color, alpha, clipped, clip);
    const Texture& texture = *sprite->texture;
    item.texture = &texture;
    item.textureVersion = texture.version;
    // Sprite rects count from the bottom; texture rows from the top.
    item.uv = {sprite->rect.x, static_cast<float>(texture.height) - sprite->rect.YMax(),
               sprite->rect.width * fill, sprite->rect.height};
    items.push_back(item);
  }

  void AddText(const Text& text, float alpha, bool clipped, const Rect& clip) {
    if (text.text.empty() || alpha * text.color.a <= 0) return;
    Rect rect = RectTransforms::WorldRect(*text.Object());
    // Text may overflow its rectangle, so only the clip decides what is hidden.
    if (clipped) {
      Rect ignored;
      if (!Intersect(rect, clip, ignored) && rect.width > 0) return;
    }
    DrawItem item = Item(DrawItem::Kind::Text, text, rect, text.color, alpha, clipped, clip);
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
  Walk walk{_items, {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, {}};
  for (auto& child : scene.Root()->Children()) walk.Visit(*child, 1, false, {});
}

}  // namespace platform
