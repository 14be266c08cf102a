// Scene::Instantiate: copying a subtree with its components' scene fields.
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/members.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

class SubtreeMap : public CopyContext {
 public:
  std::map<const ScreenObject*, ScreenObject*> objects;
  std::map<const Component*, Component*> components;

  Component* Map(Component* original) override {
    auto it = components.find(original);
    return it == components.end() ? original : it->second;
  }
  ScreenObject* Map(ScreenObject* original) override {
    auto it = objects.find(original);
    return it == objects.end() ? original : it->second;
  }
};

}  // namespace

ScreenObject* Scene::Instantiate(const ScreenObject* original, ScreenObject* parent) {
  if (!parent) parent = original->Parent() ? original->Parent() : _root.get();
  SubtreeMap map;
  bool wasLoading = _loading;
  _loading = true;  // no hooks until every field is copied

  // Pass 1: objects and empty components.
  std::function<ScreenObject*(const ScreenObject*, ScreenObject*)> copyTree =
      [&](const ScreenObject* from, ScreenObject* into) {
        ScreenObject* copy = CreateObject(from->Name(), into);
        copy->_activeSelf = from->_activeSelf;
        copy->_rect = from->_rect;
        map.objects[from] = copy;
        for (auto& c : from->Components()) {
          auto fresh = TypeRegistry::Instance().Create(c->TypeName());
          map.components[c.get()] = AddComponent(copy, std::move(fresh), c->TypeName());
        }
        for (auto& child : from->Children()) copyTree(child.get(), copy);
        return copy;
      };
  ScreenObject* root = copyTree(original, parent);

  // Pass 2: fields in declaration order; properties through their accessors.
  ReadContext plain("copy", this);
  for (auto& [from, to] : map.components) {
    auto src = CollectMembers(*const_cast<Component*>(from));
    auto dst = CollectMembers(*to);
    for (size_t i = 0; i < src.size() && i < dst.size(); ++i) {
      if (src[i].kind == DescribedMember::Kind::Field) {
        dst[i].field.ops->copy(dst[i].field.field, src[i].field.field, map);
      } else if (src[i].kind == DescribedMember::Kind::Property) {
        Json value;
        src[i].property.get(*const_cast<Component*>(from), value);
        dst[i].property.set(*to, value, plain);
      }
    }
  }

  _loading = wasLoading;
  if (!_loading && root->ActiveInHierarchy()) WakeSubtree(root);
  return root;
}

}  // namespace platform
