#pragma once
// An event that a scene can wire: bindings (target object, method, optional fixed argument) set in
// the scene run first, then listeners added by code. AddListener returns the code listener's
// ScopedConnection (platform/core/event.h); RemoveAllListeners removes only code listeners.
//
// Scene form: [ { "target": "/Canvas/Loader", "method": "AddonLoad", "arg": "x.mcaddon" } ]
// The method is looked up on the target's components in order.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/field_traits.h"

namespace platform {

struct SceneBinding {
  ScreenObject* target = nullptr;
  std::string method;
  std::shared_ptr<const Json> arg;  // null: none (the event's first argument is passed on)
  BoundMethod bound;                // resolved against target's components
};

// Binds `binding.method` on the components of `binding.target`; fails through ctx when none
// declares it.
void ResolveBinding(SceneBinding& binding, ReadContext& ctx);
void ReadBindings(std::vector<SceneBinding>& out, const Json& v, ReadContext& ctx);
void WriteBindings(const std::vector<SceneBinding>& bindings, Json& out);
void BindingsSchema(Json& out);
// Calls each binding with the event's first argument written by `ops` (none when null).
void InvokeBindings(std::vector<SceneBinding> bindings, const void* arg, const FieldOps* ops);
void CopyBindings(std::vector<SceneBinding>& dst, const std::vector<SceneBinding>& src,
                  CopyContext& ctx);

template <class... Args>
class SceneEvent {
 public:
  ScopedConnection AddListener(typename Event<Args...>::Listener listener) {
    return _listeners.Add(std::move(listener));
  }
  void RemoveAllListeners() { _listeners.Clear(); }
  size_t BindingCount() const { return _bindings.size(); }
  size_t ListenerCount() const { return _listeners.Count(); }

  void Invoke(Args... args) {
    if (!_bindings.empty()) InvokeFirst(args...);
    _listeners.Invoke(args...);
  }

  std::vector<SceneBinding>& Bindings() { return _bindings; }
  const std::vector<SceneBinding>& Bindings() const { return _bindings; }

 private:
  // The bindings are passed by value: a binding may rewire this event.
  void InvokeFirst() { InvokeBindings(_bindings, nullptr, nullptr); }
  template <class A, class... Rest>
  void InvokeFirst(const A& a, const Rest&...) {
    InvokeBindings(_bindings, &a, &OpsFor<std::remove_cvref_t<A>>());
  }

  std::vector<SceneBinding> _bindings;
  Event<Args...> _listeners;
};

template <class... Args>
struct FieldTraits<SceneEvent<Args...>> {
  static void Read(SceneEvent<Args...>& f, const Json& v, ReadContext& c) {
    ReadBindings(f.Bindings(), v, c);
  }
  static void Write(const SceneEvent<Args...>& f, Json& out) { WriteBindings(f.Bindings(), out); }
  static void Copy(SceneEvent<Args...>& dst, const SceneEvent<Args...>& src, CopyContext& c) {
    CopyBindings(dst.Bindings(), src.Bindings(), c);
  }
  static void Schema(Json& out) { BindingsSchema(out); }
};

}  // namespace platform
