#pragma once
// Component types by their dotted full names, so scene files can name them and copies can be
// made of them. The host registers every type at start; nothing registers itself statically.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/forward.h"

namespace platform {

class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // Whether a component is of the registered type or of a type derived from it.
  using KindTest = bool (*)(const Component&);

  static TypeRegistry& Instance();

  template <class T>
  void Register(const std::string& name) {
    Register(
        name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }
  void Register(const std::string& name, std::type_index type, Factory factory,
                KindTest isKind = nullptr);

  bool Has(const std::string& name) const { return _byName.count(name) != 0; }
  std::unique_ptr<Component> Create(const std::string& name) const;
  // The registered name of a C++ type, or "" when it was not registered.
  std::string NameOf(std::type_index type) const;
  // Whether `component` is of the type registered as `name` or derived from it; false for an
  // unknown name.
  bool IsKindOf(const Component& component, const std::string& name) const;
  // Every name, sorted (error messages list them).
  std::string Names() const;
  std::vector<std::string> AllNames() const;

 private:
  std::map<std::string, Factory> _byName;
  std::map<std::string, KindTest> _kindTests;
  std::map<std::type_index, std::string> _names;
};

}  // namespace platform
