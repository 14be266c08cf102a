#pragma once
// The loaded screen: owns the object tree and runs the components' lifecycle hooks.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/run_context.h"
#include "platform/core/screen_object.h"
#include "platform/core/type_registry.h"

namespace platform {

class Scene {
 public:
  // Deepest level an object may have (a top-level object is level 1). Loading, copying and
  // dumping walk the tree recursively; the limit keeps outside input from exhausting the stack.
  static constexpr int kMaxDepth = 256;

  // `context` is the run the scene belongs to (the runtime's); null for a scene on its own.
  explicit Scene(RunContext* context = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The run this scene belongs to, so components reach what the run shares; null for a
  // scene made outside a runtime.
  RunContext* Context() const { return _context; }

  // The invisible root; scene files list its children.
  ScreenObject* Root() const { return _root.get(); }
  ScreenObject* CreateObject(std::string name, ScreenObject* parent = nullptr);
  // An absolute path such as "/Canvas/Loader"; nullptr when missing.
  ScreenObject* Find(std::string_view path) const;

  // Adds a component. Outside a load it wakes at once when the object is active.
  Component* AddComponent(ScreenObject* object, std::unique_ptr<Component> component,
                          std::string typeName);
  template <class T>
  T* AddComponent(ScreenObject* object) {
    return static_cast<T*>(
        AddComponent(object, std::make_unique<T>(), TypeRegistry::Instance().NameOf(typeid(T))));
  }

  // Copies a subtree with every component's scene fields; references into the subtree point
  // into the copy. The copy goes to the end of `parent`'s children (the original's parent when
  // null), named uniquely among them (`Name`, else `Name (1)`, `Name (2)`, ...), so each copy
  // has a path of its own, and wakes inside the call when it is active. Throws ArgumentError naming
  // both paths when the copy would reach deeper than kMaxDepth.
  ScreenObject* Instantiate(const ScreenObject* original, ScreenObject* parent = nullptr);

  // A scene read only to be checked (SceneLoader::CheckFile): it never wakes, and the asset
  // tables check their files without opening a device for them (no sound device for sounds).
  bool IsCheckOnly() const { return _checkOnly; }
  void SetCheckOnly() { _checkOnly = true; }

  // While loading, no hooks run; EndLoad wakes every active component in creation order.
  void BeginLoad() { _loading = true; }
  void EndLoad();

  void RunPendingStarts();
  void RunUpdates();
  void RunLateUpdates();
  void NotifyFocus(bool hasFocus);

  // Components in creation order.
  const std::vector<Component*>& AllComponents() const { return _all; }

  // Changes whenever the tree, a rectangle or the components of an object change. Versions come
  // from one process-wide counter, so two scenes never share one.
  uint64_t LayoutVersion() const { return _layoutVersion; }
  void MarkLayoutDirty();

  // Named assets of the scene file, by kind ("sprites", "curves", "objects").
  void AddAsset(const std::string& kind, const std::string& name, std::shared_ptr<void> asset);
  void* FindAsset(const std::string& kind, const std::string& name) const;
  // Every asset of one kind with its name, in name order.
  std::vector<std::pair<std::string, void*>> AssetsOf(const std::string& kind) const;

  // Scene-wide settings that modules read (the canvas's reference resolution, ...).
  std::map<std::string, std::any>& Settings() { return _settings; }

  // Called by ScreenObject when its own flag or parent changed.
  void OnActivityChanged(ScreenObject* object, bool wasActiveInHierarchy);

 private:
  void Activate(Component* component);
  void Deactivate(Component* component);
  void WakeSubtree(ScreenObject* object);
  void DeactivateSubtree(ScreenObject* object);
  template <class F>
  void RunHook(Component* component, const char* hook, F&& f);

  RunContext* _context;
  std::unique_ptr<ScreenObject> _root;
  std::vector<Component*> _all;
  std::vector<Component*> _pendingStart;
  bool _loading = false;
  bool _checkOnly = false;
  uint64_t _layoutVersion = 0;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> _assets;
  std::map<std::string, std::any> _settings;
  // Paths while loading: a scene's references are resolved all at once, and a walk per
  // reference through a long list of siblings made loading quadratic. Valid while the tree is
  // unchanged (the layout version); Find walks the tree when it is stale or misses.
  void IndexPaths() const;
  mutable std::unordered_map<std::string, ScreenObject*> _pathIndex;
  mutable uint64_t _pathIndexVersion = 0;
};

}  // namespace platform
