/*
 * Keeps the screen tree consistent as nodes are switched, moved and resized. A parent owns its
 * children through unique_ptr, so a move takes the pointer out before erasing its slot. Changes of
 * order, parent, activity or rectangle go through MarkLayoutDirty to the scene, and those that can
 * alter activity also report the state from before the change to OnActivityChanged.
 */
#include "platform/core/screen_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace platform {

ScreenObject::ScreenObject(Scene* scene, std::string name)
    : _scene(scene), _name(std::move(name)) {}

// Defined here because destroying the unique_ptr<Component> elements needs the complete type,
// which component.h provides.
ScreenObject::~ScreenObject() = default;

bool ScreenObject::ActiveInHierarchy() const {
  for (auto* o = this; o; o = o->_parent)
    if (!o->_activeSelf) return false;
  return true;
}

void ScreenObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Read before the flag changes, so the scene gets the old state. Under an inactive parent it is
  // false before and after.
  bool was = ActiveInHierarchy();
  _activeSelf = active;
  MarkLayoutDirty();
  if (_scene) _scene->OnActivityChanged(this, was);
}

size_t ScreenObject::SiblingIndex() const {
  if (!_parent) return 0;
  auto& siblings = _parent->_children;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  assert(false && "object missing from its parent's children");
  return 0;
}

void ScreenObject::SetSiblingIndex(size_t index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  size_t from = SiblingIndex();
  // The index is the position in the finished list, clamped to the last one. Moving A to 2 in A,
  // B, C, D first leaves B, C, D, and inserting there gives B, C, A, D.
  index = std::min(index, siblings.size() - 1);
  if (from == index) return;
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  MarkLayoutDirty();
}

void ScreenObject::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(_parent->_children.size() - 1);
}

void ScreenObject::SetParent(ScreenObject* parent) {
  // IsDescendantOf counts the object itself, so this refuses both itself and anything below it as
  // the new parent; either would make a cycle.
  if (!parent || parent == _parent || parent->IsDescendantOf(this)) return;
  bool was = ActiveInHierarchy();
  auto& siblings = _parent->_children;
  size_t from = SiblingIndex();
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  _parent = parent;
  parent->_children.push_back(std::move(self));
  MarkLayoutDirty();
  if (_scene) _scene->OnActivityChanged(this, was);
}

void ScreenObject::SetRect(const RectTransform& rect) {
  if (_rect == rect) return;
  _rect = rect;
  MarkLayoutDirty();
}

namespace {

// One setter body for every rectangle field: a write that changes nothing leaves caches alone.
template <class T>
bool Assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void ScreenObject::SetAnchorMin(Vector2 value) {
  if (Assign(_rect.anchorMin, value)) MarkLayoutDirty();
}

void ScreenObject::SetAnchorMax(Vector2 value) {
  if (Assign(_rect.anchorMax, value)) MarkLayoutDirty();
}

void ScreenObject::SetPivot(Vector2 value) {
  if (Assign(_rect.pivot, value)) MarkLayoutDirty();
}

void ScreenObject::SetAnchoredPosition(Vector2 value) {
  if (Assign(_rect.anchoredPosition, value)) MarkLayoutDirty();
}

void ScreenObject::SetSizeDelta(Vector2 value) {
  if (Assign(_rect.sizeDelta, value)) MarkLayoutDirty();
}

void ScreenObject::MarkLayoutDirty() {
  if (_scene) _scene->MarkLayoutDirty();
}

std::string ScreenObject::Path() const {
  if (!_parent) return "/";
  std::string path;
  // The root's name is left out, and names are prepended on the way up: "/Button", "/Page/Button",
  // "/Canvas/Page/Button".
  for (auto* o = this; o && o->_parent; o = o->_parent) path = "/" + o->_name + path;
  return path;
}

// Empty parts are skipped, so "/Page//Button" finds the same object as "Page/Button", and an empty
// path returns the object itself. Inactive children are matched too.
ScreenObject* ScreenObject::Find(std::string_view relativePath) const {
  const ScreenObject* current = this;
  while (!relativePath.empty() && current) {
    auto slash = relativePath.find('/');
    auto part = relativePath.substr(0, slash);
    relativePath =
        slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
    if (part.empty()) continue;
    const ScreenObject* next = nullptr;
    for (auto& child : current->_children) {
      if (child->_name == part) {
        next = child.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<ScreenObject*>(current);
}

bool ScreenObject::IsDescendantOf(const ScreenObject* ancestor) const {
  for (auto* o = this; o; o = o->_parent)
    if (o == ancestor) return true;
  return false;
}

int ScreenObject::Depth() const {
  int depth = 0;
  for (auto* o = _parent; o; o = o->_parent) ++depth;
  return depth;
}

}  // namespace platform
