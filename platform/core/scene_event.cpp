/*
 * Carries the bindings of a scene event between JSON, memory and calls. `ReadBindings` checks each
 * entry and lets `ResolveBinding` turn target and method name into a callable, which
 * `InvokeBindings` later runs. `CopyBindings` redirects the targets and resolves again, because a
 * callable is bound to one particular component. `WriteBindings` needs only target, name and
 * argument, from which the callable can be made anew.
 */
#include "platform/core/scene_event.h"

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/members.h"

namespace platform {

void ResolveBinding(SceneBinding& binding, ReadContext& ctx) {
  // Cleared first, so a binding without a target ends up unbound, and `InvokeBindings` skips it.
  binding.bound = nullptr;
  if (!binding.target) return;
  static const Json none;
  for (auto& component : binding.target->Components()) {
    // The first component that declares the method wins; a later one with the same method is not
    // called.
    if (!DeclaresMethod(*component, binding.method)) continue;
    // A fixed argument the method cannot take is reported at the binding's "arg".
    ReadContext::Scope scope(ctx, "arg");
    binding.bound = BindMethod(*component, binding.method, binding.arg ? *binding.arg : none, ctx);
    return;
  }
  ReadContext::Scope scope(ctx, "method");
  ctx.Fail("a method declared by a component on " + binding.target->Path() + " (no '" +
           binding.method + "')");
}

void ReadBindings(std::vector<SceneBinding>& out, const Json& v, ReadContext& ctx) {
  if (!v.is_array()) ctx.Fail("an array of bindings {\"target\", \"method\", \"arg\"?}");
  out.clear();
  for (size_t i = 0; i < v.size(); ++i) {
    ReadContext::Scope item(ctx, i);
    const Json& b = v[i];
    // Must come before the lookups below: `b` is const, and its `operator[]` requires the key to
    // exist.
    if (!b.is_object() || !b.contains("target") || !b.contains("method"))
      ctx.Fail("a binding {\"target\": path, \"method\": name, \"arg\"?: value}");
    for (auto& [key, value] : b.items()) {
      if (key != "target" && key != "method" && key != "arg") {
        ReadContext::Scope scope(ctx, key);
        ctx.Fail("one of the binding keys target, method, arg");
      }
    }
    SceneBinding binding;
    {
      ReadContext::Scope scope(ctx, "target");
      binding.target = ReadObjectReference(b["target"], ctx, "a path to an object");
      if (!binding.target) ctx.Fail("a path to an object");
    }
    if (!b["method"].is_string()) {
      ReadContext::Scope scope(ctx, "method");
      ctx.Fail("a method name");
    }
    binding.method = b["method"].get<std::string>();
    // An explicit null counts as no argument, so the event's own first argument is passed on.
    if (b.contains("arg") && !b["arg"].is_null()) binding.arg = HoldJson(b["arg"]);
    ResolveBinding(binding, ctx);
    out.push_back(std::move(binding));
  }
}

void WriteBindings(const std::vector<SceneBinding>& bindings, Json& out) {
  out = Json::array();
  for (auto& b : bindings) {
    Json j = {{"method", b.method}};
    WriteObjectReference(b.target, j["target"]);
    if (b.arg) j["arg"] = *b.arg;
    out.push_back(std::move(j));
  }
}

void BindingsSchema(Json& out) {
  out = {{"type", "event"},
         {"description",
          "an array of bindings {\"target\": path, \"method\": name, \"arg\"?: value}"}};
}

void InvokeBindings(std::vector<SceneBinding> bindings, const void* arg, const FieldOps* ops) {
  Json eventArg;
  // Written once and shared by all bindings; without `ops` it stays JSON null.
  if (ops) ops->write(arg, eventArg);
  for (auto& b : bindings)
    if (b.bound) b.bound(eventArg);
}

void CopyBindings(std::vector<SceneBinding>& dst, const std::vector<SceneBinding>& src,
                  CopyContext& ctx) {
  dst.clear();
  ReadContext plain("copy");
  for (auto& b : src) {
    SceneBinding copy;
    // A target inside the copied subtree becomes its copy, one outside stays the same. The copy's
    // components must exist by now, since resolving searches them; `Scene::Instantiate` creates
    // them all in its first pass.
    copy.target = b.target ? ctx.Map(b.target) : nullptr;
    copy.method = b.method;
    copy.arg = b.arg;
    // Rebinding cannot fail: the same types declare the same methods.
    ResolveBinding(copy, plain);
    dst.push_back(std::move(copy));
  }
}

}  // namespace platform
