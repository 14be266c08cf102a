#pragma once
// An event that a scene can wire: bindings (target object, method, optional fixed argument) set in
// the scene run first, then listeners added by code. RemoveAllListeners removes only the latter.
//
// Scene form: [ { "target": "/Canvas/Loader", "method": "AddonLoad", "arg": "x.mcaddon" } ]
// The method is looked up on the target's components in order.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/field_traits.h"

namespace platform {

struct SceneBinding {
  ScreenObject* target = nullptr;
  std::string method;
  Json arg;            // null: none (the event's first argument is passed on, if any)
  BoundMethod bound;   // resolved against target's components
};

// Binds `binding.method` on the components of `binding.target`; fails through ctx when none
// declares it.
void ResolveBinding(SceneBinding& binding, ReadContext& ctx);
void ReadBindings(std::vector<SceneBinding>& out, const Json& v, ReadContext& ctx);
Json WriteBindings(const std::vector<SceneBinding>& bindings);
void CopyBindings(std::vector<SceneBinding>& dst, const std::vector<SceneBinding>& src,
                  CopyContext& ctx);

template <class... Args>
class SceneEvent {
 public:
  EventHandle AddListener(typename Event<Args...>::Listener listener) {
    return _listeners.Add(std::move(listener));
  }
  void RemoveListener(EventHandle handle) { _listeners.Remove(handle); }
  void RemoveAllListeners() { _listeners.Clear(); }
  size_t BindingCount() const { return _bindings.size(); }
  size_t ListenerCount() const { return _listeners.Count(); }

  void Invoke(Args... args) {
    auto bindings = _bindings;  // a binding may rewire this event
    Json eventArg = FirstArg(args...);
    for (auto& b : bindings)
      if (b.bound) b.bound(eventArg);
    _listeners.Invoke(args...);
  }

  std::vector<SceneBinding>& Bindings() { return _bindings; }
  const std::vector<SceneBinding>& Bindings() const { return _bindings; }

 private:
  static Json FirstArg() { return Json(); }
  template <class A, class... Rest>
  static Json FirstArg(const A& a, const Rest&...) {
    return OpsFor<std::remove_cvref_t<A>>().write(&a);
  }

  std::vector<SceneBinding> _bindings;
  Event<Args...> _listeners;
};

template <class... Args>
struct FieldTraits<SceneEvent<Args...>> {
  static void Read(SceneEvent<Args...>& f, const Json& v, ReadContext& c) {
    ReadBindings(f.Bindings(), v, c);
  }
  static Json Write(const SceneEvent<Args...>& f) { return WriteBindings(f.Bindings()); }
  static void Copy(SceneEvent<Args...>& dst, const SceneEvent<Args...>& src, CopyContext& c) {
    CopyBindings(dst.Bindings(), src.Bindings(), c);
  }
};

}  // namespace platform
