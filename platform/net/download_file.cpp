#include "platform/net/download_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/core/errors.h"

namespace platform {

namespace {

constexpr const char* kTempInfix = ".part-";
constexpr int kTempNameAttempts = 16;

std::string RandomHex(size_t digits) {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 engine{std::random_device{}()};
  uint64_t value = engine() ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < digits; ++i, value >>= 4) out += kHex[value & 0xF];
  return out;
}

std::exception_ptr FileErrorFor(int errorNumber, const std::string& what, const std::string& path) {
  try {
    ThrowFileError(errorNumber, what, path);
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

DownloadFile::DownloadFile(const std::string& destination) : _destination(destination) {
  auto slash = destination.rfind('/');
  std::string folder =
      slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  if (name.empty()) ThrowFileError(EISDIR, "Cannot download into", destination);
  if (name.size() > NAME_MAX) ThrowFileError(ENAMETOOLONG, "Cannot download into", destination);
  struct stat st {};
  if (::stat(destination.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    ThrowFileError(EISDIR, "Cannot download into", destination);

  // A hidden name beside the destination, so the final rename stays on one file system; the
  // name is shortened if needed so a destination name that fits also has a temporary name.
  constexpr size_t kRandomDigits = 8;
  size_t reserve = 1 + std::strlen(kTempInfix) + kRandomDigits;
  std::string stem = name.substr(0, std::min(name.size(), size_t{NAME_MAX} - reserve));
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::string candidate = folder + "." + stem + kTempInfix + RandomHex(kRandomDigits);
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      _fd = fd;
      _tempPath = candidate;
      return;
    }
    if (errno != EEXIST) ThrowFileError(errno, "Cannot create download file for", destination);
  }
  ThrowFileError(EEXIST, "Cannot create download file for", destination);
}

DownloadFile::~DownloadFile() {
  CloseAndRemove();
}

bool DownloadFile::Write(const char* data, size_t size) {
  if (_error || _fd < 0) return false;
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
  _tempPath.clear();
  _buffer.reset();
  return true;
}

void DownloadFile::Discard() {
  CloseAndRemove();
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
    ::unlink(_tempPath.c_str());
    _tempPath.clear();
  }
  _buffer.reset();
  _buffered = 0;
}

}  // namespace platform
