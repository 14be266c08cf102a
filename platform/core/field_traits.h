#pragma once
// How each C++ type of a scene field is read from JSON, written back (dump) and copied.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/describer.h"
#include "platform/core/vector2.h"

namespace platform {

template <class T>
const FieldOps& OpsFor() {
  static const FieldOps ops{
      [](void* f, const Json& v, ReadContext& c) { FieldTraits<T>::Read(*static_cast<T*>(f), v, c); },
      [](const void* f) -> Json { return FieldTraits<T>::Write(*static_cast<const T*>(f)); },
      [](void* d, const void* s, CopyContext& c) {
        FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
      }};
  return ops;
}

// Plain values copy as they are.
template <class T>
struct ValueCopy {
  static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : ValueCopy<bool> {
  static void Read(bool& f, const Json& v, ReadContext& c) {
    if (!v.is_boolean()) c.Fail("a boolean");
    f = v.get<bool>();
  }
  static Json Write(const bool& f) { return f; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : ValueCopy<T> {
  static void Read(T& f, const Json& v, ReadContext& c) {
    if (!v.is_number_integer()) c.Fail("an integer");
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) c.Fail("an integer in range");
      f = static_cast<T>(u);
      return;
    }
    auto i = v.get<int64_t>();
    if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      c.Fail("an integer in range");
    f = static_cast<T>(i);
  }
  static Json Write(const T& f) { return f; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : ValueCopy<T> {
  static void Read(T& f, const Json& v, ReadContext& c) {
    if (!v.is_number()) c.Fail("a number");
    f = v.get<T>();
  }
  static Json Write(const T& f) { return f; }
};

template <>
struct FieldTraits<std::string> : ValueCopy<std::string> {
  static void Read(std::string& f, const Json& v, ReadContext& c) {
    if (!v.is_string()) c.Fail("a string");
    f = v.get<std::string>();
  }
  static Json Write(const std::string& f) { return f; }
};

template <>
struct FieldTraits<Vector2> : ValueCopy<Vector2> {
  static void Read(Vector2& f, const Json& v, ReadContext& c) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      c.Fail("an array of two numbers [x, y]");
    f = {v[0].get<float>(), v[1].get<float>()};
  }
  static Json Write(const Vector2& f) { return Json::array({f.x, f.y}); }
};

// Enumerations name their values through an EnumNames(E) function found by argument-dependent
// lookup, returning a range of entries with `value` and `name`.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e).begin()->name; };

template <NamedEnum E>
struct FieldTraits<E> : ValueCopy<E> {
  static void Read(E& f, const Json& v, ReadContext& c) {
    if (v.is_string()) {
      for (const auto& entry : EnumNames(E{})) {
        if (entry.name == v.get<std::string>()) {
          f = entry.value;
          return;
        }
      }
    } else if (v.is_number_integer()) {
      f = static_cast<E>(v.get<int64_t>());
      return;
    }
    std::string names;
    for (const auto& entry : EnumNames(E{})) {
      if (!names.empty()) names += ", ";
      names += entry.name;
    }
    c.Fail("one of: " + names);
  }
  static Json Write(const E& f) {
    for (const auto& entry : EnumNames(E{}))
      if (entry.value == f) return std::string(entry.name);
    return static_cast<int64_t>(f);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& f, const Json& v, ReadContext& c) {
    if (!v.is_array()) c.Fail("an array");
    f.clear();
    f.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      ReadContext::Scope scope(c, i);
      T item{};
      FieldTraits<T>::Read(item, v[i], c);
      f.push_back(std::move(item));
    }
  }
  static Json Write(const std::vector<T>& f) {
    Json out = Json::array();
    for (const auto& item : f) out.push_back(FieldTraits<T>::Write(item));
    return out;
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& c) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], c);
  }
};

// Value records (a localized string, parameter records) declare their fields with a Describe
// member of their own and are written as JSON objects.
void ReadRecord(const Json& v, ReadContext& c, const std::function<void(Describer&)>& describe,
                const char* typeName);
Json WriteRecord(const std::function<void(Describer&)>& describe);
void CopyRecord(const std::function<void(Describer&)>& describeDst,
                const std::function<void(Describer&)>& describeSrc, CopyContext& c);

template <class T>
concept DescribedRecord = std::is_class_v<T> && !std::is_base_of_v<Component, T> &&
                          requires(T& t, Describer& d) { t.Describe(d); };

template <DescribedRecord T>
struct FieldTraits<T> {
  static void Read(T& f, const Json& v, ReadContext& c) {
    ReadRecord(v, c, [&f](Describer& d) { f.Describe(d); }, "a record");
  }
  static Json Write(const T& f) {
    return WriteRecord([&f](Describer& d) { const_cast<T&>(f).Describe(d); });
  }
  static void Copy(T& dst, const T& src, CopyContext& c) {
    CopyRecord([&dst](Describer& d) { dst.Describe(d); },
               [&src](Describer& d) { const_cast<T&>(src).Describe(d); }, c);
  }
};

// References to screen objects and components, written as absolute paths.
ScreenObject* ReadObjectReference(const Json& v, ReadContext& c, const char* expected);
Json WriteObjectReference(const ScreenObject* object);
ScreenObject* ComponentObject(const Component* component);
// The first component on `object` for which `matches` holds.
Component* FindComponent(ScreenObject* object, bool (*matches)(Component*));

template <>
struct FieldTraits<ScreenObject*> {
  static void Read(ScreenObject*& f, const Json& v, ReadContext& c) {
    f = ReadObjectReference(v, c, "a path to an object such as \"/Canvas/Page\", or null");
  }
  static Json Write(ScreenObject* const& f) { return WriteObjectReference(f); }
  static void Copy(ScreenObject*& dst, ScreenObject* const& src, CopyContext& c) {
    dst = src ? c.Map(src) : nullptr;
  }
};

template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(T*& f, const Json& v, ReadContext& c) {
    ScreenObject* object = ReadObjectReference(v, c, "a path to an object, or null");
    if (!object) {
      f = nullptr;
      return;
    }
    Component* found =
        FindComponent(object, [](Component* comp) { return dynamic_cast<T*>(comp) != nullptr; });
    if (!found) c.Fail("an object with a component of the field's type at " + v.get<std::string>());
    f = dynamic_cast<T*>(found);
  }
  static Json Write(T* const& f) { return WriteObjectReference(f ? ComponentObject(f) : nullptr); }
  static void Copy(T*& dst, T* const& src, CopyContext& c) {
    dst = src ? dynamic_cast<T*>(c.Map(src)) : nullptr;
  }
};

// Pointers to scene assets (sprites, curves, parameter records) name the asset as "$name". The
// asset type says which table it lives in through a static AssetKind().
template <class T>
concept SceneAsset = requires { T::AssetKind(); };

template <SceneAsset T>
struct FieldTraits<T*> {
  static void Read(T*& f, const Json& v, ReadContext& c) {
    if (v.is_null()) {
      f = nullptr;
      return;
    }
    std::string expected = std::string("a reference \"$name\" to a ") + T::AssetKind() + " asset";
    if (!v.is_string()) c.Fail(expected);
    auto text = v.get<std::string>();
    if (text.size() < 2 || text[0] != '$') c.Fail(expected);
    void* asset = c.ResolveAsset(text.substr(1), T::AssetKind());
    if (!asset) c.Fail(expected + " (no asset named '" + text.substr(1) + "')");
    f = static_cast<T*>(asset);
  }
  static Json Write(T* const& f) { return f ? Json(f->AssetName()) : Json(); }
  static void Copy(T*& dst, T* const& src, CopyContext&) { dst = src; }
};

}  // namespace platform
