/*
 * Does the JSON work behind the FieldTraits templates: checking a value's type, converting it,
 * writing it back and describing it as a schema. Readers report a mismatch through
 * ReadContext::Fail, which throws, so the code after each check can rely on the type it tested.
 * The templates pass in what only they know, such as numeric limits, enum entries and callbacks
 * for array items.
 */
#include "platform/core/field_traits.h"

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace platform {

bool IsNull(const Json& value) {
  return value.is_null();
}

// MethodJson binds this copy, so a fixed argument stays valid after the JSON it came from is gone,
// and copies of the binding share it.
std::shared_ptr<const Json> HoldJson(const Json& value) {
  return std::make_shared<Json>(value);
}

void AnyJsonSchema(Json& out) {
  field_json::Schema(out, "any", "any JSON value");
}

void FieldTraits<std::string>::Read(std::string& f, const Json& v, ReadContext& c) {
  if (!v.is_string()) c.Fail("a string");
  f = v.get<std::string>();
}

void FieldTraits<Vector2>::Read(Vector2& f, const Json& v, ReadContext& c) {
  // The size is tested before the elements, so v[0] and v[1] are looked at only when both exist.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    c.Fail("an array of two numbers [x, y]");
  f = {v[0].get<float>(), v[1].get<float>()};
}

void FieldTraits<Vector2>::Write(const Vector2& f, Json& out) {
  out = Json::array({f.x, f.y});
}

namespace field_json {

void ReadBool(bool& f, const Json& v, ReadContext& c) {
  if (!v.is_boolean()) c.Fail("a boolean");
  f = v.get<bool>();
}

void WriteBool(bool f, Json& out) {
  out = f;
}

int64_t ReadSigned(const Json& v, ReadContext& c, int64_t min, int64_t max) {
  if (!v.is_number_integer()) c.Fail("an integer");
  // Parsed non-negative integers are held as unsigned. Comparing them as uint64_t keeps a value
  // above the int64_t range from wrapping to a negative one that could pass. For an int8_t field
  // max is 127, so 200 fails here, while -200 goes on to the signed check below.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(max)) c.Fail("an integer in range");
    return static_cast<int64_t>(u);
  }
  auto i = v.get<int64_t>();
  if (i < min || i > max) c.Fail("an integer in range");
  return i;
}

uint64_t ReadUnsigned(const Json& v, ReadContext& c, uint64_t max) {
  if (!v.is_number_integer()) c.Fail("an integer");
  if (!v.is_number_unsigned()) {
    // Without this test, -1 would wrap to the largest uint64_t value.
    if (v.get<int64_t>() < 0) c.Fail("an integer in range");
    return static_cast<uint64_t>(v.get<int64_t>());
  }
  auto u = v.get<uint64_t>();
  if (u > max) c.Fail("an integer in range");
  return u;
}

void WriteSigned(int64_t f, Json& out) {
  out = f;
}
void WriteUnsigned(uint64_t f, Json& out) {
  out = f;
}

double ReadNumber(const Json& v, ReadContext& c) {
  if (!v.is_number()) c.Fail("a number");
  return v.get<double>();
}

void WriteNumber(double f, Json& out) {
  out = f;
}
void WriteNull(Json& out) {
  out = nullptr;
}

const std::string* StringOf(const Json& v) {
  return v.is_string() ? v.get_ptr<const std::string*>() : nullptr;
}

void WriteString(const std::string& f, Json& out) {
  out = f;
}

void Schema(Json& out, const char* type, const char* description) {
  out = {{"type", type}};
  if (description) out["description"] = description;
}

void ArraySchema(Json& out, void (*item)(Json&)) {
  Json items;
  item(items);
  out = {{"type", "array"}, {"items", std::move(items)}};
}

// Adds to a schema that is already filled in. Schema assigns the whole object, so calling it after
// this would drop the flag.
void MarkNullable(Json& out) {
  out["nullable"] = true;
}

int64_t ReadEnum(const Json& v, ReadContext& c, std::span<const EnumEntry> entries) {
  if (v.is_string()) {
    for (const auto& entry : entries)
      if (entry.name == v.get_ref<const std::string&>()) return entry.value;
  } else if (v.is_number_integer()) {
    // Only declared numbers: a cast of any other would be a value no code handles.
    for (const auto& entry : entries) {
      // The sign of the entry is tested before the cast: an entry of -1 cast to uint64_t would
      // otherwise match 18446744073709551615.
      bool same = v.is_number_unsigned()
                      ? entry.value >= 0 && static_cast<uint64_t>(entry.value) == v.get<uint64_t>()
                      : entry.value == v.get<int64_t>();
      if (same) return entry.value;
    }
  }
  // Reached when no entry matched, which includes values that are neither a string nor an integer.
  std::string names;
  for (const auto& entry : entries) {
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  c.Fail("one of: " + names);
}

void WriteEnum(int64_t f, std::span<const EnumEntry> entries, Json& out) {
  // When two entries share a value, the first one supplies the name.
  for (const auto& entry : entries) {
    if (entry.value == f) {
      out = std::string(entry.name);
      return;
    }
  }
  // A value without an entry is written as its bare number, which ReadEnum would refuse.
  out = f;
}

void EnumSchema(Json& out, std::span<const EnumEntry> entries) {
  Json values = Json::array();
  for (const auto& entry : entries)
    values.push_back({{"name", entry.name}, {"value", entry.value}});
  out = {{"type", "enum"}, {"values", std::move(values)}};
}

void ReadArray(const Json& v, ReadContext& c, const std::function<void(size_t count)>& resize,
               const std::function<void(size_t i, const Json& item)>& readItem) {
  if (!v.is_array()) c.Fail("an array");
  // Resizing comes first because the vector reader's readItem writes into an existing element i.
  // If an item fails, the items before it have already been stored.
  resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // Adds the index to the JSON pointer, so an error inside the item names its position; the
    // scope removes it again before the next item.
    ReadContext::Scope scope(c, i);
    readItem(i, v[i]);
  }
}

void WriteArray(Json& out, size_t count,
                const std::function<void(size_t i, Json& item)>& writeItem) {
  out = Json::array();
  for (size_t i = 0; i < count; ++i) {
    Json item;
    writeItem(i, item);
    out.push_back(std::move(item));
  }
}

// The caller casts the result straight to the type whose AssetKind it passed, so ResolveAsset must
// return an object of that kind. Null is a valid reference to nothing, while an unknown name
// fails.
void* ReadAsset(const Json& v, ReadContext& c, const char* kind) {
  if (v.is_null()) return nullptr;
  std::string expected = std::string("a reference \"$name\" to a ") + kind + " asset";
  if (!v.is_string()) c.Fail(expected);
  const auto& text = v.get_ref<const std::string&>();
  // A lone "$" is refused because it names nothing; "$logo" passes and is looked up as "logo".
  if (text.size() < 2 || text[0] != '$') c.Fail(expected);
  void* asset = c.ResolveAsset(text.substr(1), kind);
  if (!asset) c.Fail(expected + " (no asset named '" + text.substr(1) + "')");
  return asset;
}

void AssetSchema(Json& out, const char* kind) {
  out = {{"type", "asset"},
         {"asset", kind},
         {"description", std::string("\"$name\" of a ") + kind + " asset, or null"}};
}

void ComponentReferenceSchema(Json& out, const std::type_info& type) {
  out = {{"type", "component"}, {"description", "a path to an object with the component, or null"}};
  auto name = TypeRegistry::Instance().NameOf(std::type_index(type));
  // A type for which the registry gives no name leaves the "component" key out.
  if (!name.empty()) out["component"] = name;
}

void FailComponentReference(ScreenObject* object, ReadContext& c) {
  c.Fail("an object with a component of the field's type at " + object->Path());
}

}  // namespace field_json

}  // namespace platform
