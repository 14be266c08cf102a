#include "platform/core/scene_sources.h"

#include <algorithm>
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

bool InsideTheAssets(const std::string& file) {
  if (file.empty() || file.front() == '/') return false;
  for (size_t from = 0; from <= file.size();) {
    size_t slash = std::min(file.find('/', from), file.size());
    std::string part = file.substr(from, slash - from);
    if (part.empty() || part == "." || part == "..") return false;
    from = slash + 1;
  }
  return true;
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
      // The load takes only plain relative names inside the assets folder; what it refuses is
      // the scene's error, not a file to read.
      if (!InsideTheAssets(file)) continue;
      Add(assetRoot.empty() || assetRoot.back() == '/' ? assetRoot + file : assetRoot + "/" + file);
    }
  }
  std::vector<std::string> Take() { return std::move(_paths); }

 private:
  std::set<std::string> _seen;
  std::vector<std::string> _paths;
};

}  // namespace

namespace {

// The asset files of `scene` into `files`, and the pictures of its tables and theirs into
// `pictures`.
void Gather(const Json& scene, const std::string& scenePath, const std::string& assetRoot,
            Collector& files, Collector& pictures) {
  if (!scene.is_object()) return;
  if (scene.contains("assets")) pictures.AddPictures(scene["assets"], assetRoot);
  if (!scene.contains("assetFiles") || !scene["assetFiles"].is_array()) return;
  std::filesystem::path folder = std::filesystem::path(scenePath).parent_path();
  for (auto& entry : scene["assetFiles"]) {
    if (!entry.is_string() || entry.get<std::string>().empty()) continue;
    std::string path = (folder / entry.get<std::string>()).lexically_normal().string();
    files.Add(path);
    pictures.AddPictures(ReadJson(path), assetRoot);
  }
}

}  // namespace

std::vector<std::string> SceneSources::List(const std::string& scenePath,
                                            const std::string& assetRoot) {
  Collector files, pictures;
  files.Add(scenePath);
  Gather(ReadJson(scenePath), scenePath, assetRoot, files, pictures);
  std::vector<std::string> all = files.Take();
  for (std::string& picture : pictures.Take()) all.push_back(std::move(picture));
  return all;
}

std::vector<std::string> SceneSources::Pictures(const Json& scene, const std::string& scenePath,
                                                const std::string& assetRoot) {
  Collector files, pictures;
  Gather(scene, scenePath, assetRoot, files, pictures);
  return pictures.Take();
}

}  // namespace platform
