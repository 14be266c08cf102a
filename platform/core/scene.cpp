/*
 * Keeps a scene's object tree and drives its components' lifecycle hooks. AddComponent files a
 * component in `_all` and, outside a load, activates it at once if its object is active; after a
 * load, EndLoad walks the tree to do so. Activation queues the component in `_pendingStart`,
 * RunPendingStarts starts it, and the update passes skip whatever has not started, so starts must
 * run before updates for a new component to join the same frame. Changes to the tree renew the
 * layout version, which also tells Find when its path index is stale.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/unhandled_errors.h"

namespace platform {

namespace {
// Incremented before use, so the first version is 1 and 0 can stand for "no index built".
uint64_t g_layoutCounter = 0;
}

Scene::Scene(RunContext* context)
    : _context(context), _root(std::make_unique<ScreenObject>(this, "")) {
  MarkLayoutDirty();
}

void Scene::MarkLayoutDirty() {
  _layoutVersion = ++g_layoutCounter;
}

Scene::~Scene() {
  // Components may hold pointers to each other; destroy them before the tree so none outlives
  // an object it points to while being destroyed.
  std::vector<ScreenObject*> stack{_root.get()};
  while (!stack.empty()) {
    auto* o = stack.back();
    stack.pop_back();
    // Only destructors run here, no OnDisable; the objects themselves stay until `_root` is
    // destroyed afterwards.
    o->_components.clear();
    for (auto& c : o->_children) stack.push_back(c.get());
  }
}

ScreenObject* Scene::CreateObject(std::string name, ScreenObject* parent) {
  if (!parent) parent = _root.get();
  auto object = std::make_unique<ScreenObject>(this, std::move(name));
  object->_parent = parent;
  auto* raw = object.get();
  parent->_children.push_back(std::move(object));
  MarkLayoutDirty();
  return raw;
}

ScreenObject* Scene::Find(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  if (_loading) {
    // Any layout change since the last build costs a full rebuild, so lookups are cheap only once
    // the objects and components are made.
    if (_pathIndexVersion != _layoutVersion) IndexPaths();
    auto it = _pathIndex.find(std::string(path));
    if (it != _pathIndex.end()) return it->second;
  }
  return _root->Find(path.substr(1));
}

void Scene::IndexPaths() const {
  _pathIndex.clear();
  _pathIndexVersion = _layoutVersion;
  // As Find resolves: under each object the first child of a name; later namesakes are
  // unreachable by path.
  std::vector<std::pair<const ScreenObject*, std::string>> stack{{_root.get(), ""}};
  while (!stack.empty()) {
    auto [object, path] = std::move(stack.back());
    stack.pop_back();
    for (auto& child : object->_children) {
      // Names that Find cannot match (made in code, never by the loader).
      if (child->_name.empty() || child->_name.find('/') != std::string::npos) continue;
      std::string childPath = path + "/" + child->_name;
      // With two children "Item" under "/List", the second insertion fails, so neither it nor its
      // subtree is indexed.
      if (_pathIndex.emplace(childPath, child.get()).second)
        stack.emplace_back(child.get(), std::move(childPath));
    }
  }
}

Component* Scene::AddComponent(ScreenObject* object, std::unique_ptr<Component> component,
                               std::string typeName) {
  auto* raw = component.get();
  // Set before activation, since the hooks and RunHook's error text use the object and type name.
  raw->_object = object;
  raw->_typeName = std::move(typeName);
  object->_components.push_back(std::move(component));
  _all.push_back(raw);
  // A new component may draw something.
  MarkLayoutDirty();
  if (!_loading && object->ActiveInHierarchy()) Activate(raw);
  return raw;
}

// An exception is reported and goes no further, so the other components still get their hooks.
// Only a failed Awake retires the component; one that throws in Update is called again next frame.
template <class F>
void Scene::RunHook(Component* component, const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    UnhandledErrors::Report(std::current_exception(),
                            std::string(hook) + " of " + component->TypeName() + " on " +
                                (component->Object() ? component->Object()->Path() : "?"));
    if (std::string_view(hook) == "Awake") component->_failed = true;
  }
}

void Scene::Activate(Component* c) {
  if (c->_failed || c->_enabled) return;
  if (!c->_awoken) {
    // Set before the hook, so an activation reached from inside Awake does not run Awake again.
    c->_awoken = true;
    RunHook(c, "Awake", [c] { c->Awake(); });
    if (c->_failed) return;
    // Queued before the activity check below, so a component that switched its object off still
    // gets its Start later.
    _pendingStart.push_back(c);
  }
  // Awake may have switched the object off again.
  if (!c->Object()->ActiveInHierarchy()) return;
  // Set before OnEnable, so a hook that switches the object off gets the matching OnDisable.
  c->_enabled = true;
  RunHook(c, "OnEnable", [c] { c->OnEnable(); });
}

void Scene::Deactivate(Component* c) {
  if (!c->_enabled) return;
  c->_enabled = false;
  RunHook(c, "OnDisable", [c] { c->OnDisable(); });
}

// Depth first: an object's components wake before its children's. Activity is tested again at each
// level because an earlier hook may have switched a branch off.
void Scene::WakeSubtree(ScreenObject* object) {
  if (!object->ActiveInHierarchy()) return;
  // Snapshot: a hook may add components or children.
  std::vector<Component*> components;
  for (auto& c : object->_components) components.push_back(c.get());
  for (auto* c : components) Activate(c);
  std::vector<ScreenObject*> children;
  for (auto& child : object->_children) children.push_back(child.get());
  for (auto* child : children) WakeSubtree(child);
}

void Scene::DeactivateSubtree(ScreenObject* object) {
  std::vector<Component*> components;
  for (auto& c : object->_components) components.push_back(c.get());
  for (auto* c : components) Deactivate(c);
  std::vector<ScreenObject*> children;
  for (auto& child : object->_children) children.push_back(child.get());
  for (auto* child : children) DeactivateSubtree(child);
}

void Scene::OnActivityChanged(ScreenObject* object, bool wasActiveInHierarchy) {
  if (_loading) return;
  bool now = object->ActiveInHierarchy();
  // Switching on an object under an inactive parent gives false before and after, so no hook runs.
  if (now == wasActiveInHierarchy) return;
  if (now)
    WakeSubtree(object);
  else
    DeactivateSubtree(object);
}

void Scene::EndLoad() {
  // Cleared before waking, so components that hooks add wake at once.
  _loading = false;
  _pathIndex.clear();
  _pathIndexVersion = 0;
  WakeSubtree(_root.get());
}

void Scene::RunPendingStarts() {
  // Components woken by a Start run their own Start in the same pass, as they would have
  // before their first Update anyway.
  for (size_t i = 0; i < _pendingStart.size(); ++i) {
    Component* c = _pendingStart[i];
    if (c->_started || c->_failed) continue;
    if (!c->_enabled) continue;  // stays pending until its object is on again
    // Set before the hook, so a Start that throws is not retried and updates still follow.
    c->_started = true;
    RunHook(c, "Start", [c] { c->Start(); });
  }
  std::erase_if(_pendingStart, [](Component* c) { return c->_started || c->_failed; });
}

void Scene::RunUpdates() {
  // The count is fixed first, so components added during the pass wait for a later one.
  size_t count = _all.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _all[i];
    if (c->_started && c->_enabled && !c->_failed) RunHook(c, "Update", [c] { c->Update(); });
  }
}

void Scene::RunLateUpdates() {
  size_t count = _all.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _all[i];
    if (c->_started && c->_enabled && !c->_failed)
      RunHook(c, "LateUpdate", [c] { c->LateUpdate(); });
  }
}

void Scene::NotifyFocus(bool hasFocus) {
  size_t count = _all.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _all[i];
    // Asks for `_awoken`, not `_started`, so a component still waiting for its Start hears of
    // focus too.
    if (c->_awoken && c->_enabled && !c->_failed)
      RunHook(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
  }
}

void Scene::AddAsset(const std::string& kind, const std::string& name,
                     std::shared_ptr<void> asset) {
  // A second asset of the same kind and name replaces the first and drops the scene's hold on it.
  _assets[{kind, name}] = std::move(asset);
}

void* Scene::FindAsset(const std::string& kind, const std::string& name) const {
  auto it = _assets.find({kind, name});
  return it == _assets.end() ? nullptr : it->second.get();
}

std::vector<std::pair<std::string, void*>> Scene::AssetsOf(const std::string& kind) const {
  std::vector<std::pair<std::string, void*>> assets;
  // Keys sort by kind, then name, so one kind forms a single run that ends at the first other
  // kind.
  for (auto it = _assets.lower_bound({kind, std::string()});
       it != _assets.end() && it->first.first == kind; ++it) {
    assets.emplace_back(it->first.second, it->second.get());
  }
  return assets;
}

}  // namespace platform
