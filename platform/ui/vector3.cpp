/*
 * Converts a Vector3 to and from a JSON array of exactly three numbers; any other length or
 * element type is reported through Fail.
 */
#include "platform/ui/vector3.h"

#include <nlohmann/json.hpp>

namespace platform {

void FieldTraits<Vector3>::Read(Vector3& f, const Json& v, ReadContext& c) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    c.Fail("an array of three numbers [x, y, z]");
  f = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void FieldTraits<Vector3>::Write(const Vector3& f, Json& out) {
  out = Json::array({f.x, f.y, f.z});
}

}  // namespace platform
