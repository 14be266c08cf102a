/*
 * Checks a digest's text and carries it between scene JSON and Sha256Hex, with one wording of the
 * rule for both the read error and the schema.
 */
#include "app/addon_load/sha256_hex.h"

#include <nlohmann/json.hpp>

namespace AddonLoad {

bool Sha256Hex::IsValid(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace AddonLoad

namespace platform {

namespace {
constexpr const char* kExpected = "a SHA-256 digest: 64 lower-case hexadecimal digits";
}  // namespace

void FieldTraits<AddonLoad::Sha256Hex>::Read(AddonLoad::Sha256Hex& f, const Json& v,
                                             ReadContext& c) {
  // The type test guards the conversion, which throws on a JSON value that is not a string; a
  // number or null thus gets the same message as a malformed digest.
  if (!v.is_string() || !AddonLoad::Sha256Hex::IsValid(v.get<std::string>())) c.Fail(kExpected);
  f.digits = v.get<std::string>();
}

void FieldTraits<AddonLoad::Sha256Hex>::Write(const AddonLoad::Sha256Hex& f, Json& out) {
  out = f.digits;
}

void FieldTraits<AddonLoad::Sha256Hex>::Schema(Json& out) {
  field_json::Schema(out, "sha256", kExpected);
}

}  // namespace platform
