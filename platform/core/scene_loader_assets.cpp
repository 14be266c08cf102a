// SceneLoader's asset tables: the scene's own "assets" and the files its "assetFiles" names,
// merged table by table, each asset name defined once across them.
#include <filesystem>
#include <list>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/scene_loader.h"

namespace platform {

namespace {

// The table of parameter records (platform/core/record_assets.h), read after the others.
constexpr const char* kRecordTable = "objects";

// A function-local static is built on first use, so registering from another file's static
// initialiser works in whatever order those run.
std::map<std::string, SceneLoader::AssetSection>& AssetSections() {
  static std::map<std::string, SceneLoader::AssetSection> sections;
  return sections;
}

std::map<std::string, SceneLoader::MergedAssetSection>& MergedAssetSections() {
  static std::map<std::string, SceneLoader::MergedAssetSection> sections;
  return sections;
}

// The set sorts the names and lists a kind found in both registries once.
std::string KnownAssetTables() {
  std::set<std::string> kinds;
  for (auto& [kind, reader] : AssetSections()) kinds.insert(kind);
  for (auto& [kind, reader] : MergedAssetSections()) kinds.insert(kind);
  std::string names;
  for (auto& kind : kinds) names += (names.empty() ? "" : ", ") + kind;
  return names;
}

}  // namespace

// Registering a kind again replaces its earlier reader.
void SceneLoader::RegisterAssetSection(const std::string& kind, AssetSection reader) {
  AssetSections()[kind] = std::move(reader);
}

// For a kind that is also registered as a plain section, the merged reader is the one used.
void SceneLoader::RegisterMergedAssetSection(const std::string& kind, MergedAssetSection reader) {
  MergedAssetSections()[kind] = std::move(reader);
}

// Works in stages: gather the files, group their tables by kind, check the names, then call the
// readers. No reader runs until all files have passed the structural checks.
void SceneLoader::ReadAssets(const Json& document, ReadContext& ctx, Scene& scene) {
  // Every file of tables with a context at its object of tables, the scene's own first.
  struct Source {
    Json document;  // an asset file's; the scene's tables stay in the scene's document
    const Json* tables;
    ReadContext at;
  };
  // A list, because `tables` may point at the `document` in the same element, which therefore must
  // not move as more are added.
  std::list<Source> sources;
  if (document.contains("assets")) {
    ReadContext::Scope scope(ctx, "assets");
    if (!document["assets"].is_object()) ctx.Fail("an object of asset tables");
    // The context is copied while the scope is open, so the copy keeps the /assets location.
    sources.push_back(Source{Json(), &document["assets"], ReadContext(ctx)});
  }
  if (document.contains("assetFiles")) {
    ReadContext::Scope scope(ctx, "assetFiles");
    const Json& files = document["assetFiles"];
    if (!files.is_array()) ctx.Fail("an array of asset file paths");
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ctx.File()).parent_path();
    std::set<fs::path> listed;
    for (size_t i = 0; i < files.size(); ++i) {
      ReadContext::Scope item(ctx, i);
      if (!files[i].is_string() || files[i].get_ref<const std::string&>().empty() ||
          fs::path(files[i].get<std::string>()).is_absolute())
        ctx.Fail("the path of an asset file, relative to the scene's folder");
      // Normalised by text alone: from "scenes/main.json", the entry "../shared/a.json" gives
      // "shared/a.json". It also makes "a.json" and "./a.json" equal, so the second is refused as
      // a duplicate.
      const fs::path path = (folder / files[i].get<std::string>()).lexically_normal();
      if (!listed.insert(path).second) ctx.Fail("an asset file not listed before");
      std::error_code error;
      // The error_code overload reports a failed look-up as false instead of throwing, so it too
      // ends as a scene error.
      if (!fs::is_regular_file(path, error))
        ctx.Fail("a readable asset file (there is no file " + path.string() + ")");
      // A context of its own, so errors inside this file name it and not the scene, with pointers
      // that start at its root.
      ReadContext at(path.string(), &scene);
      at._settings = ctx._settings;
      Source& source =
          sources.emplace_back(Source{ParseFile(at.File(), "asset file"), nullptr, at});
      // Set only now, since the document's final address is known once the element is in the list.
      source.tables = &source.document;
      if (!source.document.is_object()) source.at.Fail("an object of asset tables");
      if (source.document.contains("assetFiles")) {
        ReadContext::Scope nested(source.at, "assetFiles");
        source.at.Fail("an asset table; an asset file names no asset files of its own");
      }
    }
  }

  // Each table's parts, every name checked to be defined once across the files.
  std::map<std::string, std::vector<AssetTablePart>> parts;
  std::list<ReadContext> partContexts;  // stable addresses for the parts
  for (Source& source : sources) {
    for (auto& [kind, table] : source.tables->items()) {
      ReadContext::Scope scope(source.at, kind);
      if (!AssetSections().contains(kind) && !MergedAssetSections().contains(kind))
        source.at.Fail("a known asset table (one of: " + KnownAssetTables() + ")");
      if (!table.is_object()) source.at.Fail("an object of named assets");
      // Copied inside the scope, so the part's location includes its table: /assets/sprites in the
      // scene, /sprites in an asset file.
      parts[kind].push_back({&table, &partContexts.emplace_back(source.at)});
    }
  }
  for (auto& [kind, tableParts] : parts) {
    std::map<std::string, const ReadContext*> defined;
    for (auto& part : tableParts) {
      for (auto& [name, asset] : part.table->items()) {
        // emplace keeps the first definition. The scene's own tables come first, then the files as
        // listed, so the error lands on the later one and mentions the earlier.
        auto [first, fresh] = defined.emplace(name, part.at);
        if (fresh) continue;
        ReadContext here(*part.at), there(*first->second);
        ReadContext::Scope hereScope(here, name), thereScope(there, name);
        here.Fail("an asset name defined once (\"" + name + "\" is also defined in " +
                  there.File() + " at " + there.Pointer() + ")");
      }
    }
  }

  // Parameter records refer to the other tables (a record's pictures), so they are read last.
  auto read = [&scene](const std::string& kind, const std::vector<AssetTablePart>& tableParts) {
    if (auto merged = MergedAssetSections().find(kind); merged != MergedAssetSections().end()) {
      merged->second(tableParts, scene);
      return;
    }
    for (auto& part : tableParts) {
      // Readers take a context they can change, so each gets a copy of the part's.
      ReadContext at(*part.at);
      AssetSections()[kind](*part.table, at, scene);
    }
  };
  // The map goes through the kinds alphabetically. "objects" would come before "sprites", so it is
  // skipped here and read after the loop.
  for (auto& [kind, tableParts] : parts)
    if (kind != kRecordTable) read(kind, tableParts);
  if (auto records = parts.find(kRecordTable); records != parts.end())
    read(kRecordTable, records->second);
}

}  // namespace platform
