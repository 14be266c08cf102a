#pragma once
// One declaration per component of its scene fields, properties and bindable methods. The scene
// loader, the copier (Instantiate), the dump command, `set` and `call` all walk this declaration:
//
//   void Describe(Describer& d) override {
//     d.Field("neededWidth", neededWidth);
//     d.Property("ModName", &AddonLoader::ModName, &AddonLoader::SetModName);
//     d.Method("OpenAddon", &AddonLoader::OpenAddon);
//   }
// Only the JSON library's declarations are seen here: every component includes this header, and
// the reading and writing of values lives out of line (field_traits.cpp, members.cpp).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/forward.h"
#include "platform/core/scene_error.h"
#include "platform/core/scene_settings.h"

namespace platform {

using Json = nlohmann::json;

// Where a value is read from; knows the file and JSON pointer for error messages and resolves
// references to objects and assets.
class ReadContext {
 public:
  explicit ReadContext(std::string file, Scene* scene = nullptr)
      : _scene(scene), _file(std::move(file)) {}
  virtual ~ReadContext() = default;
  // A copy reads on from the same file, pointer and settings with look-ups of its own.
  ReadContext(const ReadContext&) = default;
  ReadContext& operator=(const ReadContext&) = delete;

  const std::string& File() const { return _file; }
  const std::string& Pointer() const { return _pointer; }
  [[noreturn]] void Fail(const std::string& expected) const {
    throw SceneError(_file, _pointer, expected);
  }
  // The object at an absolute path such as "/Canvas/Loader"; fails when there is none.
  virtual ScreenObject* ResolveObject(const std::string& path);
  // A named asset of the scene ("$logo" without the "$"), or nullptr when unknown.
  virtual void* ResolveAsset(const std::string& name, const std::string& kind);
  // What the scene loads with (its asset folder, its picture budget); the defaults outside a
  // scene load.
  const SceneSettings& Settings() const {
    static const SceneSettings kDefaults;
    return _settings ? *_settings : kDefaults;
  }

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
  const SceneSettings* _settings = nullptr;
  friend class SceneLoader;
};

// Maps references inside a copied template to their copies.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  virtual Component* Map(Component* original) = 0;
  virtual ScreenObject* Map(ScreenObject* original) = 0;
};

// Type-erased operations on a field of one C++ type. `schema` describes the JSON the field takes
// ({"type": "integer"}, {"type": "enum", "values": [...]}, ...) for the component reference.
struct FieldOps {
  void (*read)(void* field, const Json& value, ReadContext& ctx);
  void (*write)(const void* field, Json& out);
  void (*copy)(void* dst, const void* src, CopyContext& ctx);
  void (*schema)(Json& out);
};

// Out-of-line helpers the templates below call, so that they never need the complete JSON type.
bool IsNull(const Json& value);
std::shared_ptr<const Json> HoldJson(const Json& value);

template <class T, class Enable = void>
struct FieldTraits;  // specialised in field_traits.h

template <class T>
const FieldOps& OpsFor();

struct FieldRef {
  void* field;
  const FieldOps* ops;
};

struct PropertyRef {
  std::function<void(Component&, Json& out)> get;
  std::function<void(Component&, const Json&, ReadContext&)> set;
  const FieldOps* ops = nullptr;  // of the property's value type
};

// A method bound to a target: called with the event's argument as JSON (null when none). A
// binding with a fixed argument ignores the event's.
using BoundMethod = std::function<void(const Json& eventArg)>;
struct MethodRef {
  std::function<BoundMethod(Component& target, const Json& fixedArg, ReadContext& ctx)> bind;
  // The argument's schema; null for a method without one, {"type": "any"} for JSON methods.
  void (*argument)(Json& out) = nullptr;
};
void AnyJsonSchema(Json& out);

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
    ref.get = [get](Component& c, Json& out) {
      const V& value = (static_cast<C&>(c).*get)();
      OpsFor<V>().write(&value, out);
    };
    ref.set = [set](Component& c, const Json& j, ReadContext& ctx) {
      V v{};
      OpsFor<V>().read(&v, j, ctx);
      (static_cast<C&>(c).*set)(std::move(v));
    };
    ref.ops = &OpsFor<V>();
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
      if (!IsNull(fixed)) {
        V v{};
        OpsFor<V>().read(&v, fixed, ctx);
        return [self, fn, v](const Json&) { (self->*fn)(v); };
      }
      return [self, fn](const Json& arg) {
        V v{};
        ReadContext plain("event argument");
        if (!IsNull(arg)) OpsFor<V>().read(&v, arg, plain);
        (self->*fn)(v);
      };
    };
    ref.argument = OpsFor<V>().schema;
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
      if (!IsNull(fixed))
        return [self, fn, held = HoldJson(fixed)](const Json&) { fn(*self, *held); };
      return [self, fn](const Json& arg) { fn(*self, arg); };
    };
    ref.argument = &AnyJsonSchema;
    VisitMethod(name, std::move(ref));
  }

 protected:
  virtual void VisitField(std::string_view name, FieldRef ref) = 0;
  virtual void VisitProperty(std::string_view, PropertyRef) {}
  virtual void VisitMethod(std::string_view, MethodRef) {}
};

}  // namespace platform

#include "platform/core/field_traits.h"
