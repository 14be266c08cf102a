#pragma once
// One declaration per component of its scene fields, properties and bindable methods. The scene
// loader, the copier (Instantiate), the dump command, `set` and `call` all walk this declaration:
//
//   void Describe(Describer& d) override {
//     d.Field("neededWidth", neededWidth);
//     d.Property("ModName", &AddonLoader::ModName, &AddonLoader::SetModName);
//     d.Method("OpenAddon", &AddonLoader::OpenAddon);
//   }
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/forward.h"
#include "platform/core/scene_error.h"

namespace platform {

using Json = nlohmann::json;

// Where a value is read from; knows the file and JSON pointer for error messages and resolves
// references to objects and assets.
class ReadContext {
 public:
  explicit ReadContext(std::string file, Scene* scene = nullptr)
      : _scene(scene), _file(std::move(file)) {}
  virtual ~ReadContext() = default;

  const std::string& File() const { return _file; }
  const std::string& Pointer() const { return _pointer; }
  [[noreturn]] void Fail(const std::string& expected) const {
    throw SceneError(_file, _pointer, expected);
  }
  // The object at an absolute path such as "/Canvas/Loader"; fails when there is none.
  virtual ScreenObject* ResolveObject(const std::string& path);
  // A named asset of the scene ("$logo" without the "$"), or nullptr when unknown.
  virtual void* ResolveAsset(const std::string& name, const std::string& kind);

  // Extends the JSON pointer for the lifetime of the scope.
  class Scope {
   public:
    Scope(ReadContext& ctx, std::string_view key);
    Scope(ReadContext& ctx, size_t index);
    ~Scope() { _ctx._pointer.resize(_length); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& _ctx;
    size_t _length;
  };

 protected:
  Scene* _scene = nullptr;

 private:
  std::string _file;
  std::string _pointer;
  friend class SceneLoader;
};

// Maps references inside a copied template to their copies.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual Component* Map(Component* original) = 0;
  virtual ScreenObject* Map(ScreenObject* original) = 0;
};

// Type-erased operations on a field of one C++ type.
struct FieldOps {
  void (*read)(void* field, const Json& value, ReadContext& ctx);
  Json (*write)(const void* field);
  void (*copy)(void* dst, const void* src, CopyContext& ctx);
};

template <class T, class Enable = void>
struct FieldTraits;  // specialised in field_traits.h

template <class T>
const FieldOps& OpsFor();

struct FieldRef {
  void* field;
  const FieldOps* ops;
};

struct PropertyRef {
  std::function<Json(Component&)> get;
  std::function<void(Component&, const Json&, ReadContext&)> set;
};

// A method bound to a target: called with the event's argument as JSON (null when none). A
// binding with a fixed argument ignores the event's.
using BoundMethod = std::function<void(const Json& eventArg)>;
struct MethodRef {
  std::function<BoundMethod(Component& target, const Json& fixedArg, ReadContext& ctx)> bind;
};

class Describer {
 public:
  virtual ~Describer() = default;

  template <class T>
  void Field(std::string_view name, T& value) {
    VisitField(name, FieldRef{&value, &OpsFor<T>()});
  }

  template <class C, class G, class S>
  void Property(std::string_view name, G (C::*get)() const, void (C::*set)(S)) {
    using V = std::remove_cvref_t<G>;
    PropertyRef ref;
    ref.get = [get](Component& c) { return OpsFor<V>().write(&(static_cast<C&>(c).*get)()); };
    ref.set = [set](Component& c, const Json& j, ReadContext& ctx) {
      V v{};
      OpsFor<V>().read(&v, j, ctx);
      (static_cast<C&>(c).*set)(std::move(v));
    };
    VisitProperty(name, std::move(ref));
  }

  template <class C>
  void Method(std::string_view name, void (C::*fn)()) {
    MethodRef ref;
    ref.bind = [fn](Component& target, const Json&, ReadContext&) -> BoundMethod {
      auto* self = &static_cast<C&>(target);
      return [self, fn](const Json&) { (self->*fn)(); };
    };
    VisitMethod(name, std::move(ref));
  }

  template <class C, class A>
  void Method(std::string_view name, void (C::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    MethodRef ref;
    ref.bind = [fn](Component& target, const Json& fixed, ReadContext& ctx) -> BoundMethod {
      auto* self = &static_cast<C&>(target);
      if (!fixed.is_null()) {
        V v{};
        OpsFor<V>().read(&v, fixed, ctx);
        return [self, fn, v](const Json&) { (self->*fn)(v); };
      }
      return [self, fn](const Json& arg) {
        V v{};
        ReadContext plain("event argument");
        if (!arg.is_null()) OpsFor<V>().read(&v, arg, plain);
        (self->*fn)(v);
      };
    };
    VisitMethod(name, std::move(ref));
  }

  // A method written as a callable taking the component, for overloads and wrappers.
  template <class C>
  void MethodFn(std::string_view name, std::function<void(C&)> fn) {
    MethodRef ref;
    ref.bind = [fn](Component& target, const Json&, ReadContext&) -> BoundMethod {
      auto* self = &static_cast<C&>(target);
      return [self, fn](const Json&) { fn(*self); };
    };
    VisitMethod(name, std::move(ref));
  }

  // A method that takes its argument as JSON: the binding's fixed one, else the event's, else
  // null. For overloads such as "with or without a path".
  template <class C>
  void MethodJson(std::string_view name, std::function<void(C&, const Json&)> fn) {
    MethodRef ref;
    ref.bind = [fn](Component& target, const Json& fixed, ReadContext&) -> BoundMethod {
      auto* self = &static_cast<C&>(target);
      if (!fixed.is_null()) return [self, fn, fixed](const Json&) { fn(*self, fixed); };
      return [self, fn](const Json& arg) { fn(*self, arg); };
    };
    VisitMethod(name, std::move(ref));
  }

 protected:
  virtual void VisitField(std::string_view name, FieldRef ref) = 0;
  virtual void VisitProperty(std::string_view, PropertyRef) {}
  virtual void VisitMethod(std::string_view, MethodRef) {}
};

}  // namespace platform

#include "platform/core/field_traits.h"
