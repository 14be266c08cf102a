#include "platform/core/scene_sources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/json_nesting.h"
#include "platform/core/scene_loader.h"

namespace platform {

namespace {

// The file as JSON, or a discarded value when it cannot be read as the loader would read it.
Json ReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return Json(Json::value_t::discarded);
  if (text.size() > SceneLoader::kMaxFileBytes ||
      JsonNesting(text, SceneLoader::kMaxJsonNesting) > SceneLoader::kMaxJsonNesting)
    return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

class Collector {
 public:
  void Add(const std::string& path) {
    if (_seen.insert(path).second) _paths.push_back(path);
  }
  // The picture files of one asset table object ({"sprites": {...}, ...}).
  void AddPictures(const Json& tables, const std::string& assetRoot) {
    if (!tables.is_object() || !tables.contains("sprites") || !tables["sprites"].is_object())
      return;
    for (auto& [name, sprite] : tables["sprites"].items()) {
      if (!sprite.is_object() || !sprite.contains("file") || !sprite["file"].is_string()) continue;
      std::string file = sprite["file"].get<std::string>();
      if (file.empty()) continue;
      // As the loader joins them (Paths::Combine).
      Add(assetRoot.empty() || file.front() == '/' ? file
          : assetRoot.back() == '/'                ? assetRoot + file
                                                   : assetRoot + "/" + file);
    }
  }
  std::vector<std::string> Take() { return std::move(_paths); }

 private:
  std::set<std::string> _seen;
  std::vector<std::string> _paths;
};

}  // namespace

std::vector<std::string> SceneSources::List(const std::string& scenePath,
                                            const std::string& assetRoot) {
  Collector files, pictures;
  files.Add(scenePath);
  Json scene = ReadJson(scenePath);
  if (!scene.is_object()) return files.Take();
  std::vector<Json> tables;
  if (scene.contains("assets")) tables.push_back(scene["assets"]);
  if (scene.contains("assetFiles") && scene["assetFiles"].is_array()) {
    std::filesystem::path folder = std::filesystem::path(scenePath).parent_path();
    for (auto& entry : scene["assetFiles"]) {
      if (!entry.is_string() || entry.get<std::string>().empty()) continue;
      std::string path = (folder / entry.get<std::string>()).lexically_normal().string();
      files.Add(path);
      tables.push_back(ReadJson(path));
    }
  }
  for (const Json& table : tables) pictures.AddPictures(table, assetRoot);
  std::vector<std::string> all = files.Take();
  for (std::string& picture : pictures.Take()) all.push_back(std::move(picture));
  return all;
}

}  // namespace platform
