/*
 * Turns an object and its descendants into nested JSON. `Subtree` starts `Entry` at level 1, and
 * `Entry` calls itself for each child. Every entry gets the built-in facts first, then whatever
 * the registered extensions add, then its children. The extensions are one list for the whole
 * process, so a module registers once and affects every later dump.
 */
#include "platform/core/scene_dump.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/field_traits.h"
#include "platform/core/members.h"
#include "platform/core/scene.h"

namespace platform {

namespace {
std::vector<SceneDump::Extension>& Extensions() {
  // Built on the first call, so a module may register from a static initializer, whatever the
  // order in which files are initialized.
  static std::vector<SceneDump::Extension> extensions;
  return extensions;
}
Json Entry(const ScreenObject& object, int level);

}  // namespace

void SceneDump::AddExtension(Extension extension) {
  Extensions().push_back(std::move(extension));
}

Json SceneDump::Subtree(const ScreenObject& object) {
  return Entry(object, 1);
}

namespace {

// `level` counts from the dumped object; a tree built in code may be deeper than a loaded one,
// so the recursion stops at the scene's depth limit instead of at the end of the stack.
Json Entry(const ScreenObject& object, int level) {
  // The dumped object is level 1, so 256 levels pass and an entry at level 257 throws.
  if (level > Scene::kMaxDepth)
    throw ArgumentError("cannot dump " + object.Path() + ": more than " +
                        std::to_string(Scene::kMaxDepth) + " levels below the dumped object");
  Json entry = Json::object();
  entry["path"] = object.Path();
  entry["active"] = object.ActiveSelf();
  entry["activeInHierarchy"] = object.ActiveInHierarchy();
  const auto& r = object.Rect();
  Json& rect = entry["rect"];
  FieldTraits<Vector2>::Write(r.anchorMin, rect["anchorMin"]);
  FieldTraits<Vector2>::Write(r.anchorMax, rect["anchorMax"]);
  FieldTraits<Vector2>::Write(r.pivot, rect["pivot"]);
  FieldTraits<Vector2>::Write(r.anchoredPosition, rect["anchoredPosition"]);
  FieldTraits<Vector2>::Write(r.sizeDelta, rect["sizeDelta"]);
  Json components = Json::array();
  for (auto& c : object.Components()) {
    Json fields = Json::object();
    for (auto& m : CollectMembers(*c)) {
      if (m.kind == DescribedMember::Kind::Field)
        m.field.ops->write(m.field.field, fields[m.name]);
      else if (m.kind == DescribedMember::Kind::Property)
        m.property.get(*c, fields[m.name]);
    }
    components.push_back({{"type", c->TypeName()}, {"fields", fields}});
  }
  entry["components"] = components;
  // Extensions run in the order they were added and see the finished built-in keys, which they can
  // change. Children are written afterwards, and a leaf gets no "children" key.
  for (auto& extension : Extensions()) extension(object, entry);
  Json children = Json::array();
  for (auto& child : object.Children()) children.push_back(Entry(*child, level + 1));
  if (!children.empty()) entry["children"] = children;
  return entry;
}

}  // namespace

}  // namespace platform
