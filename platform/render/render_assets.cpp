#include "platform/render/render_assets.h"

#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/scene_loader.h"
#include "platform/files/paths.h"
#include "platform/render/image_file.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_engine.h"

namespace platform {

namespace {

void CheckKeys(const Json& entry, ReadContext& ctx, const std::set<std::string>& allowed,
               const std::string& what) {
  for (auto& [key, value] : entry.items()) {
    if (allowed.count(key)) continue;
    ReadContext::Scope bad(ctx, key);
    std::string names;
    for (auto& a : allowed) names += (names.empty() ? "\"" : ", \"") + a + "\"";
    ctx.Fail("one of " + names + " in " + what);
  }
}

std::string ReadFileField(const Json& entry, ReadContext& ctx, const std::string& example) {
  ReadContext::Scope field(ctx, "file");
  if (!entry.contains("file") || !entry["file"].is_string() ||
      entry["file"].get<std::string>().empty())
    ctx.Fail("\"file\": a path relative to the assets folder, such as \"" + example + "\"");
  try {
    Paths::CheckRelativePath(entry["file"].get<std::string>(), "an asset file");
  } catch (const ArgumentError& e) {
    ctx.Fail("\"file\": a path inside the assets folder, such as \"" + example + "\" (" + e.what() +
             ")");
  }
  return entry["file"].get<std::string>();
}

void ReadSprites(const Json& section, ReadContext& ctx, Scene& scene) {
  // Sprites cut from one picture share its pixels.
  std::map<std::string, std::shared_ptr<Texture>> textures;
  for (auto& [name, entry] : section.items()) {
    ReadContext::Scope item(ctx, name);
    if (!entry.is_object()) ctx.Fail("a sprite {\"file\": \"images/x.png\", ...}");
    CheckKeys(entry, ctx, {"file", "rect", "pivot", "pixelsPerUnit"}, "a sprite");
    std::string file = ReadFileField(entry, ctx, "images/logo.png");
    std::string path = Paths::Combine(SceneLoader::AssetRoot(), file);
    auto& texture = textures[path];
    if (!texture) {
      ReadContext::Scope field(ctx, "file");
      try {
        texture = ImageFile::Load(path);
      } catch (const IOError& e) {
        ctx.Fail("a PNG or JPEG picture (" + std::string(e.what()) + ")");
      }
    }
    Rect rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    if (entry.contains("rect")) {
      ReadContext::Scope field(ctx, "rect");
      const Json& r = entry["rect"];
      if (!r.is_array() || r.size() != 4) ctx.Fail("[x, y, width, height] in texture pixels");
      for (auto& v : r)
        if (!v.is_number()) ctx.Fail("[x, y, width, height] in texture pixels");
      rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
      if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
          rect.XMax() > static_cast<float>(texture->width) ||
          rect.YMax() > static_cast<float>(texture->height))
        ctx.Fail("a rectangle inside the " + std::to_string(texture->width) + " x " +
                 std::to_string(texture->height) + " picture " + file);
    }
    Vector2 pivot{0.5f, 0.5f};
    if (entry.contains("pivot")) {
      ReadContext::Scope field(ctx, "pivot");
      FieldTraits<Vector2>::Read(pivot, entry["pivot"], ctx);
    }
    float ppu = Sprite::kDefaultPixelsPerUnit;
    if (entry.contains("pixelsPerUnit")) {
      ReadContext::Scope field(ctx, "pixelsPerUnit");
      FieldTraits<float>::Read(ppu, entry["pixelsPerUnit"], ctx);
      if (ppu <= 0) ctx.Fail("a positive number of pixels per unit");
    }
    auto sprite = Sprite::Create(texture, rect, pivot, ppu);
    sprite->SetAssetName(name);
    scene.AddAsset(Sprite::AssetKind(), name, sprite);
  }
}

void ReadFonts(const Json& section, ReadContext& ctx, Scene& scene) {
  for (auto& [name, entry] : section.items()) {
    ReadContext::Scope item(ctx, name);
    if (!entry.is_object()) ctx.Fail("a font {\"file\": \"fonts/x.ttf\"}");
    CheckKeys(entry, ctx, {"file"}, "a font");
    std::string file = ReadFileField(entry, ctx, "fonts/Title.ttf");
    auto font = std::make_shared<Font>();
    font->path = Paths::Combine(SceneLoader::AssetRoot(), file);
    std::string error;
    if (!FontCache::Instance().Probe(font->path, error)) {
      ReadContext::Scope field(ctx, "file");
      ctx.Fail("a TrueType or OpenType font (" + error + ")");
    }
    font->SetAssetName(name);
    scene.AddAsset(Font::AssetKind(), name, font);
  }
}

}  // namespace

void RenderAssets::InstallSections() {
  SceneLoader::RegisterAssetSection(Sprite::AssetKind(), ReadSprites);
  SceneLoader::RegisterAssetSection(Font::AssetKind(), ReadFonts);
}

}  // namespace platform
