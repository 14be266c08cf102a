#include "platform/files/file_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/core/log.h"

namespace platform {

namespace {

// Everything by which a file in the folder can come to hold other bytes: written, replaced by a
// rename, made, removed, touched.
constexpr uint32_t kFolderEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB;

std::string Normal(const std::string& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

}  // namespace

FileWatch::FileWatch(std::chrono::milliseconds settle) : _settle(settle) {
  _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (_fd < 0) throw IOError(std::string("cannot watch files: ") + std::strerror(errno));
}

FileWatch::~FileWatch() {
  ::close(_fd);
}

void FileWatch::Watch(const std::vector<std::string>& files) {
  // What happened until now counts for the files watched until now.
  ReadEvents();
  std::map<std::string, std::string> named;
  auto add = [&named](const std::string& path, const std::string& file) {
    named.emplace(Normal(path), file);
  };
  for (const std::string& file : files) {
    add(file, file);
    std::error_code error;
    if (std::filesystem::is_symlink(file, error)) {
      auto target = std::filesystem::weakly_canonical(file, error);
      if (!error) add(target.string(), file);
    }
  }
  std::map<int, std::set<std::string>> folders;
  for (auto& [path, file] : named) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    int wd = inotify_add_watch(_fd, folder.c_str(), kFolderEvents | IN_ONLYDIR);
    if (wd >= 0) {
      folders[wd].insert(folder);
    } else if (errno != ENOENT && errno != ENOTDIR) {
      // A folder that is not there holds no file to change; anything else (most often the
      // system's limit of watches) is said, since changes there will go unseen.
      Log::Error("cannot watch " + folder + " for changes: " + std::strerror(errno));
    }
  }
  for (auto& [wd, names] : _folders)
    if (!folders.count(wd)) inotify_rm_watch(_fd, wd);
  _folders = std::move(folders);
  _files = std::move(named);
}

bool FileWatch::ReadEvents() {
  bool any = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t got = ::read(_fd, buffer, sizeof buffer);
    if (got <= 0) break;  // EAGAIN: nothing more queued
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        // Events were lost: any of the files may have changed.
        for (auto& [path, file] : _files) _changed.insert(file);
        any = true;
        continue;
      }
      if (event->mask & IN_IGNORED) {
        _folders.erase(event->wd);
        continue;
      }
      auto folder = _folders.find(event->wd);
      if (event->len == 0 || folder == _folders.end()) continue;
      for (const std::string& path : folder->second) {
        auto file = _files.find(path + "/" + event->name);
        if (file == _files.end()) continue;
        _changed.insert(file->second);
        any = true;
      }
    }
  }
  if (any) _lastChange = Clock::now();
  return any;
}

std::vector<std::string> FileWatch::TakeSettled() {
  ReadEvents();
  if (_changed.empty() || Clock::now() - _lastChange < _settle) return {};
  std::vector<std::string> changed(_changed.begin(), _changed.end());
  _changed.clear();
  return changed;
}

std::vector<std::string> FileWatch::WaitSettled(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    std::vector<std::string> settled = TakeSettled();
    Clock::time_point now = Clock::now();
    if (!settled.empty() || now >= deadline) return settled;
    Clock::time_point until =
        _changed.empty() ? deadline : std::min(deadline, _lastChange + _settle);
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    pollfd pending{_fd, POLLIN, 0};
    ::poll(&pending, 1, static_cast<int>(std::max<decltype(wait)>(wait, 0)));
  }
}

}  // namespace platform
