#include "platform/render/picture_prefetch.h"

#include <sys/stat.h>

#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/scene_loader.h"
#include "platform/files/paths.h"
#include "platform/pictures/image_file.h"
#include "platform/render/picture_budget.h"

namespace platform {

namespace {

// Set and read on the thread that loads scenes only.
PicturePrefetch* current = nullptr;

// What tells a file's bytes from another's without reading them.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

bool Identify(const std::string& path, FileIdentity& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  return true;
}

// The distinct files that the scene's "sprites" entries name, as the load joins them to the
// asset folder; an entry the load would refuse names none.
std::vector<std::string> SpritePaths(const Json& scene, const std::string& assetRoot) {
  std::vector<std::string> paths;
  if (!scene.is_object() || !scene.contains("assets") || !scene["assets"].is_object()) return paths;
  const Json& assets = scene["assets"];
  if (!assets.contains("sprites") || !assets["sprites"].is_object()) return paths;
  std::set<std::string> seen;
  for (auto& [name, entry] : assets["sprites"].items()) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
    const std::string& file = entry["file"].get_ref<const std::string&>();
    if (!Paths::IsRelativePath(file)) continue;
    std::string path = Paths::Combine(assetRoot, file);
    if (seen.insert(path).second) paths.push_back(std::move(path));
  }
  return paths;
}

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

struct PicturePrefetch::Decoded {
  std::string path;
  FileIdentity identity;
  std::shared_ptr<Texture> texture;
};

PicturePrefetch::PicturePrefetch(std::string scenePath, SceneSettings settings)
    : _scenePath(std::move(scenePath)), _settings(std::move(settings)) {
  if (current) throw std::logic_error("one picture prefetch at a time");
  current = this;
  try {
    _thread = std::jthread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the load decodes as without a prefetch.
    _done = true;
  }
}

PicturePrefetch::~PicturePrefetch() {
  if (_thread.joinable()) _thread.join();
  if (current == this) current = nullptr;
}

// On the decoding thread: writes only `_decoded`, which nobody reads before the join.
void PicturePrefetch::Run() {
  std::vector<std::string> paths;
  try {
    paths = SpritePaths(SceneLoader::ParseFile(_scenePath), _settings.assetRoot);
  } catch (const std::exception&) {
    return;  // the load reports what is wrong with the file
  }
  if (paths.empty() || !WithinBudget(paths, _settings.pictureBudget)) return;
  std::vector<FileIdentity> before(paths.size());
  std::vector<bool> known(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) known[i] = Identify(paths[i], before[i]);
  std::vector<PictureBatch::Result> results = PictureBatch::LoadAll(paths);
  for (size_t i = 0; i < paths.size(); ++i)
    if (known[i] && results[i].texture)
      _decoded.push_back({paths[i], before[i], std::move(results[i].texture)});
}

std::vector<PicturePrefetch::Decoded> PicturePrefetch::TakeAll() {
  if (_done) return {};
  if (_thread.joinable()) _thread.join();
  _done = true;
  return std::move(_decoded);
}

std::vector<PictureBatch::Result> PicturePrefetch::LoadAll(const std::vector<std::string>& paths) {
  std::map<std::string, Decoded*> ahead;
  std::vector<Decoded> decoded;
  if (current) decoded = current->TakeAll();
  for (Decoded& d : decoded) ahead[d.path] = &d;

  std::vector<PictureBatch::Result> results(paths.size());
  std::vector<std::string> missing;
  std::vector<size_t> missingAt;
  for (size_t i = 0; i < paths.size(); ++i) {
    auto it = ahead.find(paths[i]);
    FileIdentity now;
    if (it != ahead.end() && it->second->texture && Identify(paths[i], now) &&
        now == it->second->identity) {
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
