#pragma once
// Float properties by name that a renderer reads ("_Size" is the blur strength of what lies
// behind the image). Copyable: a component that changes a shared material makes its own copy.
// Scene form of a material field: "$name" of the "materials" table, or inline {"_Size": 3}.
#include <map>
#include <memory>
#include <string>

#include "platform/core/field_traits.h"
#include "platform/core/named_asset.h"

namespace platform {

class Material : public NamedAsset, public std::enable_shared_from_this<Material> {
 public:
  static const char* AssetKind() { return "materials"; }
  static constexpr const char* kBlurSize = "_Size";

  Material() = default;
  // A copy is a material of its own: unnamed, so it is not written back as the scene's asset.
  Material(const Material& other)
      : NamedAsset(), std::enable_shared_from_this<Material>(), _floats(other._floats) {}
  Material& operator=(const Material& other) {
    if (this != &other) {
      _floats = other._floats;
      ++_version;
    }
    return *this;
  }
  explicit Material(std::map<std::string, float> floats) : _floats(std::move(floats)) {}

  bool HasProperty(const std::string& name) const { return _floats.count(name) != 0; }
  // 0 when the material has no such property.
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  const std::map<std::string, float>& Floats() const { return _floats; }
  // Bumped on every change of a value.
  uint64_t Version() const { return _version; }

  // Reads the "materials" asset table: {"blur": {"_Size": 3}}.
  static void InstallSection();

 private:
  std::map<std::string, float> _floats;
  uint64_t _version = 0;
};

// A material field: shared with the scene's table for "$name", owned for an inline object.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static void Read(std::shared_ptr<Material>& f, const Json& v, ReadContext& c);
  static void Write(const std::shared_ptr<Material>& f, Json& out);
  static void Schema(Json& out);
  static void Copy(std::shared_ptr<Material>& dst, const std::shared_ptr<Material>& src,
                   CopyContext&) {
    dst = src;
  }
};

}  // namespace platform
