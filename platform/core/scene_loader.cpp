/*
 * Builds a scene from a JSON document in two passes: the first creates the tree of objects with
 * empty components and queues each component's "fields", the second fills those fields once every
 * object exists. The public load and check calls all end in Read and differ in where the JSON
 * comes from, which settings apply and whether the components wake. Nested Scopes on a ReadContext
 * spell out the JSON pointer of the value being read, and the code after each check relies on Fail
 * not returning. The queue points into the document, which must outlive the second pass.
 */
#include "platform/core/scene_loader.h"

#include <fstream>
#include <stdexcept>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"
#include "platform/core/json_nesting.h"
#include "platform/core/members.h"
#include "platform/core/run_context.h"

namespace platform {

namespace {

constexpr int kSceneFormat = 1;

// The settings of the scene's run, else of the running run, else the defaults.
const SceneSettings& SettingsFor(const Scene& scene) {
  // Static because the caller gets a reference, which has to outlive this call.
  static const SceneSettings kDefaults;
  // A scene with a context of its own never falls back to the running run: if that context has no
  // settings, the defaults apply.
  RunContext* context = scene.Context() ? scene.Context() : RunContext::Running();
  return context && context->sceneSettings ? *context->sceneSettings : kDefaults;
}

class LoadContext : public ReadContext {
 public:
  LoadContext(const std::string& file, Scene& scene) : ReadContext(file, &scene) {}
};

// Refuses unknown keys, so a misspelt optional key is an error instead of being silently skipped:
// "pivott" in a rect fails with the pointer ending in /pivott and the allowed names listed.
// Missing keys are not noticed here; callers test for those they require, and must already know
// that the value is an object.
void CheckKeys(const Json& object, ReadContext& ctx, std::initializer_list<const char*> allowed,
               const char* what) {
  for (auto& [key, value] : object.items()) {
    bool ok = false;
    for (auto* a : allowed) ok = ok || key == a;
    if (ok) continue;
    ReadContext::Scope scope(ctx, key);
    std::string names;
    for (auto* a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
    ctx.Fail(std::string("a key of ") + what + " (one of: " + names + ")");
  }
}

// Keys that are absent leave the matching member of `out` as the caller set it.
void ReadRect(const Json& rect, ReadContext& ctx, RectTransform& out) {
  if (!rect.is_object()) ctx.Fail("a rect object");
  CheckKeys(rect, ctx, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"},
            "a rect");
  auto read = [&](const char* key, Vector2& v) {
    // The const operator[] of the JSON library requires the key to exist, so absence has to be
    // handled first.
    if (!rect.contains(key)) return;
    ReadContext::Scope scope(ctx, key);
    FieldTraits<Vector2>::Read(v, rect[key], ctx);
  };
  read("anchorMin", out.anchorMin);
  read("anchorMax", out.anchorMax);
  read("pivot", out.pivot);
  read("anchoredPosition", out.anchoredPosition);
  read("sizeDelta", out.sizeDelta);
}

// Fields put off until pass 2. Both pointers are borrowed, from the scene and from the document
// given to Read; the location is kept as text because the Scopes that formed it are gone by then.
struct PendingFields {
  Component* component;
  const Json* fields;
  std::string pointer;
};

// Names already used under one parent: a set, since a linear look-up per sibling made large
// scenes load in quadratic time.
std::unordered_set<std::string> ChildNames(const ScreenObject* parent) {
  std::unordered_set<std::string> names;
  for (auto& child : parent->Children()) names.insert(child->Name());
  return names;
}

// Pass 1: the tree and empty components, so that pass 2 can resolve every reference.
void BuildObject(const Json& node, ReadContext& ctx, Scene& scene, ScreenObject* parent, int depth,
                 std::unordered_set<std::string>& siblingNames,
                 std::vector<PendingFields>& pending) {
  // Top-level objects have depth 1, so one at exactly kMaxDepth is accepted and its child is
  // refused before it is created. This also bounds the recursion.
  if (depth > Scene::kMaxDepth)
    ctx.Fail("an object at most " + std::to_string(Scene::kMaxDepth) + " levels deep");
  if (!node.is_object()) ctx.Fail("an object {\"name\", \"components\"?, \"children\"?}");
  CheckKeys(node, ctx, {"name", "active", "rect", "components", "children"}, "an object");
  if (!node.contains("name") || !node["name"].is_string() ||
      node["name"].get<std::string>().empty()) {
    ReadContext::Scope scope(ctx, "name");
    ctx.Fail("a non-empty object name");
  }
  auto name = node["name"].get<std::string>();
  // Scene paths such as "/Canvas/Loader" separate object names with '/', so a name containing one
  // would be ambiguous.
  if (name.find('/') != std::string::npos) {
    ReadContext::Scope scope(ctx, "name");
    ctx.Fail("an object name without '/'");
  }
  // The insert both tests and records the name; the set is shared by all siblings through the
  // reference.
  if (!siblingNames.insert(name).second) {
    ReadContext::Scope scope(ctx, "name");
    ctx.Fail("a name unique among its siblings (\"" + name + "\" is taken)");
  }
  ScreenObject* object = scene.CreateObject(name, parent);
  if (node.contains("active")) {
    ReadContext::Scope scope(ctx, "active");
    bool active = true;
    FieldTraits<bool>::Read(active, node["active"], ctx);
    object->SetActive(active);
  }
  // Without "rect" the object keeps the rect it was created with. With one, even an empty one, it
  // gets a fresh RectTransform in which only the given keys differ from the defaults.
  if (node.contains("rect")) {
    ReadContext::Scope scope(ctx, "rect");
    RectTransform rect;
    ReadRect(node["rect"], ctx, rect);
    object->SetRect(rect);
  }
  if (node.contains("components")) {
    ReadContext::Scope scope(ctx, "components");
    const Json& components = node["components"];
    if (!components.is_array()) ctx.Fail("an array of components");
    for (size_t i = 0; i < components.size(); ++i) {
      ReadContext::Scope item(ctx, i);
      const Json& c = components[i];
      if (!c.is_object()) ctx.Fail("a component {\"type\", \"fields\"?}");
      CheckKeys(c, ctx, {"type", "fields"}, "a component");
      if (!c.contains("type") || !c["type"].is_string()) {
        ReadContext::Scope t(ctx, "type");
        ctx.Fail("a component type name");
      }
      auto type = c["type"].get<std::string>();
      if (!TypeRegistry::Instance().Has(type)) {
        ReadContext::Scope t(ctx, "type");
        ctx.Fail("a registered component type (one of: " + TypeRegistry::Instance().Names() +
                 "), not \"" + type + "\"");
      }
      Component* component =
          scene.AddComponent(object, TypeRegistry::Instance().Create(type), type);
      if (c.contains("fields")) {
        ReadContext::Scope f(ctx, "fields");
        // The pointer is taken while the Scopes are still open, for example
        // /objects/0/components/1/fields.
        pending.push_back({component, &c["fields"], ctx.Pointer()});
      }
    }
  }
  if (node.contains("children")) {
    ReadContext::Scope scope(ctx, "children");
    const Json& children = node["children"];
    if (!children.is_array()) ctx.Fail("an array of objects");
    // A new set for each parent: the same name may appear again under a different one.
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < children.size(); ++i) {
      ReadContext::Scope item(ctx, i);
      BuildObject(children[i], ctx, scene, object, depth + 1, names, pending);
    }
  }
}

// Re-enters a JSON pointer that pass 1 recorded.
void ReadPending(const PendingFields& p, const std::string& label, Scene& scene) {
  LoadContext ctx(label, scene);
  // Rebuild the pointer segment by segment so errors keep the full location.
  std::vector<std::unique_ptr<ReadContext::Scope>> scopes;
  // Position 0 holds the leading '/', so the first segment starts at 1.
  size_t pos = 1;
  // The <= lets a last empty segment through: "/a/" has size 3 and gives "a", then "" at position
  // 3. An empty pointer has no segments at all.
  while (pos <= p.pointer.size() && !p.pointer.empty()) {
    size_t next = p.pointer.find('/', pos);
    std::string token =
        p.pointer.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    std::string unescaped;
    for (size_t i = 0; i < token.size(); ++i) {
      // Undoes the JSON pointer escapes, ~1 for '/' and ~0 for '~'. Consuming both characters at
      // once matters: "~01" becomes "~1" and is not unescaped again into "/".
      if (token[i] == '~' && i + 1 < token.size()) {
        unescaped += token[i + 1] == '1' ? '/' : '~';
        ++i;
      } else {
        unescaped += token[i];
      }
    }
    // The Scopes live until the function returns, so the whole location is in place while the
    // members are read.
    scopes.push_back(std::make_unique<ReadContext::Scope>(ctx, unescaped));
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  ReadMembers(
      *p.fields, ctx, [c = p.component](Describer& d) { c->Describe(d); }, p.component->TypeName(),
      p.component);
}

}  // namespace

// Writes into the settings object that SettingsFor hands out, so it affects loads that start
// afterwards in this run.
void SceneLoader::SetAssetRoot(const std::string& folder) {
  RunContext* context = RunContext::Running();
  if (!context || !context->sceneSettings)
    throw std::logic_error("an asset folder needs a running runtime");
  context->sceneSettings->assetRoot = folder;
}

Json SceneLoader::ParseFile(const std::string& path, const std::string& what) {
  // Read here rather than through platform/files, which builds on this folder.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path, "", "a readable " + what);
  std::string text;
  char chunk[1 << 16];
  // The last, partly filled chunk makes read() fail but still leaves a count, hence the second
  // condition. A file of 70000 bytes arrives as 65536, then 4464, and the next read yields 0 and
  // ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    // Tested before appending, so `text` never exceeds the limit and the subtraction cannot wrap.
    // A file of exactly kMaxFileBytes passes.
    if (static_cast<size_t>(in.gcount()) > kMaxFileBytes - text.size())
      throw SceneError(path, "",
                       "a " + what + " of at most " + std::to_string(kMaxFileBytes) + " bytes");
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  // The loop ends the same way at the end of the file and on an I/O error; only bad() tells them
  // apart, and without it a cut-off text would go on to the parser.
  if (in.bad()) throw SceneError(path, "", "a readable " + what);
  if (JsonNesting(text, kMaxJsonNesting) > kMaxJsonNesting)
    throw SceneError(path, "",
                     "JSON nested at most " + std::to_string(kMaxJsonNesting) + " levels deep");
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw SceneError(path, "",
                     "valid JSON (byte " + std::to_string(e.byte) + ": " + e.what() + ")");
  } catch (const Json::exception& e) {
    // A number too large for a double is an out_of_range error, not a parse error.
    throw SceneError(path, "", std::string("valid JSON (") + e.what() + ")");
  }
}

void SceneLoader::LoadFile(const std::string& path, Scene& scene) {
  Read(ParseFile(path, "scene file"), path, scene, SettingsFor(scene), true);
}

void SceneLoader::LoadJson(const Json& document, const std::string& label, Scene& scene) {
  Read(document, label, scene, SettingsFor(scene), true);
}

void SceneLoader::CheckFile(const std::string& path, const SceneSettings& settings) {
  CheckFile(path, settings, {});
}

void SceneLoader::CheckFile(const std::string& path, const SceneSettings& settings,
                            const std::function<void(const Scene& scene)>& inspect) {
  Scene scene;
  // Set before Read, so the scene is already marked when the first component is added.
  scene.SetCheckOnly();
  Read(ParseFile(path, "scene file"), path, scene, settings, false);
  // The scene is local, so `inspect` must not keep references into it. The shorter overload passes
  // an empty function.
  if (inspect) inspect(scene);
}

// The order matters: format and canvas are checked before the load begins, the asset tables are in
// the scene before any component field is read, and waking comes last.
void SceneLoader::Read(const Json& document, const std::string& label, Scene& scene,
                       const SceneSettings& settings, bool wake) {
  LoadContext ctx(label, scene);
  // ReadAssets hands these settings on to the context of each asset file.
  ctx._settings = &settings;
  if (!document.is_object()) ctx.Fail("a scene object {\"format\", \"objects\", ...}");
  CheckKeys(document, ctx, {"format", "canvas", "assets", "assetFiles", "objects"}, "a scene");
  {
    // Opened before the test so that a missing "format" is also reported at /format.
    ReadContext::Scope scope(ctx, "format");
    if (!document.contains("format") || document["format"] != kSceneFormat)
      ctx.Fail("\"format\": " + std::to_string(kSceneFormat));
  }
  if (document.contains("canvas")) {
    ReadContext::Scope scope(ctx, "canvas");
    const Json& canvas = document["canvas"];
    if (!canvas.is_object()) ctx.Fail("a canvas object");
    CheckKeys(canvas, ctx, {"referenceResolution"}, "the canvas");
    if (canvas.contains("referenceResolution")) {
      ReadContext::Scope r(ctx, "referenceResolution");
      Vector2 resolution;
      FieldTraits<Vector2>::Read(resolution, canvas["referenceResolution"], ctx);
      if (resolution.x <= 0 || resolution.y <= 0) ctx.Fail("a positive resolution");
      scene.Settings()["referenceResolution"] = resolution;
    }
  }
  scene.BeginLoad();
  ReadAssets(document, ctx, scene);
  std::vector<PendingFields> pending;
  if (document.contains("objects")) {
    ReadContext::Scope scope(ctx, "objects");
    const Json& objects = document["objects"];
    if (!objects.is_array()) ctx.Fail("an array of objects");
    // The root may already have children, and their names count as taken: loading a document with
    // "Canvas" into a scene that has a top-level "Canvas" fails.
    auto names = ChildNames(scene.Root());
    for (size_t i = 0; i < objects.size(); ++i) {
      ReadContext::Scope item(ctx, i);
      BuildObject(objects[i], ctx, scene, scene.Root(), 1, names, pending);
    }
  }
  // Every object now exists, so a field may refer to one that comes later in the document.
  for (auto& p : pending) ReadPending(p, label, scene);
  // An error above throws past this line, so nothing wakes from a document that is only partly
  // valid.
  if (wake) scene.EndLoad();
}

}  // namespace platform
