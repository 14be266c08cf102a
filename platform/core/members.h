#pragma once
// What a Describe declaration lists, collected into values: the loader, the copier and the
// script commands work on these.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/describer.h"

namespace platform {

struct DescribedMember {
  enum class Kind { Field, Property, Method };
  Kind kind;
  std::string name;
  FieldRef field{};
  PropertyRef property;
  MethodRef method;
};

using DescribeFn = std::function<void(Describer&)>;

std::vector<DescribedMember> CollectMembers(const DescribeFn& describe);
std::vector<DescribedMember> CollectMembers(Component& component);

// Reads the fields and properties named in a JSON object; a key that names no field or property
// is an error naming the key and listing the declared names.
// Properties are set on `owner`, which records (no properties) leave null.
void ReadMembers(const Json& object, ReadContext& ctx, const DescribeFn& describe,
                 const std::string& typeName, Component* owner = nullptr);
// Fields and properties as a JSON object, in declaration order.
Json WriteMembers(const DescribeFn& describe);

// One entry per member for the component reference: name, kind ("field", "property", "method"),
// the value's schema and the value it has now ("default", read from `fresh` for properties), or
// a method's "argument" schema.
Json MemberSchemas(const std::vector<DescribedMember>& members, Component* fresh);

// Sets one field or property of a component from JSON; false when it declares none of that name.
bool SetMember(Component& component, const std::string& name, const Json& value, ReadContext& ctx);
bool DeclaresMethod(Component& component, const std::string& name);
// Binds a declared method of a component; an empty function when it declares none of that name.
BoundMethod BindMethod(Component& component, const std::string& name, const Json& fixedArg,
                       ReadContext& ctx);

}  // namespace platform
