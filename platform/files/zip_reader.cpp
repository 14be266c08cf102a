/*
 * Lists a ZIP archive's entries when it is opened, then streams single entries out by index. The
 * constructor opens the archive and fills _entries; Read and Extract both go through Stream, which
 * enforces the size rules and hands each block to a sink that appends to a string or writes to a
 * descriptor. The archive handle stays open until the destructor, since every read goes back to
 * it.
 */
#include "platform/files/zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <new>

namespace platform {

namespace {

constexpr size_t kBlockBytes = 64 * 1024;

struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipReader::ZipReader(const std::string& path) : _path(path) {
  int openError = 0;
  _archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
  if (!_archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    // libzip takes the system code from errno when the error is set up, so no call that may change
    // errno can come between zip_open and that step.
    int system = zip_error_system_type(&error) == ZIP_ET_SYS ? zip_error_code_system(&error) : 0;
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (openError == ZIP_ER_MEMORY) throw std::bad_alloc();
    if (system != 0) ThrowFileError(system, "Could not open archive", path);
    throw ZipContentError("'" + path + "' is not a readable ZIP archive: " + reason);
  }
  zip_int64_t count = zip_get_num_entries(_archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(_archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !stat.name) {
      // The text belongs to the archive, so it is copied before the discard. The discard is needed
      // here because a constructor that throws never runs the destructor.
      std::string reason = zip_strerror(_archive);
      zip_discard(_archive);
      throw ZipContentError("'" + path + "' is not a readable ZIP archive: " + reason);
    }
    Entry entry;
    // Every entry is either pushed or ends in a throw, so this index is also the position in
    // _entries.
    entry.index = static_cast<uint64_t>(i);
    entry.name = stat.name;
    // An entry without a stated size counts as 0 bytes, so Stream refuses it once it yields any
    // data.
    entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
    entry.isEncrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(_archive, entry.index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // Unix hosts keep the mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal 120777, a
      // symbolic link.
      entry.isLink = S_ISLNK(static_cast<mode_t>((attributes >> 16) & 0xFFFF));
    }
    _entries.push_back(std::move(entry));
  }
}

ZipReader::~ZipReader() {
  if (_archive) zip_discard(_archive);
}

std::string ZipReader::Describe(uint64_t index) const {
  return "entry '" + _entries.at(index).name + "' of '" + _path + "'";
}

template <class Sink>
uint64_t ZipReader::Stream(uint64_t index, uint64_t maxBytes, Sink&& sink) {
  const Entry& entry = _entries.at(index);
  // Checking the stated size is enough for the limit, because the loop below refuses data beyond
  // that size.
  if (entry.size > maxBytes) {
    throw ZipContentError(Describe(index) + " is larger than the limit of " +
                          std::to_string(maxBytes) + " bytes");
  }
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(_archive, index, 0));
  if (!file)
    throw ZipContentError("Could not read " + Describe(index) + ": " + zip_strerror(_archive));
  std::array<char, kBlockBytes> block;
  uint64_t total = 0;
  for (;;) {
    // One byte past the stated size is enough to know that the entry lies about it.
    uint64_t left = entry.size - total + 1;
    // With a size of 100000, full reads ask for 65536 bytes, then 34465 and get 34464, then ask
    // for 1 and get 0.
    zip_int64_t got = zip_fread(file.get(), block.data(), std::min<uint64_t>(left, block.size()));
    if (got < 0) {
      throw ZipContentError("Could not read " + Describe(index) + ": " +
                            zip_file_strerror(file.get()));
    }
    if (got == 0) break;
    total += static_cast<uint64_t>(got);
    // Checked before the sink sees the block, and it keeps the subtraction above from wrapping.
    if (total > entry.size) {
      throw ZipContentError(Describe(index) + " holds more than its stated " +
                            std::to_string(entry.size) + " bytes");
    }
    sink(block.data(), static_cast<size_t>(got));
  }
  if (total != entry.size) {
    throw ZipContentError(Describe(index) + " holds " + std::to_string(total) + " of its stated " +
                          std::to_string(entry.size) + " bytes");
  }
  return total;
}

std::string ZipReader::Read(uint64_t index, uint64_t maxBytes) {
  std::string bytes;
  Stream(index, maxBytes, [&](const char* data, size_t count) { bytes.append(data, count); });
  return bytes;
}

void ZipReader::Extract(uint64_t index, const std::string& file, uint64_t maxBytes) {
  // O_EXCL makes an existing path fail, and this stays outside the try so that the cleanup never
  // unlinks a file that was already there.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) ThrowFileError(errno, "Could not create file", file);
  try {
    Stream(index, maxBytes, [&](const char* data, size_t count) {
      while (count > 0) {
        ssize_t written = ::write(fd, data, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) ThrowFileError(errno, "Could not write file", file);
        data += written;
        count -= static_cast<size_t>(written);
      }
    });
    int closed = ::close(fd);
    // Cleared before the check, so the handler does not close the descriptor a second time.
    fd = -1;
    if (closed != 0) ThrowFileError(errno, "Could not write file", file);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(file.c_str());
    throw;
  }
}

}  // namespace platform
