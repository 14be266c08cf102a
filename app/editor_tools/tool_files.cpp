/*
 * Writes whole files and computes digests with plain system calls. WriteNew and Replace both open
 * with O_EXCL and hand the descriptor to WriteAndClose, which closes it on success and failure
 * alike, so callers must not close it again. They differ in where the bytes go: straight to the
 * path, or to a temporary file that is then renamed.
 */
#include "app/editor_tools/tool_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/files/file_ops.h"
#include "platform/net/sha256.h"

namespace EditorScripts::AddonPageScripts {

namespace {

constexpr mode_t kFileMode = 0644;

// Writes all of `bytes` to the open file and closes it; false (errno set) on a failure.
bool WriteAndClose(int fd, std::string_view bytes) {
  // write may take only part of the bytes, so the loop drops what was written and goes on; a
  // signal before any byte went out just repeats the call.
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A result of 0 sets no errno, so EIO is used. The code is kept aside because close may
      // overwrite errno.
      int error = written < 0 ? errno : EIO;
      ::close(fd);
      errno = error;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return ::close(fd) == 0;
}

}  // namespace

void ToolFiles::WriteNew(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (fd < 0) platform::ThrowFileError(errno, "Could not create file", path);
  if (!WriteAndClose(fd, bytes)) {
    // Saved before unlink, which can change errno. The removal is right only because O_EXCL proved
    // that this call created the file.
    int error = errno;
    ::unlink(path.c_str());
    platform::ThrowFileError(error, "Could not write file", path);
  }
}

void ToolFiles::Replace(const std::string& path, std::string_view bytes) {
  std::string folder = platform::FileOps::DirectoryName(path);
  // The temporary file sits in the target's folder because rename cannot cross file systems. A
  // path of "out/a.json" gives "out/.a.json.", the random name and ".part".
  std::string temporary = (folder.empty() ? std::string() : folder + "/") + "." +
                          platform::FileOps::FileName(path) + "." +
                          platform::FileOps::RandomFileName() + ".part";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (fd < 0) platform::ThrowFileError(errno, "Could not write file", path);
  if (!WriteAndClose(fd, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    platform::ThrowFileError(error, "Could not write file", path);
  }
}

ToolFiles::Digest ToolFiles::DigestOf(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) platform::ThrowFileError(errno, "Could not read file", path);
  platform::Sha256 sha;
  Digest digest;
  char buffer[1 << 16];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, in)) {
    sha.Update(buffer, count);
    digest.size += count;
  }
  // fread returns 0 both at the end and on an error, so only ferror tells a short read from a
  // whole file, and it must be asked before fclose.
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) platform::ThrowFileError(EIO, "Could not read file", path);
  digest.sha256 = sha.HexDigest();
  return digest;
}

}  // namespace EditorScripts::AddonPageScripts
