#include "platform/render/scene_prefetch.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_sources.h"
#include "platform/files/paths.h"
#include "platform/pictures/image_file.h"
#include "platform/render/picture_budget.h"

namespace platform {

namespace {

// Set and read on the thread that loads scenes only.
ScenePrefetch* current = nullptr;

// True when the pictures' headers put them within the budget, counted as the load counts them.
bool WithinBudget(const std::vector<std::string>& paths, uint64_t budget) {
  uint64_t total = 0;
  for (const std::string& path : paths) {
    try {
      PictureHeader::Size size = ImageFile::ReadSize(path);
      total += PictureBudget::Cost(size.width, size.height);
    } catch (const IOError&) {
    }
    if (total > budget) return false;
  }
  return true;
}

}  // namespace

bool ScenePrefetch::ReadWhole(const std::string& path, size_t limit, std::string& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > limit) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(out.data(), size)) && in.peek() == std::char_traits<char>::eof();
}

bool ScenePrefetch::Unchanged(const std::string& path, const std::string& bytes) {
  std::string now;
  return ReadWhole(path, bytes.size(), now) && now == bytes;
}

struct ScenePrefetch::Decoded {
  std::string path;
  std::string bytes;  // the file's, read before it was decoded
  std::shared_ptr<Texture> texture;
};

ScenePrefetch::ScenePrefetch(std::string scenePath, SceneSettings settings)
    : _scenePath(std::move(scenePath)), _settings(std::move(settings)) {
  if (current) throw std::logic_error("one scene prefetch at a time");
  current = this;
  try {
    _thread = std::jthread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the load decodes as without a prefetch.
    _done = true;
  }
}

ScenePrefetch::~ScenePrefetch() {
  if (_thread.joinable()) _thread.join();
  if (current == this) current = nullptr;
}

// On the prefetch's thread. It writes `_document` and `_documentBytes` before it sets
// `_parsed` and touches neither after; `_decoded` it writes before it ends. The loading thread
// reads the first two after waiting for `_parsed`, the last after the join.
void ScenePrefetch::Run() {
  std::vector<std::string> paths;
  std::string bytes;
  if (ReadWhole(_scenePath, SceneLoader::kMaxFileBytes, bytes)) {
    try {
      _document = SceneLoader::ParseFile(_scenePath, "scene file");
      _documentBytes = std::move(bytes);
      paths = SceneSources::Pictures(*_document, _scenePath, _settings.assetRoot);
    } catch (const std::exception&) {
      _document.reset();  // the load reports what is wrong with the file
    }
  }
  _parsed.set_value();
  if (paths.empty() || !WithinBudget(paths, _settings.pictureBudget)) return;
  // Each file's bytes are read before its decode, so a file changed meanwhile differs from them.
  std::vector<std::string> before(paths.size());
  std::vector<bool> read(paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    read[i] = ReadWhole(paths[i], kMaxPictureFileBytes, before[i]);
  std::vector<PictureBatch::Result> results = PictureBatch::LoadAll(paths);
  for (size_t i = 0; i < paths.size(); ++i)
    if (read[i] && results[i].texture)
      _decoded.push_back({paths[i], std::move(before[i]), std::move(results[i].texture)});
}

std::optional<Json> ScenePrefetch::TakeDocument(const std::string& scenePath) {
  ScenePrefetch* ahead = current;
  if (!ahead || ahead->_scenePath != scenePath || ahead->_done || ahead->_documentTaken)
    return std::nullopt;
  ahead->_documentTaken = true;
  ahead->_parsed.get_future().wait();
  std::optional<Json> document = std::move(ahead->_document);
  ahead->_document.reset();
  if (!document || !Unchanged(scenePath, ahead->_documentBytes)) return std::nullopt;
  return document;
}

std::vector<ScenePrefetch::Decoded> ScenePrefetch::TakeAll() {
  if (_done) return {};
  if (_thread.joinable()) _thread.join();
  _done = true;
  return std::move(_decoded);
}

std::vector<PictureBatch::Result> ScenePrefetch::LoadAll(const std::vector<std::string>& paths) {
  std::map<std::string, Decoded*> ahead;
  std::vector<Decoded> decoded;
  if (current) decoded = current->TakeAll();
  for (Decoded& d : decoded) ahead[d.path] = &d;

  std::vector<PictureBatch::Result> results(paths.size());
  std::vector<std::string> missing;
  std::vector<size_t> missingAt;
  for (size_t i = 0; i < paths.size(); ++i) {
    auto it = ahead.find(paths[i]);
    if (it != ahead.end() && it->second->texture && Unchanged(paths[i], it->second->bytes)) {
      results[i].texture = std::move(it->second->texture);
      ++current->_taken;
      continue;
    }
    missing.push_back(paths[i]);
    missingAt.push_back(i);
  }
  std::vector<PictureBatch::Result> rest = PictureBatch::LoadAll(missing);
  for (size_t k = 0; k < rest.size(); ++k) results[missingAt[k]] = std::move(rest[k]);
  return results;
}

}  // namespace platform
