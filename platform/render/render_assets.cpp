#include "platform/render/render_assets.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/scene_loader.h"
#include "platform/files/paths.h"
#include "platform/pictures/picture_batch.h"
#include "platform/render/picture_budget.h"
#include "platform/render/scene_prefetch.h"
#include "platform/ui/font_cache.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_engine.h"

namespace platform {

namespace {

void CheckKeys(const Json& entry, ReadContext& ctx, const std::set<std::string>& allowed,
               const std::string& what) {
  for (auto& [key, value] : entry.items()) {
    if (allowed.count(key)) continue;
    // The scope is opened on the unknown key so that the failure points at it. The set is sorted,
    // so a sprite with a stray key is told: one of "file", "pivot", "pixelsPerUnit", "rect" in a
    // sprite.
    ReadContext::Scope bad(ctx, key);
    std::string names;
    for (auto& a : allowed) names += (names.empty() ? "\"" : ", \"") + a + "\"";
    ctx.Fail("one of " + names + " in " + what);
  }
}

const std::set<std::string> kSpriteKeys = {"file", "rect", "pivot", "pixelsPerUnit"};

// Returns the path as written, still relative; the callers combine it with the asset root.
// Presence is tested before the value is taken, since operator[] on a const JSON object needs the
// key to exist.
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

// Adds the files of a table's sprites up to the first entry that cannot name one, distinct, in
// the order they first appear; false when such an entry stopped the list. That entry fails
// again, at its turn, in ReadSprites.
bool AddSpriteFiles(const Json& section, ReadContext& ctx, std::set<std::string>& seen,
                    std::vector<PictureBudget::Picture>& files) {
  for (auto& [name, entry] : section.items()) {
    ReadContext::Scope item(ctx, name);
    try {
      if (!entry.is_object()) return false;
      CheckKeys(entry, ctx, kSpriteKeys, "a sprite");
      std::string file = ReadFileField(entry, ctx, "images/logo.png");
      std::string path = Paths::Combine(ctx.Settings().assetRoot, file);
      if (seen.insert(path).second) files.push_back({file, path});
    } catch (const SceneError&) {
      return false;
    }
  }
  return true;
}

using Decoded = std::map<std::string, PictureBatch::Result*>;

void ReadSpriteEntries(const Json& section, ReadContext& ctx, Scene& scene, const Decoded& byPath) {
  for (auto& [name, entry] : section.items()) {
    ReadContext::Scope item(ctx, name);
    if (!entry.is_object()) ctx.Fail("a sprite {\"file\": \"images/x.png\", ...}");
    CheckKeys(entry, ctx, kSpriteKeys, "a sprite");
    std::string file = ReadFileField(entry, ctx, "images/logo.png");
    std::string path = Paths::Combine(ctx.Settings().assetRoot, file);
    const PictureBatch::Result& picture = *byPath.at(path);
    if (picture.other) std::rethrow_exception(picture.other);
    if (!picture.texture) {
      ReadContext::Scope field(ctx, "file");
      ctx.Fail("a PNG or JPEG picture (" + picture.error + ")");
    }
    const std::shared_ptr<Texture>& texture = picture.texture;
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

// The sprites of the scene and its asset files together, so that the budget counts every
// picture of the scene and one batch decodes them all.
void ReadSprites(const std::vector<SceneLoader::AssetTablePart>& parts, Scene& scene) {
  if (parts.empty()) return;
  // The budget is checked from the pictures' headers, before any of them is decoded: a scene
  // past it costs no memory to refuse.
  std::vector<PictureBudget::Picture> files;
  std::set<std::string> seen;
  for (auto& part : parts) {
    ReadContext ctx(*part.at);
    if (!AddSpriteFiles(*part.table, ctx, seen, files)) break;
  }
  ReadContext first(*parts.front().at);
  PictureBudget::Check(files, first);
  // Every picture is decoded before the entries are read, several at once (or was, ahead of
  // the load); an entry whose picture failed reports it at its turn, so the first failing entry
  // is the one named, as if they had been decoded one by one. Sprites cut from one picture share
  // its pixels.
  std::vector<std::string> paths;
  for (const PictureBudget::Picture& f : files) paths.push_back(f.path);
  std::vector<PictureBatch::Result> decoded = ScenePrefetch::LoadAll(paths);
  Decoded byPath;
  for (size_t i = 0; i < paths.size(); ++i) byPath[paths[i]] = &decoded[i];
  for (auto& part : parts) {
    ReadContext ctx(*part.at);
    ReadSpriteEntries(*part.table, ctx, scene, byPath);
  }
}

void ReadFonts(const Json& section, ReadContext& ctx, Scene& scene) {
  for (auto& [name, entry] : section.items()) {
    ReadContext::Scope item(ctx, name);
    if (!entry.is_object()) ctx.Fail("a font {\"file\": \"fonts/x.ttf\"}");
    CheckKeys(entry, ctx, {"file"}, "a font");
    std::string file = ReadFileField(entry, ctx, "fonts/Title.ttf");
    auto font = std::make_shared<Font>();
    font->path = Paths::Combine(ctx.Settings().assetRoot, file);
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
  SceneLoader::RegisterMergedAssetSection(Sprite::AssetKind(), ReadSprites);
  SceneLoader::RegisterAssetSection(Font::AssetKind(), ReadFonts);
}

}  // namespace platform
