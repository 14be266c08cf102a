#pragma once
// Parameter records kept as named scene assets, in the scene file's "assets.objects" table:
//
//   "objects": { "slideIn": { "type": "UI.Animations.AnchoredPositionAnimationParameters",
//                             "fields": { ... } } }
//
// A record type T derives from NamedAsset, declares its fields with Describe, and names its
// table with `static const char* AssetKind()` returning its registered type name; fields of type
// T* then take "$slideIn". Records may name each other in any order of their names: one that
// names another not read yet reads that one first; a cycle is a scene error naming the records.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/describer.h"
#include "platform/core/named_asset.h"

namespace platform {

class RecordAssets {
 public:
  using Factory = std::function<std::shared_ptr<void>(const Json& fields, ReadContext& ctx,
                                                      const std::string& name)>;
  template <class T>
  static void Register() {
    Register(T::AssetKind(), [](const Json& fields, ReadContext& ctx, const std::string& name) {
      auto record = std::make_shared<T>();
      record->SetAssetName(name);
      ReadRecordFields(
          fields, ctx, [&record](Describer& d) { record->Describe(d); }, T::AssetKind());
      return std::shared_ptr<void>(record);
    });
  }
  static void Register(const std::string& typeName, Factory factory);
  // Longest chain of records naming records read one inside another; deeper is a scene error,
  // so outside input cannot exhaust the stack.
  static constexpr size_t kMaxChain = 64;
  // Installs the "objects" table reader into the scene loader (idempotent).
  static void InstallSection();

 private:
  static void ReadRecordFields(const Json& fields, ReadContext& ctx,
                               const std::function<void(Describer&)>& describe,
                               const std::string& typeName);
};

}  // namespace platform
