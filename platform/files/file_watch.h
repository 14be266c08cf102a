#pragma once
// Tells which of a set of files changed (Linux inotify). It watches the files' folders rather
// than the files: an editor that saves by writing a copy and renaming it over the file leaves a
// watch on the file itself pointing at the old one, and a file made after the watch began is seen
// too. A file that is a symbolic link is watched at its target as well.
//
// Changes are reported once the watched files have been quiet for the settle time, so a file that
// is still being written (an editor's save, a build's copy) is never read half-done. Nothing runs
// in the background: the caller asks without waiting (once a frame) or waits in poll(). Main
// thread only; the descriptor closes with the watch.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform {

class FileWatch {
 public:
  static constexpr std::chrono::milliseconds kDefaultSettle{200};

  // Throws IOError when inotify is not available.
  explicit FileWatch(std::chrono::milliseconds settle = kDefaultSettle);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches exactly these files from now on; changes to the files watched until now stay
  // pending. A file whose folder does not exist is not watched.
  void Watch(const std::vector<std::string>& files);
  // The watched files (as given to Watch) that changed, once no change has come for the settle
  // time; empty while none did or while they are still changing. Does not wait.
  std::vector<std::string> TakeSettled();
  // The same, waiting up to `timeout` for it to be non-empty (asleep in poll()).
  std::vector<std::string> WaitSettled(std::chrono::milliseconds timeout);

 private:
  using Clock = std::chrono::steady_clock;

  // Reads every queued inotify event without waiting; true when one named a watched file.
  bool ReadEvents();

  int _fd = -1;
  std::chrono::milliseconds _settle;
  // Folder watch descriptors and the folders' paths (two paths may reach one folder).
  std::map<int, std::set<std::string>> _folders;
  // A path as the kernel names it (folder + name) -> the file as the caller named it.
  std::map<std::string, std::string> _files;
  std::set<std::string> _changed;
  Clock::time_point _lastChange;
};

}  // namespace platform
