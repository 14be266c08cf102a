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

  static TypeRegistry& Instance();

  template <class T>
  void Register(const std::string& name) {
    Register(name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }
  void Register(const std::string& name, std::type_index type, Factory factory);

  bool Has(const std::string& name) const { return _byName.count(name) != 0; }
  std::unique_ptr<Component> Create(const std::string& name) const;
  // The registered name of a C++ type, or "" when it was not registered.
  std::string NameOf(std::type_index type) const;
  // Every name, sorted (error messages list them).
  std::string Names() const;
  std::vector<std::string> AllNames() const;

 private:
  std::map<std::string, Factory> _byName;
  std::map<std::type_index, std::string> _names;
};

}  // namespace platform
