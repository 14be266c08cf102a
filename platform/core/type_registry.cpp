/*
 * Maps component names to factories and kind tests, and C++ types back to names. Register fills
 * the three maps together; the other methods only read them, so a type must be registered before
 * it is looked up.
 */
#include "platform/core/type_registry.h"

#include "platform/core/component.h"
#include "platform/core/errors.h"

namespace platform {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Register(const std::string& name, std::type_index type, Factory factory,
                            KindTest isKind) {
  // Registering a name again replaces its factory and test. A C++ type registered under two names
  // can be created by either, but NameOf gives the later one.
  _byName[name] = std::move(factory);
  _kindTests[name] = isKind;
  _names.insert_or_assign(type, name);
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
  auto it = _byName.find(name);
  if (it == _byName.end()) throw KeyNotFoundError("no component type named '" + name + "'");
  return it->second();
}

// An unregistered type gives an empty string, whereas Create throws for an unknown name.
std::string TypeRegistry::NameOf(std::type_index type) const {
  auto it = _names.find(type);
  return it == _names.end() ? std::string() : it->second;
}

bool TypeRegistry::IsKindOf(const Component& component, const std::string& name) const {
  auto it = _kindTests.find(name);
  if (it == _kindTests.end()) return false;
  // A type registered without a test matches only itself.
  if (!it->second) return component.TypeName() == name;
  return it->second(component);
}

std::string TypeRegistry::Names() const {
  std::string out;
  for (auto& [name, factory] : _byName) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

std::vector<std::string> TypeRegistry::AllNames() const {
  std::vector<std::string> out;
  for (auto& [name, factory] : _byName) out.push_back(name);
  return out;
}

}  // namespace platform
