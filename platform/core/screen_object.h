#pragma once
// A node of the screen tree: name, own active flag, parent, children in order, a rectangle and
// components. Everything else lives in components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/forward.h"
#include "platform/core/rect_transform.h"

namespace platform {

class ScreenObject {
 public:
  ScreenObject(Scene* scene, std::string name);
  ~ScreenObject();
  ScreenObject(const ScreenObject&) = delete;
  ScreenObject& operator=(const ScreenObject&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  // Switches the object on or off; components below it get OnEnable/OnDisable (and Awake the
  // first time) as their activity in the hierarchy changes.
  void SetActive(bool active);

  ScreenObject* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<ScreenObject>>& Children() const { return _children; }
  ScreenObject* Child(size_t index) const { return _children.at(index).get(); }
  size_t ChildCount() const { return _children.size(); }
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  // Moves the object under a new parent, at the end of its children.
  void SetParent(ScreenObject* parent);

  // Read-only: every write goes through a setter, which marks the layout stale so the cached
  // rectangles of the object and everything below it follow.
  const RectTransform& Rect() const { return _rect; }
  void SetRect(const RectTransform& rect);
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetPivot(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  void SetSizeDelta(Vector2 value);
  // Bumped on every change of the tree or of a rectangle, so caches can tell they are stale.
  void MarkLayoutDirty();

  Scene* GetScene() const { return _scene; }
  // "/Canvas/Page/Button"; the scene's root is "/".
  std::string Path() const;
  // A descendant by a relative path "Page/Button"; nullptr when missing.
  ScreenObject* Find(std::string_view relativePath) const;
  bool IsDescendantOf(const ScreenObject* ancestor) const;
  // Levels below the scene's root: a top-level object is 1, the root 0.
  int Depth() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const {
    for (auto* o = this; o; o = o->_parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Scene;
  Scene* _scene;
  std::string _name;
  bool _activeSelf = true;
  ScreenObject* _parent = nullptr;
  std::vector<std::unique_ptr<ScreenObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  RectTransform _rect;
};

template <class T>
T* ScreenObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : _children)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace platform
