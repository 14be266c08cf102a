#pragma once
// --watch: the files a scene is read from (platform/core/scene_sources.h), watched while it runs.
// After each launch, and after each one that failed, it watches what the scene names now and
// what it named when it last loaded, so that mending any of them is seen.
#include <string>
#include <vector>

#include "platform/files/file_watch.h"

class WatchScene {
 public:
  WatchScene(std::string scene, std::string assetRoot);

  // Reads the scene's list of files again. `loaded`: the scene as it is now is the one running.
  void Refresh(bool loaded);
  // The files that changed and have settled since the last call; empty when none. Does not wait.
  std::vector<std::string> TakeChanges() { return _watch.TakeSettled(); }

 private:
  std::string _scene, _assetRoot;
  std::vector<std::string> _running;  // the files of the scene that runs
  platform::FileWatch _watch;
};
