#include "platform/core/scene_event.h"

#include "platform/core/component.h"
#include "platform/core/members.h"

namespace platform {

void ResolveBinding(SceneBinding& binding, ReadContext& ctx) {
  binding.bound = nullptr;
  if (!binding.target) return;
  for (auto& component : binding.target->Components()) {
    if (auto bound = BindMethod(*component, binding.method, binding.arg, ctx)) {
      binding.bound = std::move(bound);
      return;
    }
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
    if (b.contains("arg")) binding.arg = b["arg"];
    {
      ReadContext::Scope scope(ctx, "arg");
      ResolveBinding(binding, ctx);
    }
    out.push_back(std::move(binding));
  }
}

Json WriteBindings(const std::vector<SceneBinding>& bindings) {
  Json out = Json::array();
  for (auto& b : bindings) {
    Json j = {{"target", WriteObjectReference(b.target)}, {"method", b.method}};
    if (!b.arg.is_null()) j["arg"] = b.arg;
    out.push_back(std::move(j));
  }
  return out;
}

void CopyBindings(std::vector<SceneBinding>& dst, const std::vector<SceneBinding>& src,
                  CopyContext& ctx) {
  dst.clear();
  ReadContext plain("copy");
  for (auto& b : src) {
    SceneBinding copy;
    copy.target = b.target ? ctx.Map(b.target) : nullptr;
    copy.method = b.method;
    copy.arg = b.arg;
    // Rebinding cannot fail: the same types declare the same methods.
    ResolveBinding(copy, plain);
    dst.push_back(std::move(copy));
  }
}

}  // namespace platform
