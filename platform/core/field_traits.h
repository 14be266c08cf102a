#pragma once
// How each C++ type of a scene field is read from JSON, written back (dump), copied and described
// (the component reference). The templates only dispatch: the JSON work is done out of line in
// field_traits.cpp, so that a component header never needs the complete JSON library.
//
// A FieldTraits<T> has Read(T&, const Json&, ReadContext&), Write(const T&, Json& out),
// Copy(T&, const T&, CopyContext&) and Schema(Json& out).
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/describer.h"
#include "platform/core/vector2.h"

namespace platform {

template <class T>
const FieldOps& OpsFor() {
  static const FieldOps ops{
      [](void* f, const Json& v, ReadContext& c) {
        FieldTraits<T>::Read(*static_cast<T*>(f), v, c);
      },
      [](const void* f, Json& out) { FieldTraits<T>::Write(*static_cast<const T*>(f), out); },
      [](void* d, const void* s, CopyContext& c) {
        FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c);
      },
      [](Json& out) { FieldTraits<T>::Schema(out); }};
  return ops;
}

// Plain values copy as they are.
template <class T>
struct ValueCopy {
  static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

namespace field_json {
void ReadBool(bool& f, const Json& v, ReadContext& c);
void WriteBool(bool f, Json& out);
int64_t ReadSigned(const Json& v, ReadContext& c, int64_t min, int64_t max);
uint64_t ReadUnsigned(const Json& v, ReadContext& c, uint64_t max);
void WriteSigned(int64_t f, Json& out);
void WriteUnsigned(uint64_t f, Json& out);
double ReadNumber(const Json& v, ReadContext& c);
void WriteNumber(double f, Json& out);
void WriteNull(Json& out);
// The string a value holds, or nullptr when it is no string.
const std::string* StringOf(const Json& v);
void WriteString(const std::string& f, Json& out);
// {"type": type} plus, when given, "description".
void Schema(Json& out, const char* type, const char* description = nullptr);
void ArraySchema(Json& out, void (*item)(Json&));
void MarkNullable(Json& out);

struct EnumEntry {
  int64_t value;
  std::string_view name;
};
// A declared value, by name or by number; anything else fails listing the names.
int64_t ReadEnum(const Json& v, ReadContext& c, std::span<const EnumEntry> entries);
void WriteEnum(int64_t f, std::span<const EnumEntry> entries, Json& out);
void EnumSchema(Json& out, std::span<const EnumEntry> entries);

void ReadArray(const Json& v, ReadContext& c, const std::function<void(size_t count)>& resize,
               const std::function<void(size_t i, const Json& item)>& readItem);
void WriteArray(Json& out, size_t count,
                const std::function<void(size_t i, Json& item)>& writeItem);

void* ReadAsset(const Json& v, ReadContext& c, const char* kind);
void AssetSchema(Json& out, const char* kind);
void ComponentReferenceSchema(Json& out, const std::type_info& type);
[[noreturn]] void FailComponentReference(ScreenObject* object, ReadContext& c);
}  // namespace field_json

template <>
struct FieldTraits<bool> : ValueCopy<bool> {
  static void Read(bool& f, const Json& v, ReadContext& c) { field_json::ReadBool(f, v, c); }
  static void Write(const bool& f, Json& out) { field_json::WriteBool(f, out); }
  static void Schema(Json& out) { field_json::Schema(out, "boolean"); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : ValueCopy<T> {
  static void Read(T& f, const Json& v, ReadContext& c) {
    if constexpr (std::is_signed_v<T>)
      f = static_cast<T>(field_json::ReadSigned(v, c, std::numeric_limits<T>::min(),
                                                std::numeric_limits<T>::max()));
    else
      f = static_cast<T>(field_json::ReadUnsigned(v, c, std::numeric_limits<T>::max()));
  }
  static void Write(const T& f, Json& out) {
    if constexpr (std::is_signed_v<T>)
      field_json::WriteSigned(f, out);
    else
      field_json::WriteUnsigned(f, out);
  }
  static void Schema(Json& out) { field_json::Schema(out, "integer"); }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : ValueCopy<T> {
  static void Read(T& f, const Json& v, ReadContext& c) {
    f = static_cast<T>(field_json::ReadNumber(v, c));
  }
  static void Write(const T& f, Json& out) { field_json::WriteNumber(f, out); }
  static void Schema(Json& out) { field_json::Schema(out, "number"); }
};

template <>
struct FieldTraits<std::string> : ValueCopy<std::string> {
  static void Read(std::string& f, const Json& v, ReadContext& c);
  static void Write(const std::string& f, Json& out) { field_json::WriteString(f, out); }
  static void Schema(Json& out) { field_json::Schema(out, "string"); }
};

template <>
struct FieldTraits<Vector2> : ValueCopy<Vector2> {
  static void Read(Vector2& f, const Json& v, ReadContext& c);
  static void Write(const Vector2& f, Json& out);
  static void Schema(Json& out) { field_json::Schema(out, "vector2", "[x, y]"); }
};

// Enumerations name their values through an EnumNames(E) function found by argument-dependent
// lookup, returning a range of entries with `value` and `name`.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumNames(e).begin()->name;
};

template <NamedEnum E>
struct FieldTraits<E> : ValueCopy<E> {
  static std::span<const field_json::EnumEntry> Entries() {
    static const std::vector<field_json::EnumEntry> entries = [] {
      std::vector<field_json::EnumEntry> out;
      for (const auto& entry : EnumNames(E{}))
        out.push_back({static_cast<int64_t>(entry.value), std::string_view(entry.name)});
      return out;
    }();
    return entries;
  }
  static void Read(E& f, const Json& v, ReadContext& c) {
    f = static_cast<E>(field_json::ReadEnum(v, c, Entries()));
  }
  static void Write(const E& f, Json& out) {
    field_json::WriteEnum(static_cast<int64_t>(f), Entries(), out);
  }
  static void Schema(Json& out) { field_json::EnumSchema(out, Entries()); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& f, const Json& v, ReadContext& c) {
    field_json::ReadArray(
        v, c,
        [&f](size_t count) {
          f.clear();
          f.resize(count);
        },
        [&f, &c](size_t i, const Json& item) { FieldTraits<T>::Read(f[i], item, c); });
  }
  static void Write(const std::vector<T>& f, Json& out) {
    field_json::WriteArray(out, f.size(),
                           [&f](size_t i, Json& item) { FieldTraits<T>::Write(f[i], item); });
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& c) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], c);
  }
  static void Schema(Json& out) {
    field_json::ArraySchema(out, [](Json& item) { FieldTraits<T>::Schema(item); });
  }
};

// An optional value: null (or, in a record, a missing member) is none.
template <class T>
struct FieldTraits<std::optional<T>> {
  static void Read(std::optional<T>& f, const Json& v, ReadContext& c) {
    if (IsNull(v)) {
      f.reset();
      return;
    }
    T value{};
    FieldTraits<T>::Read(value, v, c);
    f = std::move(value);
  }
  static void Write(const std::optional<T>& f, Json& out) {
    if (f)
      FieldTraits<T>::Write(*f, out);
    else
      field_json::WriteNull(out);
  }
  static void Copy(std::optional<T>& dst, const std::optional<T>& src, CopyContext& c) {
    if (!src) {
      dst.reset();
      return;
    }
    if (!dst) dst.emplace();
    FieldTraits<T>::Copy(*dst, *src, c);
  }
  static void Schema(Json& out) {
    FieldTraits<T>::Schema(out);
    field_json::MarkNullable(out);
  }
};

// Value records (a localized string, parameter records) declare their fields with a Describe
// member of their own and are written as JSON objects.
void ReadRecord(const Json& v, ReadContext& c, const std::function<void(Describer&)>& describe,
                const char* typeName);
void WriteRecord(const std::function<void(Describer&)>& describe, Json& out);
void CopyRecord(const std::function<void(Describer&)>& describeDst,
                const std::function<void(Describer&)>& describeSrc, CopyContext& c);
// {"type": "object", "fields": [...]} with the defaults of a fresh record.
void RecordSchema(const std::function<void(Describer&)>& describe, Json& out);

template <class T>
concept DescribedRecord =
    std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires(T & t, Describer& d) {
  t.Describe(d);
};

template <DescribedRecord T>
struct FieldTraits<T> {
  static void Read(T& f, const Json& v, ReadContext& c) {
    ReadRecord(
        v, c, [&f](Describer& d) { f.Describe(d); }, "a record");
  }
  static void Write(const T& f, Json& out) {
    WriteRecord([&f](Describer& d) { const_cast<T&>(f).Describe(d); }, out);
  }
  static void Copy(T& dst, const T& src, CopyContext& c) {
    CopyRecord([&dst](Describer& d) { dst.Describe(d); },
               [&src](Describer& d) { const_cast<T&>(src).Describe(d); }, c);
  }
  static void Schema(Json& out) {
    T fresh{};
    RecordSchema([&fresh](Describer& d) { fresh.Describe(d); }, out);
  }
};

// References to screen objects and components, written as absolute paths.
ScreenObject* ReadObjectReference(const Json& v, ReadContext& c, const char* expected);
void WriteObjectReference(const ScreenObject* object, Json& out);
ScreenObject* ComponentObject(const Component* component);
// The first component on `object` for which `matches` holds.
Component* FindComponent(ScreenObject* object, bool (*matches)(Component*));

template <>
struct FieldTraits<ScreenObject*> {
  static void Read(ScreenObject*& f, const Json& v, ReadContext& c) {
    f = ReadObjectReference(v, c, "a path to an object such as \"/Canvas/Page\", or null");
  }
  static void Write(ScreenObject* const& f, Json& out) { WriteObjectReference(f, out); }
  static void Copy(ScreenObject*& dst, ScreenObject* const& src, CopyContext& c) {
    dst = src ? c.Map(src) : nullptr;
  }
  static void Schema(Json& out) {
    field_json::Schema(out, "object", "a path such as \"/Canvas/Page\", or null");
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
    if (!found) field_json::FailComponentReference(object, c);
    f = dynamic_cast<T*>(found);
  }
  static void Write(T* const& f, Json& out) {
    WriteObjectReference(f ? ComponentObject(f) : nullptr, out);
  }
  static void Copy(T*& dst, T* const& src, CopyContext& c) {
    dst = src ? dynamic_cast<T*>(c.Map(src)) : nullptr;
  }
  static void Schema(Json& out) { field_json::ComponentReferenceSchema(out, typeid(T)); }
};

// Pointers to scene assets (sprites, curves, parameter records) name the asset as "$name". The
// asset type says which table it lives in through a static AssetKind().
template <class T>
concept SceneAsset = requires {
  T::AssetKind();
};

template <SceneAsset T>
struct FieldTraits<T*> {
  static void Read(T*& f, const Json& v, ReadContext& c) {
    f = static_cast<T*>(field_json::ReadAsset(v, c, T::AssetKind()));
  }
  static void Write(T* const& f, Json& out) {
    if (f)
      field_json::WriteString(f->AssetName(), out);
    else
      field_json::WriteNull(out);
  }
  static void Copy(T*& dst, T* const& src, CopyContext&) { dst = src; }
  static void Schema(Json& out) { field_json::AssetSchema(out, T::AssetKind()); }
};

}  // namespace platform
