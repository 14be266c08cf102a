#include "platform/net/download_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"
#include "platform/net/sha256.h"

namespace platform {

namespace {

constexpr const char* kTempInfix = ".part-";
constexpr size_t kRandomDigits = 8;
constexpr int kTempNameAttempts = 16;

// The temporary files this process is writing. Their flock is released when the file is closed,
// a moment before the rename, so within the process this set is what keeps them safe.
struct LiveFiles {
  std::mutex mutex;
  std::set<std::string> paths;
};

// Never destroyed: the HTTP worker thread may still end a transfer while the process's statics
// are being destroyed at exit, and it must find the set still there.
LiveFiles& Live() {
  static LiveFiles* live = new LiveFiles();
  return *live;
}

bool IsLowerHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The stem of a temporary file name (".STEM.part-XXXXXXXX"), or "" when the name is not one.
std::string_view TemporaryStem(std::string_view name) {
  size_t suffix = std::strlen(kTempInfix) + kRandomDigits;
  if (name.size() < 2 + suffix || name.front() != '.') return {};
  std::string_view tail = name.substr(name.size() - suffix);
  if (!tail.starts_with(kTempInfix) || !IsLowerHex(tail.substr(std::strlen(kTempInfix)))) return {};
  return name.substr(1, name.size() - 1 - suffix);
}

// The destination name shortened so that its temporary name fits in one folder entry.
std::string TemporaryStemFor(const std::string& name) {
  size_t reserve = 1 + std::strlen(kTempInfix) + kRandomDigits;
  return name.substr(0, std::min(name.size(), size_t{NAME_MAX} - reserve));
}

// Removes `folder`/`name` when it is a regular file that nobody is writing.
bool RemoveIfStale(const std::string& folder, std::string_view name) {
  std::string path = folder + std::string(name);
  std::lock_guard lock(Live().mutex);
  if (Live().paths.count(path)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat opened {
  }, named{};
  // A writer in another process holds its lock until it closes the file.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
      ::lstat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
      opened.st_dev == named.st_dev)
    removed = ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

// Removes the stale temporary files in `folder` ("" or ending in '/') whose stem is `stem`, or
// of any stem when `stem` is empty, except those named in `keep`.
int RemoveStale(const std::string& folder, const std::string& stem,
                const std::set<std::string>& keep = {}) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                          ::closedir);
  if (!dir) return 0;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view found = TemporaryStem(entry->d_name);
    if (!found.empty() && (stem.empty() || found == stem) && !keep.count(entry->d_name))
      stale.emplace_back(entry->d_name);
  }
  int removed = 0;
  for (const auto& name : stale) removed += RemoveIfStale(folder, name) ? 1 : 0;
  return removed;
}

std::string RandomHex(size_t digits) {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 engine{std::random_device{}()};
  uint64_t value = engine() ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < digits; ++i, value >>= 4) out += kHex[value & 0xF];
  return out;
}

// Whether `path` is a regular file last written within the resume age (the kill of a run counts
// as its last write).
bool IsFreshRegularFile(const std::string& path, struct stat& st) {
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  auto written = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
  return std::chrono::system_clock::now() - written <
         std::chrono::hours(24 * ResumeState::kKeepDays);
}

// Whether a resume state names a partial file of its own stem that may be resumed.
bool DescribesFreshPartial(const ResumeState& state, const std::string& folder,
                           std::string_view stem) {
  struct stat st {};
  return TemporaryStem(state.partName) == stem && IsFreshRegularFile(folder + state.partName, st) &&
         st.st_size > 0 && st.st_size < state.total;
}

bool IsLive(const std::string& path) {
  std::lock_guard lock(Live().mutex);
  return Live().paths.count(path) > 0;
}

// ThrowFileError, with a folder in the destination's place told apart: no retry or free space
// helps there.
[[noreturn]] void ThrowTargetError(int errorNumber, const std::string& what,
                                   const std::string& path) {
  if (errorNumber == EISDIR)
    throw IsDirectoryError(what + " '" + path + "': " + std::strerror(errorNumber));
  ThrowFileError(errorNumber, what, path);
}

std::exception_ptr FileErrorFor(int errorNumber, const std::string& what, const std::string& path) {
  try {
    ThrowTargetError(errorNumber, what, path);
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

DownloadFile::DownloadFile(const std::string& destination, const std::string& resumeUrl)
    : _destination(destination), _resumeUrl(resumeUrl) {
  auto slash = destination.rfind('/');
  _folder = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  if (name.empty()) ThrowTargetError(EISDIR, "Cannot download into", destination);
  if (name.size() > NAME_MAX) ThrowFileError(ENAMETOOLONG, "Cannot download into", destination);
  struct stat st {};
  if (::stat(destination.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    ThrowTargetError(EISDIR, "Cannot download into", destination);

  // A hidden name beside the destination, so the final rename stays on one file system; the
  // name is shortened if needed so a destination name that fits also has a temporary name.
  _stem = TemporaryStemFor(name);
  bool resumed = OpenPartial();
  // What killed or cut-short transfers to this destination left behind, a partial file for
  // another address among them.
  if (!resumed) {
    std::string statePath = ResumeState::PathFor(_folder, _stem);
    auto state = ResumeState::Read(statePath);
    if (!state || !IsLive(_folder + state->partName)) ::unlink(statePath.c_str());
  }
  RemoveStale(_folder, _stem);
  if (resumed) return;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::string candidate = _folder + "." + _stem + kTempInfix + RandomHex(kRandomDigits);
    std::lock_guard lock(Live().mutex);
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Other processes' clean-ups see the lock; ours see the set.
      ::flock(fd, LOCK_EX | LOCK_NB);
      Live().paths.insert(candidate);
      _fd = fd;
      _tempPath = candidate;
      return;
    }
    if (errno != EEXIST) ThrowTargetError(errno, "Cannot create download file for", destination);
  }
  ThrowFileError(EEXIST, "Cannot create download file for", destination);
}

bool DownloadFile::OpenPartial() {
  if (_resumeUrl.empty()) return false;
  auto state = ResumeState::Read(ResumeState::PathFor(_folder, _stem));
  if (!state || state->url != _resumeUrl || !DescribesFreshPartial(*state, _folder, _stem))
    return false;
  std::string path = _folder + state->partName;
  std::lock_guard lock(Live().mutex);
  if (Live().paths.count(path)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Another process writing it holds its lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size <= 0 || st.st_size >= state->total ||
      ::lseek(fd, 0, SEEK_END) != static_cast<off_t>(st.st_size)) {
    ::close(fd);
    return false;
  }
  Live().paths.insert(path);
  _fd = fd;
  _tempPath = path;
  _offset = static_cast<uint64_t>(st.st_size);
  _resume = std::move(*state);
  _resumable = true;
  return true;
}

int DownloadFile::RemoveStaleTemporaryFiles(const std::string& folder) {
  if (folder.empty()) return 0;
  std::string base = folder.back() == '/' ? folder : folder + "/";
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(base.c_str()), ::closedir);
  if (!dir) return 0;
  std::vector<std::string> states, torn;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (!ResumeState::StemOf(name).empty()) states.emplace_back(name);
    // A state's replacement that a kill cut short.
    if (name.front() == '.' && name.ends_with(std::string(ResumeState::kSuffix) + ".new"))
      torn.emplace_back(name);
  }
  dir.reset();
  int removed = 0;
  std::set<std::string> keep;
  for (const auto& name : states) {
    auto state = ResumeState::Read(base + name);
    std::string_view stem = ResumeState::StemOf(name);
    if (state && DescribesFreshPartial(*state, base, stem)) {
      keep.insert(state->partName);
    } else if (!state || !IsLive(base + state->partName)) {
      removed += ::unlink((base + name).c_str()) == 0 ? 1 : 0;
    }
  }
  for (const auto& name : torn) removed += ::unlink((base + name).c_str()) == 0 ? 1 : 0;
  return removed + RemoveStale(base, "", keep);
}

void DownloadFile::Forget(const std::string& temporaryPath) {
  std::lock_guard lock(Live().mutex);
  Live().paths.erase(temporaryPath);
}

DownloadFile::~DownloadFile() {
  CloseAndRemove();
}

bool DownloadFile::AcceptResume() {
  if (_error || _fd < 0) return false;
  if (!_digest || _offset == 0) return true;
  int fd = ::open(_tempPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(errno, "Cannot read");
  auto buffer = std::make_unique_for_overwrite<char[]>(kWriteBufferBytes);
  uint64_t left = _offset;
  while (left > 0) {
    ssize_t got = ::read(fd, buffer.get(), std::min<uint64_t>(left, kWriteBufferBytes));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      int error = got < 0 ? errno : EIO;
      ::close(fd);
      return Fail(error, "Cannot read");
    }
    _digest->Update(buffer.get(), static_cast<size_t>(got));
    left -= static_cast<uint64_t>(got);
  }
  ::close(fd);
  return true;
}

bool DownloadFile::Restart() {
  if (_error || _fd < 0) return false;
  RemoveOwnState();
  _resumable = false;
  _resume = ResumeState{};
  _buffered = 0;
  _offset = 0;
  _written = 0;
  if (_digest) _digest->Reset();
  if (::ftruncate(_fd, 0) != 0 || ::lseek(_fd, 0, SEEK_SET) != 0)
    return Fail(errno, "Cannot write");
  return true;
}

void DownloadFile::MarkResumable(const std::string& validator, int64_t total) {
  if (_resumeUrl.empty() || _fd < 0) return;
  ResumeState state{_resumeUrl, validator, total, _tempPath.substr(_folder.size())};
  _resumable = state.Write(ResumeState::PathFor(_folder, _stem));
}

void DownloadFile::MarkNotResumable() {
  if (_resumable) RemoveOwnState();
  _resumable = false;
}

void DownloadFile::KeepDigest() {
  if (!_digest) _digest = std::make_unique<Sha256>();
}

std::string DownloadFile::HexDigest() const {
  return _digest ? _digest->HexDigest() : std::string();
}

bool DownloadFile::Write(const char* data, size_t size) {
  if (_error || _fd < 0) return false;
  if (_digest) _digest->Update(data, size);
  _written += size;
  if (_buffered == 0 && size >= kWriteBufferBytes) return WriteAll(data, size);
  if (!_buffer) _buffer = std::make_unique_for_overwrite<char[]>(kWriteBufferBytes);
  while (size > 0) {
    size_t take = std::min(size, kWriteBufferBytes - _buffered);
    std::memcpy(_buffer.get() + _buffered, data, take);
    _buffered += take;
    data += take;
    size -= take;
    if (_buffered == kWriteBufferBytes && !Flush()) return false;
  }
  return true;
}

bool DownloadFile::Flush() {
  if (_buffered == 0) return true;
  size_t size = _buffered;
  _buffered = 0;
  return WriteAll(_buffer.get(), size);
}

bool DownloadFile::WriteAll(const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(_fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(errno, "Cannot write");
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool DownloadFile::Commit() {
  if (_error || _fd < 0) return false;
  if (!Flush()) return false;
  int fd = _fd;
  _fd = -1;
  // close() is where some file systems report a late write failure.
  if (::close(fd) != 0) return Fail(errno, "Cannot write");
  if (::rename(_tempPath.c_str(), _destination.c_str()) != 0) return Fail(errno, "Cannot replace");
  RemoveOwnState();
  Forget(_tempPath);
  _tempPath.clear();
  _buffer.reset();
  return true;
}

void DownloadFile::Discard() {
  CloseAndRemove();
}

bool DownloadFile::Keep() {
  if (!_resumable || _error || _fd < 0 || !Flush() || Size() == 0) {
    CloseAndRemove();
    return false;
  }
  int fd = _fd;
  _fd = -1;
  if (::close(fd) != 0) {
    CloseAndRemove();
    return false;
  }
  Forget(_tempPath);
  _tempPath.clear();
  _buffer.reset();
  return true;
}

void DownloadFile::RemoveOwnState() {
  if (_tempPath.empty()) return;
  std::string statePath = ResumeState::PathFor(_folder, _stem);
  auto state = ResumeState::Read(statePath);
  // A later transfer to the same destination may have written its own by now.
  if (state && _folder + state->partName == _tempPath) ::unlink(statePath.c_str());
}

bool DownloadFile::Fail(int errorNumber, const std::string& what) {
  if (!_error) _error = FileErrorFor(errorNumber, what, _destination);
  CloseAndRemove();
  return false;
}

void DownloadFile::CloseAndRemove() {
  if (_fd >= 0) {
    ::close(_fd);
    _fd = -1;
  }
  if (!_tempPath.empty()) {
    RemoveOwnState();
    ::unlink(_tempPath.c_str());
    Forget(_tempPath);
    _tempPath.clear();
  }
  _buffer.reset();
  _buffered = 0;
}

}  // namespace platform
