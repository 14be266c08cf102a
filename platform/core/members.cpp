/*
 * Runs a describe function through a collecting visitor and then works on the resulting list to
 * read, write, copy, bind or report schemas. The list refers to the fields of the described
 * object, so that object must outlive it. Components and plain records share these paths; records
 * pass no owner, and so have no usable properties. The ReadContext part at the end resolves names
 * against the scene and keeps the JSON pointer that says where in the document reading has got to.
 */
#include "platform/core/members.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace platform {

namespace {

// Each entry fills the ref of its own kind and leaves the other two empty, so callers check the
// kind before using a ref.
class Collector : public Describer {
 public:
  std::vector<DescribedMember> members;

 protected:
  void VisitField(std::string_view name, FieldRef ref) override {
    members.push_back({DescribedMember::Kind::Field, std::string(name), ref, {}, {}});
  }
  void VisitProperty(std::string_view name, PropertyRef ref) override {
    members.push_back({DescribedMember::Kind::Property, std::string(name), {}, std::move(ref), {}});
  }
  void VisitMethod(std::string_view name, MethodRef ref) override {
    members.push_back({DescribedMember::Kind::Method, std::string(name), {}, {}, std::move(ref)});
  }
};

}  // namespace

std::vector<DescribedMember> CollectMembers(const DescribeFn& describe) {
  Collector collector;
  describe(collector);
  // The list is a member of a local, not a local itself, so without the move it would be copied.
  return std::move(collector.members);
}

std::vector<DescribedMember> CollectMembers(Component& component) {
  return CollectMembers([&component](Describer& d) { component.Describe(d); });
}

void ReadMembers(const Json& object, ReadContext& ctx, const DescribeFn& describe,
                 const std::string& typeName, Component* owner) {
  if (!object.is_object()) ctx.Fail("an object with the fields of " + typeName);
  auto members = CollectMembers(describe);
  std::set<std::string> known;
  // Properties count as known only with an owner; in a record, a key that names a property is
  // reported like a misspelt one.
  for (auto& m : members) {
    if (m.kind == DescribedMember::Kind::Method) continue;
    if (m.kind == DescribedMember::Kind::Property && !owner) continue;
    known.insert(m.name);
  }
  // Checks the keys before the first read, so an unknown key is reported before any field changes.
  for (auto& [key, value] : object.items()) {
    if (known.count(key)) continue;
    ReadContext::Scope scope(ctx, key);
    std::string names;
    for (auto& n : known) names += (names.empty() ? "" : ", ") + n;
    ctx.Fail("a field of " + typeName +
             (names.empty() ? " (it has none)" : " (one of: " + names + ")"));
  }
  // Goes by declaration order, not the order of keys in the document, so a property setter runs
  // after the fields declared before it are read. A member without a key keeps its value.
  for (auto& m : members) {
    if (m.kind == DescribedMember::Kind::Method) continue;
    auto it = object.find(m.name);
    if (it == object.end()) continue;
    ReadContext::Scope scope(ctx, m.name);
    if (m.kind == DescribedMember::Kind::Field)
      m.field.ops->read(m.field.field, *it, ctx);
    else if (owner)
      m.property.set(*owner, *it, ctx);
  }
}

Json WriteMembers(const DescribeFn& describe) {
  Json out = Json::object();
  for (auto& m : CollectMembers(describe)) {
    if (m.kind == DescribedMember::Kind::Field) m.field.ops->write(m.field.field, out[m.name]);
  }
  return out;
}

// Records pass null for `fresh`, and their properties then get no "default".
Json MemberSchemas(const std::vector<DescribedMember>& members, Component* fresh) {
  Json out = Json::array();
  for (auto& m : members) {
    Json entry = {{"name", m.name}};
    if (m.kind == DescribedMember::Kind::Method) {
      entry["kind"] = "method";
      if (m.method.argument) m.method.argument(entry["argument"]);
    } else if (m.kind == DescribedMember::Kind::Field) {
      entry["kind"] = "field";
      Json schema;
      m.field.ops->schema(schema);
      entry.update(schema);
      // Written after the schema is merged in, so the field's current value replaces any "default"
      // the schema brought.
      m.field.ops->write(m.field.field, entry["default"]);
    } else {
      entry["kind"] = "property";
      Json schema;
      if (m.property.ops) m.property.ops->schema(schema);
      entry.update(schema);
      if (fresh) m.property.get(*fresh, entry["default"]);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

// Opens no Scope, so an error points to wherever the caller's context stands. A method with the
// given name is passed over and the search goes on.
bool SetMember(Component& component, const std::string& name, const Json& value, ReadContext& ctx) {
  for (auto& m : CollectMembers(component)) {
    if (m.name != name) continue;
    if (m.kind == DescribedMember::Kind::Field) {
      m.field.ops->read(m.field.field, value, ctx);
      return true;
    }
    if (m.kind == DescribedMember::Kind::Property) {
      m.property.set(component, value, ctx);
      return true;
    }
  }
  return false;
}

bool DeclaresMethod(Component& component, const std::string& name) {
  for (auto& m : CollectMembers(component))
    if (m.kind == DescribedMember::Kind::Method && m.name == name) return true;
  return false;
}

// The collected list is gone once this returns, so the bound function must not refer to its entry
// `m`.
BoundMethod BindMethod(Component& component, const std::string& name, const Json& fixedArg,
                       ReadContext& ctx) {
  for (auto& m : CollectMembers(component)) {
    if (m.kind == DescribedMember::Kind::Method && m.name == name)
      return m.method.bind(component, fixedArg, ctx);
  }
  return {};
}

// ---- field_traits.h helpers -------------------------------------------------------------------

void ReadRecord(const Json& v, ReadContext& c, const std::function<void(Describer&)>& describe,
                const char* typeName) {
  ReadMembers(v, c, describe, typeName);
}

void WriteRecord(const std::function<void(Describer&)>& describe, Json& out) {
  out = WriteMembers(describe);
}

void RecordSchema(const std::function<void(Describer&)>& describe, Json& out) {
  out = {{"type", "object"}, {"fields", MemberSchemas(CollectMembers(describe), nullptr)}};
}

// Pairs members by position, not by name: both describe functions must list the same members in
// the same order. Only the destination's kind is checked, and the longer list's extra members are
// left alone.
void CopyRecord(const std::function<void(Describer&)>& describeDst,
                const std::function<void(Describer&)>& describeSrc, CopyContext& c) {
  auto dst = CollectMembers(describeDst);
  auto src = CollectMembers(describeSrc);
  for (size_t i = 0; i < dst.size() && i < src.size(); ++i) {
    if (dst[i].kind == DescribedMember::Kind::Field)
      dst[i].field.ops->copy(dst[i].field.field, src[i].field.field, c);
  }
}

// Null clears the reference; otherwise the value is an object path, the form WriteObjectReference
// produces.
ScreenObject* ReadObjectReference(const Json& v, ReadContext& c, const char* expected) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) c.Fail(expected);
  return c.ResolveObject(v.get<std::string>());
}

void WriteObjectReference(const ScreenObject* object, Json& out) {
  out = object ? Json(object->Path()) : Json();
}

ScreenObject* ComponentObject(const Component* component) {
  return component->Object();
}

// Gives the first match in the object's component order, or null. The object's list still owns the
// component, so the pointer is only borrowed.
Component* FindComponent(ScreenObject* object, bool (*matches)(Component*)) {
  for (auto& c : object->Components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

// ---- ReadContext ------------------------------------------------------------------------------

ScreenObject* ReadContext::ResolveObject(const std::string& path) {
  // Without a scene there is nothing to search, so every path fails.
  ScreenObject* found = _scene ? _scene->Find(path) : nullptr;
  if (!found) Fail("a path to an existing object (nothing at \"" + path + "\")");
  return found;
}

void* ReadContext::ResolveAsset(const std::string& name, const std::string& kind) {
  // Without a scene this gives null instead of failing as ResolveObject does, which leaves the
  // report to the caller.
  return _scene ? _scene->FindAsset(kind, name) : nullptr;
}

// Escapes a key for a JSON pointer in one pass, so the tilde written for a slash is not escaped
// again: a/b~c becomes a~1b~0c.
static std::string EscapePointerToken(std::string_view key) {
  std::string out;
  for (char ch : key) {
    if (ch == '~')
      out += "~0";
    else if (ch == '/')
      out += "~1";
    else
      out += ch;
  }
  return out;
}

// The length is taken before the key is appended, so it marks where the outer pointer ends: at
// "/fields", key "x" stores 7 and gives "/fields/x".
ReadContext::Scope::Scope(ReadContext& ctx, std::string_view key)
    : _ctx(ctx), _length(ctx._pointer.size()) {
  ctx._pointer += "/" + EscapePointerToken(key);
}

ReadContext::Scope::Scope(ReadContext& ctx, size_t index)
    : _ctx(ctx), _length(ctx._pointer.size()) {
  ctx._pointer += "/" + std::to_string(index);
}

}  // namespace platform
