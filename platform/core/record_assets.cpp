/*
 * Keeps a table of factories by record type name and reads the "objects" section with it: each
 * entry picks a factory by its type, and the record it builds goes into the scene under that type
 * and the entry's name. A type must be registered before a scene that uses it is loaded.
 */
#include "platform/core/record_assets.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/members.h"
#include "platform/core/scene_loader.h"

namespace platform {

namespace {
// Built on first use, so registrations made during static initialization find it ready.
std::map<std::string, RecordAssets::Factory>& Factories() {
  static std::map<std::string, RecordAssets::Factory> factories;
  return factories;
}
}  // namespace

void RecordAssets::Register(const std::string& typeName, Factory factory) {
  // Registering a name again replaces its factory.
  Factories()[typeName] = std::move(factory);
  InstallSection();
}

void RecordAssets::ReadRecordFields(const Json& fields, ReadContext& ctx,
                                    const std::function<void(Describer&)>& describe,
                                    const std::string& typeName) {
  ReadMembers(fields, ctx, describe, typeName);
}

void RecordAssets::InstallSection() {
  SceneLoader::RegisterAssetSection(
      "objects", [](const Json& section, ReadContext& ctx, Scene& scene) {
        for (auto& [name, entry] : section.items()) {
          ReadContext::Scope item(ctx, name);
          // The order matters: indexing a const object with a key it lacks is undefined, so
          // contains comes first.
          if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            ctx.Fail("an asset {\"type\": record type, \"fields\": {...}}");
          for (auto& [key, value] : entry.items()) {
            if (key != "type" && key != "fields") {
              ReadContext::Scope k(ctx, key);
              ctx.Fail("one of the asset keys type, fields");
            }
          }
          auto type = entry["type"].get<std::string>();
          auto it = Factories().find(type);
          if (it == Factories().end()) {
            std::string names;
            for (auto& [n, f] : Factories()) names += (names.empty() ? "" : ", ") + n;
            ReadContext::Scope t(ctx, "type");
            ctx.Fail("a registered record type (one of: " + names + ")");
          }
          // An entry without "fields" gives a record with its defaults.
          Json fields = entry.contains("fields") ? entry["fields"] : Json::object();
          // Stays open while the factory runs, so a bad field is reported below the asset's name
          // and "fields".
          ReadContext::Scope f(ctx, "fields");
          scene.AddAsset(type, name, it->second(fields, ctx, name));
        }
      });
}

}  // namespace platform
