/*
 * Reads, changes and writes named sets of float properties. The section reader fills the scene's
 * materials table; a field then shares a table entry by "$name" or owns one built from an inline
 * object. A change through SetFloat raises both the material's version and the global graphic
 * version.
 */
#include "platform/ui/material.h"

#include <nlohmann/json.hpp>
#include "platform/ui/graphic.h"

#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"

namespace platform {

namespace {

constexpr const char* kInlineExpected =
    "a material: \"$name\" of the materials table, an object of float properties such as "
    "{\"_Size\": 3}, or null";

std::map<std::string, float> ReadFloats(const Json& v, ReadContext& c) {
  std::map<std::string, float> floats;
  for (auto& [name, value] : v.items()) {
    // Opened before the check, so a failure is raised inside the property's own scope.
    ReadContext::Scope scope(c, name);
    if (!value.is_number()) c.Fail("a number");
    floats[name] = value.get<float>();
  }
  return floats;
}

}  // namespace

float Material::GetFloat(const std::string& name) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& name, float value) {
  // Looking the name up first tells a missing property from a stored 0: setting 0 on an absent
  // name still adds it and raises the version.
  auto it = _floats.find(name);
  if (it != _floats.end() && it->second == value) return;
  _floats[name] = value;
  ++_version;
  // A material is drawn state (the blur's strength, for one).
  Graphic::MarkChanged();
}

void Material::InstallSection() {
  SceneLoader::RegisterAssetSection(
      AssetKind(), [](const Json& section, ReadContext& ctx, Scene& scene) {
        for (auto& [name, entry] : section.items()) {
          ReadContext::Scope item(ctx, name);
          if (!entry.is_object()) ctx.Fail("an object of float properties such as {\"_Size\": 3}");
          auto material = std::make_shared<Material>(ReadFloats(entry, ctx));
          // Write relies on this name to put out "$name" instead of the values.
          material->SetAssetName(name);
          scene.AddAsset(AssetKind(), name, material);
        }
      });
}

void FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& f, const Json& v,
                                                  ReadContext& c) {
  if (v.is_null()) {
    f.reset();
    return;
  }
  if (v.is_object()) {
    f = std::make_shared<Material>(ReadFloats(v, c));
    return;
  }
  if (!v.is_string()) c.Fail(kInlineExpected);
  auto text = v.get<std::string>();
  // A lone "$" is refused, as it leaves no name; "$blur" looks up "blur".
  if (text.size() < 2 || text[0] != '$') c.Fail(kInlineExpected);
  auto* asset = static_cast<Material*>(c.ResolveAsset(text.substr(1), Material::AssetKind()));
  if (!asset)
    c.Fail(std::string(kInlineExpected) + " (no material named '" + text.substr(1) + "')");
  // Joins the asset's existing ownership, so table and field see the same values. Reaching this
  // line with a null asset must be impossible, which needs Fail not to return.
  f = asset->shared_from_this();
}

void FieldTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& f, Json& out) {
  if (!f) {
    out = nullptr;
  } else if (!f->AssetName().empty()) {
    out = "$" + f->AssetName();
  } else {
    out = Json::object();
    for (auto& [name, value] : f->Floats()) out[name] = value;
  }
}

void FieldTraits<std::shared_ptr<Material>>::Schema(Json& out) {
  field_json::Schema(out, "material",
                     "\"$name\" of a materials asset, an object of floats, or null");
}

}  // namespace platform
