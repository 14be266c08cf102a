#pragma once
// A SHA-256 digest as a scene writes it: exactly 64 lower-case hexadecimal digits. Anything else
// is a scene error when the scene is read, so a mistyped digest never reaches a load.
#include <string>

#include "platform/core/field_traits.h"

namespace AddonLoad {

struct Sha256Hex {
  std::string digits;

  static bool IsValid(const std::string& text);
  bool operator==(const Sha256Hex&) const = default;
};

}  // namespace AddonLoad

namespace platform {

template <>
struct FieldTraits<AddonLoad::Sha256Hex> : ValueCopy<AddonLoad::Sha256Hex> {
  static void Read(AddonLoad::Sha256Hex& f, const Json& v, ReadContext& c);
  static void Write(const AddonLoad::Sha256Hex& f, Json& out);
  static void Schema(Json& out);
};

}  // namespace platform
