#pragma once
// A point in world space: x and y are screen pixels (origin bottom-left, y up), z is depth along
// the view direction. Scene form: [x, y, z].
#include "platform/core/field_traits.h"
#include "platform/core/vector2.h"

namespace platform {

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }

  static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

template <>
struct FieldTraits<Vector3> : ValueCopy<Vector3> {
  static void Read(Vector3& f, const Json& v, ReadContext& c);
  static void Write(const Vector3& f, Json& out);
  static void Schema(Json& out) { field_json::Schema(out, "vector3", "[x, y, z]"); }
};

}  // namespace platform
