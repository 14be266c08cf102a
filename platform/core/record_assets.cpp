/*
 * Turns the "objects" tables of a scene into assets, using factories registered by record type.
 * Register stores a factory and installs the section handler, which gathers the table parts into
 * one RecordTable and reads them all. Reading is recursive: a factory that resolves a "$name"
 * through its context comes back into the table, which reads the named record first if the scene
 * does not hold it yet.
 */
#include "platform/core/record_assets.h"

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/members.h"
#include "platform/core/scene_loader.h"

namespace platform {

namespace {

// A function-local static is built on first use, so a Register call made during another file's
// static initialisation still finds a live map.
std::map<std::string, RecordAssets::Factory>& Factories() {
  static std::map<std::string, RecordAssets::Factory> factories;
  return factories;
}

// Reads the records of every part of the table, each one once: a record that names another
// not yet read reads that one first, so the order of names does not matter.
class RecordTable {
 public:
  // Keeps pointers into the parts' JSON and contexts, so both must outlive the table. When two
  // parts use the same name, the later part's record replaces the earlier one.
  RecordTable(const std::vector<SceneLoader::AssetTablePart>& parts, Scene& scene) : _scene(scene) {
    for (auto& part : parts)
      for (auto& [name, entry] : part.table->items()) _records[name] = {&entry, part.at};
  }

  void ReadAll() {
    for (auto& [name, record] : _records) Read(name, record);
  }

  // The asset `name` of `kind`, reading the record of that name first when it is one.
  void* Resolve(const std::string& name, const std::string& kind, const ReadContext& from) {
    if (void* asset = _scene.FindAsset(kind, name)) return asset;
    auto it = _records.find(name);
    // A record of another type counts as not found, so a reference never gets an asset of the
    // wrong kind.
    if (it == _records.end() || TypeOf(*it->second.entry) != kind) return nullptr;
    // Still being read means the chain has come back to it. If x names a, a names b and b names a,
    // _reading is x, a, b and the message shows "a -> b -> a", leaving out x.
    if (it->second.state == State::Reading) {
      std::string cycle;
      bool inCycle = false;
      for (auto& reading : _reading) {
        inCycle = inCycle || reading == name;
        if (inCycle) cycle += reading + " -> ";
      }
      from.Fail("a record that does not name itself through others (" + cycle + name + ")");
    }
    // Each link of a chain adds a level of recursion, so the limit bounds the stack depth.
    if (_reading.size() >= RecordAssets::kMaxChain)
      from.Fail("records that name each other at most " + std::to_string(RecordAssets::kMaxChain) +
                " deep");
    Read(name, it->second);
    return _scene.FindAsset(kind, name);
  }

 private:
  enum class State { Unread, Reading, Read };
  struct Record {
    const Json* entry = nullptr;
    const ReadContext* table = nullptr;
    State state = State::Unread;
  };

  // An empty result stands for a malformed entry, which Read reports as an error.
  static std::string TypeOf(const Json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) return "";
    return entry["type"].get<std::string>();
  }

  // Resolves "$name" through the table, so that a record may name one not read yet.
  class Context : public ReadContext {
   public:
    Context(const ReadContext& at, RecordTable& table) : ReadContext(at), _table(table) {}
    void* ResolveAsset(const std::string& name, const std::string& kind) override {
      return _table.Resolve(name, kind, *this);
    }

   private:
    RecordTable& _table;
  };

  void Read(const std::string& name, Record& record) {
    if (record.state == State::Read) return;
    // Both marks must be set before the factory runs, since Resolve uses them to detect cycles and
    // measure depth.
    record.state = State::Reading;
    _reading.push_back(name);
    Context ctx(*record.table, *this);
    ReadContext::Scope item(ctx, name);
    const Json& entry = *record.entry;
    if (TypeOf(entry).empty()) ctx.Fail("an asset {\"type\": record type, \"fields\": {...}}");
    for (auto& [key, value] : entry.items()) {
      if (key != "type" && key != "fields") {
        ReadContext::Scope k(ctx, key);
        ctx.Fail("one of the asset keys type, fields");
      }
    }
    auto type = TypeOf(entry);
    auto it = Factories().find(type);
    if (it == Factories().end()) {
      std::string names;
      for (auto& [n, f] : Factories()) names += (names.empty() ? "" : ", ") + n;
      ReadContext::Scope t(ctx, "type");
      ctx.Fail("a registered record type (one of: " + names + ")");
    }
    Json fields = entry.contains("fields") ? entry["fields"] : Json::object();
    ReadContext::Scope f(ctx, "fields");
    // The factory runs before AddAsset, so the records this one names enter the scene ahead of it.
    _scene.AddAsset(type, name, it->second(fields, ctx, name));
    _reading.pop_back();
    record.state = State::Read;
  }

  Scene& _scene;
  std::map<std::string, Record> _records;  // by name, the order they are read in
  std::vector<std::string> _reading;       // the records being read, outermost first
};

}  // namespace

void RecordAssets::Register(const std::string& typeName, Factory factory) {
  // Registering a type name again replaces its factory.
  Factories()[typeName] = std::move(factory);
  InstallSection();
}

void RecordAssets::ReadRecordFields(const Json& fields, ReadContext& ctx,
                                    const std::function<void(Describer&)>& describe,
                                    const std::string& typeName) {
  ReadMembers(fields, ctx, describe, typeName);
}

void RecordAssets::InstallSection() {
  SceneLoader::RegisterMergedAssetSection(
      "objects", [](const std::vector<SceneLoader::AssetTablePart>& parts, Scene& scene) {
        RecordTable(parts, scene).ReadAll();
      });
}

}  // namespace platform
