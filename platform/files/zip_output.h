#pragma once
// A new archive being written with libzip, for the folder and tree writers: creating it (never
// over an existing file), adding files as entries, closing it. Every failure throws the
// platform's file error naming the path and discards what was written, so no partial archive is
// left behind.
#include <cstdint>
#include <ctime>
#include <exception>
#include <string>

struct zip;
struct zip_error;

namespace platform {

class ZipOutput {
 public:
  explicit ZipOutput(const std::string& archivePath);
  // Discards the archive unless it was closed.
  ~ZipOutput();
  ZipOutput(const ZipOutput&) = delete;
  ZipOutput& operator=(const ZipOutput&) = delete;

  // Adds the file at `file` as the entry `name` (written at Close); the entry's index.
  uint64_t AddFile(const std::string& name, const std::string& file);
  // Entry settings, `file` naming the entry in an error.
  void SetStored(uint64_t index, const std::string& file);
  void SetTime(uint64_t index, time_t time, const std::string& file);

  // For callbacks registered on the archive.
  zip* Handle() const { return _archive; }

  // Writes the archive to its path. When writing fails and `pending` holds an exception (one a
  // callback caught and cancelled the write for), that one is rethrown instead.
  void Close(const std::exception_ptr& pending = nullptr);

 private:
  [[noreturn]] void Fail(zip_error* error, const std::string& what, const std::string& path);

  std::string _path;
  zip* _archive = nullptr;
};

}  // namespace platform
