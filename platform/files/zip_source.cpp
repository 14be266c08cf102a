#include "platform/files/zip_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

namespace {

// Reads of compressed input and skipped output go through buffers of this size.
constexpr size_t kChunkBytes = size_t{64} << 10;

// The archive name is left empty because the sources here hold none.
[[noreturn]] void Fail(const std::string& check, const std::string& detail) {
  throw ZipCheckFailure{check, {}, detail};
}

class FileSource final : public ZipSource {
 public:
  FileSource(int fd, uint64_t size) : ZipSource(size), _fd(fd) {}
  ~FileSource() override { ::close(_fd); }

  // pread may return less than was asked: with 100 bytes wanted and 60 received, the loop goes on
  // for 40 at offset + 60. An interrupted call is repeated with nothing moved.
  void Read(uint64_t offset, size_t count, char* out) override {
    while (count > 0) {
      ssize_t got = ::pread(_fd, out, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail("read", std::strerror(errno));
      // The file shrank under us.
      if (got == 0) Fail("read", "the file ends early");
      out += got;
      offset += static_cast<uint64_t>(got);
      count -= static_cast<size_t>(got);
    }
  }

 private:
  int _fd;
};

class WindowSource final : public ZipSource {
 public:
  WindowSource(ZipSource& parent, uint64_t offset, uint64_t size)
      : ZipSource(size), _parent(parent), _offset(offset) {}

  void Read(uint64_t offset, size_t count, char* out) override {
    // A window starting at 100 turns a read at 20 into a read at 120 of its parent.
    _parent.Read(_offset + offset, count, out);
  }

 private:
  ZipSource& _parent;
  uint64_t _offset;
};

// The raw deflate stream of a source, inflated forward.
class Inflater {
 public:
  explicit Inflater(ZipSource& parent)
      : _parent(parent), _input(std::make_unique<char[]>(kChunkBytes)) {
    if (inflateInit2(&_stream, -MAX_WBITS) != Z_OK) Fail("nested data", "cannot start inflating");
  }
  ~Inflater() { inflateEnd(&_stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  void Restart() {
    inflateReset(&_stream);
    _stream.avail_in = 0;
    _consumed = 0;
    _ended = false;
  }

  // Inflates exactly `count` more bytes into `out`.
  void Produce(char* out, size_t count) {
    _stream.next_out = reinterpret_cast<Bytef*>(out);
    _stream.avail_out = static_cast<uInt>(count);
    while (_stream.avail_out > 0) {
      if (_ended) Fail("nested data", "the deflated data ends before its declared size");
      if (_stream.avail_in == 0) {
        uint64_t left = _parent.Size() - _consumed;
        if (left == 0) Fail("nested data", "the deflated data is cut short");
        auto take = static_cast<size_t>(std::min<uint64_t>(left, kChunkBytes));
        _parent.Read(_consumed, take, _input.get());
        _consumed += take;
        _stream.next_in = reinterpret_cast<Bytef*>(_input.get());
        _stream.avail_in = static_cast<uInt>(take);
      }
      int status = inflate(&_stream, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        _ended = true;
      } else if (status != Z_OK && status != Z_BUF_ERROR) {
        Fail("nested data", std::string("the deflated data is corrupt: ") +
                                (_stream.msg ? _stream.msg : "inflate error"));
      }
    }
  }

 private:
  ZipSource& _parent;
  z_stream _stream{};
  std::unique_ptr<char[]> _input;
  uint64_t _consumed = 0;  // bytes of the parent fed to the stream
  bool _ended = false;
};

// Inflated as it is read: reads in increasing order stream on, a read before the last one
// inflates again from the start. Only where no scratch file can be had.
class StreamedInflateSource final : public ZipSource {
 public:
  StreamedInflateSource(ZipSource& parent, uint64_t size, Budget& budget)
      : ZipSource(size),
        _inflater(parent),
        _budget(budget),
        _scratch(std::make_unique<char[]>(kChunkBytes)) {}

  void Read(uint64_t offset, size_t count, char* out) override {
    if (offset < _produced) {
      _inflater.Restart();
      _produced = 0;
    }
    while (_produced < offset) {
      auto skip = static_cast<size_t>(std::min<uint64_t>(offset - _produced, kChunkBytes));
      Produce(_scratch.get(), skip);
    }
    Produce(out, count);
  }

 private:
  void Produce(char* out, size_t count) {
    if (count > _budget.inflateBytesLeft)
      Fail("inflate budget", "nested archives would be inflated past the check's limit");
    _budget.inflateBytesLeft -= count;
    _inflater.Produce(out, count);
    _produced += count;
  }

  Inflater _inflater;
  Budget& _budget;
  std::unique_ptr<char[]> _scratch;
  uint64_t _produced = 0;  // bytes of output so far
};

// An unnamed file in `folder` that goes with its descriptor; -1 when none can be made there.
int OpenScratchFile(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // File systems without O_TMPFILE: a dot-named file, unlinked at once.
  std::string name = folder + "/.zip-check-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

bool WriteAll(int fd, const char* data, size_t count) {
  while (count > 0) {
    ssize_t written = ::write(fd, data, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// The whole stream inflated into a scratch file; nullptr when the file cannot be written (the
// disk is full), so the caller may fall back on streaming.
std::unique_ptr<ZipSource> InflateIntoScratch(ZipSource& parent, uint64_t size,
                                              const std::string& folder) {
  int fd = OpenScratchFile(folder);
  if (fd < 0) return nullptr;
  // The descriptor is the source's from here, so a failure below closes it.
  auto file = std::make_unique<FileSource>(fd, size);
  Inflater inflater(parent);
  auto chunk = std::make_unique<char[]>(kChunkBytes);
  for (uint64_t done = 0; done < size;) {
    auto count = static_cast<size_t>(std::min<uint64_t>(size - done, kChunkBytes));
    inflater.Produce(chunk.get(), count);
    if (!WriteAll(fd, chunk.get(), count)) return nullptr;
    done += count;
  }
  return file;
}

// Inflated as it is read, keeping the last kTailBytes of the output: the check reads the end
// record and the central directory from there, then the local headers forward, so a nested pack
// is inflated twice, and nothing is written (a scratch file cost more than both passes: the
// page cache's writes and the freeing at close). A read that would take a third pass inflates
// it into a scratch file first, or, where none can be written, streams on within the budget.
class TwoPassInflateSource final : public ZipSource {
 public:
  TwoPassInflateSource(ZipSource& parent, uint64_t size, Budget& budget, std::string folder)
      : ZipSource(size),
        _parent(parent),
        _inflater(parent),
        _budget(budget),
        _folder(std::move(folder)),
        _tailStart(size > kTailBytes ? size - kTailBytes : 0),
        _tail(std::make_unique<char[]>(size - _tailStart)),
        _skip(std::make_unique<char[]>(kChunkBytes)) {}

  void Read(uint64_t offset, size_t count, char* out) override {
    if (_rest) return _rest->Read(offset, count, out);
    if (_tailKept && offset >= _tailStart) {
      std::memcpy(out, _tail.get() + (offset - _tailStart), count);
      return;
    }
    if (offset < _produced) {
      if (_restarted) {
        _rest = InflateIntoScratch(_parent, Size(), _folder);
        if (!_rest) _rest = std::make_unique<StreamedInflateSource>(_parent, Size(), _budget);
        return _rest->Read(offset, count, out);
      }
      _restarted = true;
      _inflater.Restart();
      _produced = 0;
    }
    while (_produced < offset) {
      auto skip = static_cast<size_t>(std::min<uint64_t>(offset - _produced, kChunkBytes));
      Produce(_skip.get(), skip);
    }
    Produce(out, count);
  }

 private:
  static constexpr uint64_t kTailBytes = uint64_t{128} << 10;

  void Produce(char* out, size_t count) {
    _inflater.Produce(out, count);
    uint64_t end = _produced + count;
    if (!_tailKept && end > _tailStart) {
      uint64_t from = std::max(_produced, _tailStart);
      std::memcpy(_tail.get() + (from - _tailStart), out + (from - _produced), end - from);
      // A pass always runs from the start, so reaching the end has kept the whole tail.
      _tailKept = end == Size();
    }
    _produced = end;
  }

  ZipSource& _parent;
  Inflater _inflater;
  Budget& _budget;
  std::string _folder;
  uint64_t _tailStart;
  std::unique_ptr<char[]> _tail;
  std::unique_ptr<char[]> _skip;
  uint64_t _produced = 0;  // bytes of output of this pass
  bool _tailKept = false;
  bool _restarted = false;
  std::unique_ptr<ZipSource> _rest;  // after a third pass was asked for
};

}  // namespace

std::unique_ptr<ZipSource> ZipSource::File(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("read", std::string("cannot open the file: ") + std::strerror(errno));
  struct stat st {};
  // Asking the descriptor, not the path, gives the size of the file actually opened. Opening a
  // directory for reading can succeed, so the type is checked here, and the descriptor is closed
  // by hand since no FileSource owns it yet.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail("read", "not a regular file");
  }
  return std::make_unique<FileSource>(fd, static_cast<uint64_t>(st.st_size));
}

std::unique_ptr<ZipSource> ZipSource::Window(ZipSource& parent, uint64_t offset, uint64_t size) {
  return std::make_unique<WindowSource>(parent, offset, size);
}

std::unique_ptr<ZipSource> ZipSource::Inflate(ZipSource& parent, uint64_t size, Budget& budget,
                                              const std::string& scratchFolder) {
  // The declared size is what inflating it costs (twice at most, or once more into a scratch
  // file), so an entry past the budget costs nothing.
  if (size > budget.inflateBytesLeft)
    Fail("inflate budget", "nested archives would be inflated past the check's limit");
  budget.inflateBytesLeft -= size;
  return std::make_unique<TwoPassInflateSource>(parent, size, budget, scratchFolder);
}

}  // namespace platform
