/*
 * Keeps the watched files in step with the scene: the list from its last successful load, plus
 * files it names now, without duplicates.
 */
#include "hosts/tessary/watch_scene.h"

#include <algorithm>
#include <utility>

#include "platform/core/scene_sources.h"

WatchScene::WatchScene(std::string scene, std::string assetRoot)
    : _scene(std::move(scene)), _assetRoot(std::move(assetRoot)) {}

void WatchScene::Refresh(bool loaded) {
  std::vector<std::string> now = platform::SceneSources::List(_scene, _assetRoot);
  // After a failed launch the older list stays.
  if (loaded) _running = now;
  std::vector<std::string> files = _running;
  for (auto& file : now)
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  _watch.Watch(files);
}
