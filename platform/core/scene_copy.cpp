// Scene::Instantiate: copying a subtree with its components' scene fields.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

// Leads from each original to its copy. Anything outside the copied subtree is not in the maps and
// comes back unchanged, so a copied reference to an outside object still points to that same
// object.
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

// Levels of the subtree, the object itself counting as 1; without recursion, since a tree built
// in code is not bound by the loader's limit.
int SubtreeHeight(const ScreenObject* top) {
  int height = 0;
  std::vector<std::pair<const ScreenObject*, int>> stack{{top, 1}};
  while (!stack.empty()) {
    auto [object, level] = stack.back();
    stack.pop_back();
    height = std::max(height, level);
    // Each child carries its own level: an object with a child and a grandchild pushes 1, 2 and 3,
    // and the height is 3.
    for (auto& child : object->Children()) stack.push_back({child.get(), level + 1});
  }
  return height;
}

// The template's name if no child of `parent` has it, else the first free "Name (1)",
// "Name (2)", ..., where Name drops a " (N)" of the template's own: a copy of "Item (1)" beside
// it is "Item (2)", not "Item (1) (1)".
std::string UniqueSiblingName(const std::string& name, const ScreenObject& parent) {
  std::unordered_set<std::string_view> taken;
  for (auto& child : parent.Children()) taken.insert(child->Name());
  if (!taken.contains(name)) return name;
  std::string base = name;
  if (size_t open = name.rfind(" (");
      open != std::string::npos && name.back() == ')' && open + 3 < name.size()) {
    bool digits = true;
    for (size_t i = open + 2; i + 1 < name.size(); ++i)
      digits = digits && std::isdigit(static_cast<unsigned char>(name[i]));
    if (digits) base = name.substr(0, open);
  }
  for (size_t k = 1;; ++k) {
    std::string candidate = base + " (" + std::to_string(k) + ")";
    if (!taken.contains(candidate)) return candidate;
  }
}

}  // namespace

ScreenObject* Scene::Instantiate(const ScreenObject* original, ScreenObject* parent) {
  if (!parent) parent = original->Parent() ? original->Parent() : _root.get();
  int depth = parent->Depth() + SubtreeHeight(original);
  if (depth > kMaxDepth)
    throw ArgumentError("a copy of " + original->Path() + " under " + parent->Path() +
                        " would be " + std::to_string(depth) + " levels deep; at most " +
                        std::to_string(kMaxDepth) + " are allowed");
  SubtreeMap map;
  bool wasLoading = _loading;
  _loading = true;  // no hooks until every field is copied

  // Pass 1: objects and empty components. Only the top needs a new name: below it the copy's
  // children are named as the template's are.
  std::function<ScreenObject*(const ScreenObject*, ScreenObject*)> copyTree =
      [&](const ScreenObject* from, ScreenObject* into) {
        ScreenObject* copy = CreateObject(
            from == original ? UniqueSiblingName(from->Name(), *into) : from->Name(), into);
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
