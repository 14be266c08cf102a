/*
 * Reads, copies, moves and lists files through POSIX calls, splits paths, and converts text
 * between encodings and letter cases. A text read goes through ReadAllBytes, then the byte-order
 * mark picks the decoder. Utf8SequenceLength is the shared check behind SanitizeUtf8 and ToLower,
 * which treat bad bytes differently. Move falls back on Copy between file systems. An errno has to
 * be saved or passed on before any clean-up call, because close and unlink may overwrite it.
 */
#include "platform/files/file_ops.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/files/paths.h"

namespace platform {

namespace {

constexpr size_t kCopyBufferSize = 1 << 20;
constexpr char32_t kReplacementCharacter = 0xFFFD;
// Base-32 alphabet of the random names: 5 bits a character.
constexpr std::string_view kRandomNameAlphabet = "abcdefghijklmnopqrstuvwxyz012345";
constexpr size_t kRandomNameStemLength = 8;
constexpr size_t kRandomNameExtensionLength = 3;

// A missing path is a missing file when its folder is there, else a missing folder; the shared
// mapping cannot tell the two apart from errno alone.
[[noreturn]] void ThrowPathError(int errorNumber, const std::string& what,
                                 const std::string& path) {
  if (errorNumber == ENOENT) {
    std::string parent = FileOps::DirectoryName(path);
    // A bare name such as "x.txt" has an empty parent, so the working directory is tested instead.
    if (Paths::DirectoryExists(parent.empty() ? "." : parent)) {
      throw FileNotFoundError(what + " '" + path + "': No such file");
    }
  }
  ThrowFileError(errorNumber, what, path);
}

// Owns one descriptor and closes it on every way out of a scope, exceptions included. A negative
// value means none is held, so the result of a failed open can be wrapped first and tested
// afterwards. Copying is barred because two owners would close the same number.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return _fd; }
  // Closes now so that a late write error (a full disk on close) is seen; returns errno or 0.
  int Close() {
    int result = ::close(_fd);
    // Cleared so that the destructor does not close the number again, when it may already belong
    // to another file.
    _fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int _fd;
};

// Returns a descriptor the caller must close. `st` is read from that descriptor rather than from
// the path, so size, mode and times belong to the file actually opened.
int OpenForReading(const std::string& path, const char* what, struct stat& st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowPathError(errno, what, path);
  // Opening a folder read-only succeeds, so it is refused here instead of at the first read.
  int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    ThrowFileError(error, what, path);
  }
  return fd;
}

// Returns false with errno left by the failed write. One write may take fewer bytes than offered:
// if 600 of 1000 are taken, the loop goes on with the last 400.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Encodes without checking, so callers must pass no surrogate and nothing above U+10FFFF. U+FFFD
// takes the three-byte branch and gives EF BF BD.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at `i`, or 0 with `consumed` set to the bytes of
// its longest valid prefix (at least one), which one replacement character then stands for.
size_t Utf8SequenceLength(std::string_view s, size_t i, size_t& consumed) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t trailing = 0;
  // These bounds apply to the first trailing byte only, where some leads allow a narrower range;
  // the loop widens them again for the bytes after it.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // 80 to C1 and F5 to FF cannot start a sequence, so the byte is given up alone.
    consumed = 1;
    return 0;
  }
  size_t k = i + 1;
  for (size_t n = 0; n < trailing; ++n, ++k) {
    // The byte that breaks the sequence is not consumed: E2 82 41 stops at 41 with consumed = 2,
    // and 41 is then read afresh as a letter.
    if (k >= s.size() || byte(k) < low || byte(k) > high) {
      consumed = k - i;
      return 0;
    }
    low = 0x80;
    high = 0xBF;
  }
  return trailing + 1;
}

// The loop always advances, since either length or consumed is at least 1. The output can outgrow
// the reserved size, as one bad byte may become three.
std::string SanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t consumed = 0;
    size_t length = Utf8SequenceLength(s, i, consumed);
    if (length > 0) {
      out.append(s.substr(i, length));
      i += length;
    } else {
      AppendUtf8(out, kReplacementCharacter);
      i += consumed;
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  // Reads bytes k and k + 1, so each call needs the bounds test made before it.
  auto unit = [&](size_t k) -> char32_t {
    auto a = static_cast<unsigned char>(bytes[k]);
    auto b = static_cast<unsigned char>(bytes[k + 1]);
    return bigEndian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
  };
  std::string out;
  out.reserve(bytes.size());
  size_t k = 0;
  while (k + 1 < bytes.size()) {
    char32_t c = unit(k);
    k += 2;
    // A high surrogate is joined with the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = 0x1F600. If the next unit is not a low surrogate, k stays on it and it is decoded
    // by itself.
    if (c >= 0xD800 && c <= 0xDBFF && k + 1 < bytes.size()) {
      char32_t next = unit(k);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        k += 2;
      }
    }
    // A surrogate still present here had no partner, and UTF-8 has no valid form for it.
    if (c >= 0xD800 && c <= 0xDFFF) c = kReplacementCharacter;
    AppendUtf8(out, c);
  }
  if (k < bytes.size()) AppendUtf8(out, kReplacementCharacter);  // an odd last byte
  return out;
}

// Maps by fixed ranges, independent of the locale; a code point not listed comes back unchanged.
// Every mapping keeps the UTF-8 length of its letter, so ToLower does not change the byte count of
// a text.
char32_t LowerCodePoint(char32_t c) {
  auto between = [c](char32_t from, char32_t to) { return c >= from && c <= to; };
  // Runs where the upper-case letter is even and its lower case follows it.
  auto evenPair = [c](char32_t from, char32_t to) {
    // Parity is counted from the start of the run, so runs with odd capitals work too: 0x139
    // becomes 0x13A, while 0x13A is left as it is.
    return c >= from && c <= to && (c - from) % 2 == 0;
  };
  if (between('A', 'Z')) return c + 32;
  if (c < 0x80) return c;
  // 0xD7 is the multiplication sign, which sits among the letters.
  if (between(0xC0, 0xDE) && c != 0xD7) return c + 32;
  if (evenPair(0x100, 0x12E) || evenPair(0x132, 0x136) || evenPair(0x139, 0x147) ||
      evenPair(0x14A, 0x176) || evenPair(0x179, 0x17D))
    return c + 1;
  if (c == 0x178) return 0xFF;
  if (c == 0x386) return 0x3AC;
  if (between(0x388, 0x38A)) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (between(0x38E, 0x38F)) return c + 63;
  // 0x3A2 is an unassigned gap between the Greek capitals.
  if (between(0x391, 0x3AB) && c != 0x3A2) return c + 32;
  if (between(0x400, 0x40F)) return c + 80;
  if (between(0x410, 0x42F)) return c + 32;
  if (evenPair(0x460, 0x480) || evenPair(0x48A, 0x4BE) || evenPair(0x4D0, 0x52E)) return c + 1;
  if (c == 0x4C0) return 0x4CF;
  if (between(0x4C1, 0x4CD) && (c - 0x4C1) % 2 == 0) return c + 1;
  return c;
}

// Needs a length that Utf8SequenceLength returned for the same position, as nothing is checked
// here. D0 90 gives 0x10 << 6 | 0x10 = 0x410.
char32_t DecodeValidUtf8(std::string_view s, size_t i, size_t length) {
  auto byte = [&](size_t k) { return char32_t(static_cast<unsigned char>(s[k])); };
  switch (length) {
    case 1:
      return byte(i);
    case 2:
      return (byte(i) & 0x1F) << 6 | (byte(i + 1) & 0x3F);
    case 3:
      return (byte(i) & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
    default:
      return (byte(i) & 0x07) << 18 | (byte(i + 1) & 0x3F) << 12 | (byte(i + 2) & 0x3F) << 6 |
             (byte(i + 3) & 0x3F);
  }
}

}  // namespace

std::string FileOps::ReadAllBytes(const std::string& path, size_t maxBytes) {
  struct stat st {};
  FileDescriptor fd(OpenForReading(path, "Could not read file", st));
  auto tooLarge = [&] {
    throw IOError("Could not read file '" + path + "': larger than the limit of " +
                  std::to_string(maxBytes) + " bytes");
  };
  // The size is checked up front and again while reading: a pipe or a growing file has no
  // trustworthy size, and a wrong one must not become one huge allocation.
  if (st.st_size > 0 && static_cast<uintmax_t>(st.st_size) > maxBytes) tooLarge();
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
  for (;;) {
    ssize_t count = ::read(fd.Get(), buffer.get(), kCopyBufferSize);
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, "Could not read file", path);
    }
    if (count == 0) break;
    // Subtracting cannot wrap, because bytes never holds more than maxBytes, whereas adding could
    // overflow with kNoSizeLimit. With a limit of 10 and 8 bytes held, a read of 3 fails and a
    // read of 2 passes.
    if (static_cast<size_t>(count) > maxBytes - bytes.size()) tooLarge();
    bytes.append(buffer.get(), static_cast<size_t>(count));
  }
  return bytes;
}

// The limit counts bytes in the file; the text may be longer, since a two-byte UTF-16 unit can
// need three bytes in UTF-8. A file without a mark is taken as UTF-8.
std::string FileOps::ReadAllText(const std::string& path, size_t maxBytes) {
  std::string bytes = ReadAllBytes(path, maxBytes);
  std::string_view view(bytes);
  if (view.starts_with("\xEF\xBB\xBF")) return SanitizeUtf8(view.substr(3));
  if (view.starts_with("\xFF\xFE")) return Utf16ToUtf8(view.substr(2), false);
  if (view.starts_with("\xFE\xFF")) return Utf16ToUtf8(view.substr(2), true);
  return SanitizeUtf8(view);
}

std::vector<std::string> FileOps::ListFiles(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) ThrowFileError(errno, "Could not list folder", folder);
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // reset on each turn because the calls below may set it.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) break;
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isFile = entry->d_type == DT_REG;
    // Some file systems do not report the entry type, so those entries need a look at the file
    // too.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // A link counts as what it points to.
      isFile = Paths::FileExists(Paths::Combine(folder, std::string(name)));
    }
    if (isFile) names.emplace_back(name);
  }
  if (errno != 0) ThrowFileError(errno, "Could not list folder", folder);
  // Sorted by byte value, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  for (auto& name : names) name = Paths::Combine(folder, name);
  return names;
}

bool FileOps::IsSymbolicLink(const std::string& path) {
  struct stat st {};
  // A path that cannot be examined, a missing one included, gives false.
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void FileOps::Copy(const std::string& source, const std::string& destination) {
  struct stat st {};
  FileDescriptor in(OpenForReading(source, "Could not copy file", st));
  // O_EXCL makes the existence test and the creation a single step, and a dangling link at the
  // destination counts as existing. The source's permission bits are still narrowed by the umask.
  FileDescriptor out(
      ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777));
  // Thrown directly and not through `fail`, which would delete a file that was there before the
  // call.
  if (out.Get() < 0) ThrowFileError(errno, "Could not create file", destination);

  // Takes errno as an argument, so its value is fixed before unlink can change it.
  auto fail = [&](int error, const std::string& what, const std::string& path) {
    ::unlink(destination.c_str());
    ThrowFileError(error, what, path);
  };
  std::unique_ptr<char[]> buffer(new char[kCopyBufferSize]);
  for (;;) {
    ssize_t count = ::read(in.Get(), buffer.get(), kCopyBufferSize);
    if (count < 0) {
      if (errno == EINTR) continue;
      fail(errno, "Could not read file", source);
    }
    if (count == 0) break;
    if (!WriteAll(out.Get(), buffer.get(), static_cast<size_t>(count))) {
      fail(errno, "Could not write file", destination);
    }
  }
  // The copy keeps the source's times, so an archive of copies dates its entries like the
  // originals.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ::futimens(out.Get(), times);
  // A delayed write error may show up only at closing, and the copy is then removed like any other
  // partial one.
  if (int error = out.Close()) fail(error, "Could not write file", destination);
}

void FileOps::Move(const std::string& source, const std::string& destination) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
    return;
  int error = errno;
  if (error == EINVAL || error == ENOSYS) {
    // The file system cannot refuse to replace by itself; check, then rename.
    struct stat st {};
    // lstat also finds a dangling link, which stat would report as missing.
    if (::lstat(destination.c_str(), &st) == 0) {
      ThrowFileError(EEXIST, "Could not move '" + source + "' to", destination);
    }
    if (::rename(source.c_str(), destination.c_str()) == 0) return;
    error = errno;
  }
  if (error == EXDEV) {
    Copy(source, destination);
    // If the source cannot be removed, the copy is dropped, so a failed move does not leave the
    // file in both places.
    if (::unlink(source.c_str()) != 0) {
      int unlinkError = errno;
      ::unlink(destination.c_str());
      ThrowFileError(unlinkError, "Could not move file", source);
    }
    return;
  }
  struct stat st {};
  // The rename error does not say which path it concerns, so the source is looked at first; if it
  // is there, the destination is named.
  if (::lstat(source.c_str(), &st) != 0) ThrowPathError(errno, "Could not move file", source);
  ThrowFileError(error, "Could not move '" + source + "' to", destination);
}

std::string FileOps::Extension(std::string_view path) {
  std::string name = FileName(path);
  size_t dot = name.rfind('.');
  // A name whose only dot comes first is all extension: ".profile" gives ".profile", and
  // FileNameWithoutExtension gives "" for it.
  if (dot == std::string::npos || dot + 1 == name.size()) return "";
  return name.substr(dot);
}

std::string FileOps::FileName(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FileOps::FileNameWithoutExtension(std::string_view path) {
  std::string name = FileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileOps::DirectoryName(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  // Repeated slashes are dropped as one separator: for "a//b" end goes from 2 to 1, giving "a". A
  // trailing slash counts as the last one, so "a/b/" gives "a/b".
  size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  if (end == 0) return "/";
  return std::string(path.substr(0, end));
}

// Eleven characters of 5 bits use 55 of the 64 random bits. Nothing here tests whether the name is
// already taken.
std::string FileOps::RandomFileName() {
  std::random_device device;
  uint64_t bits = (uint64_t{device()} << 32) | device();
  std::string name;
  for (size_t i = 0; i < kRandomNameStemLength + kRandomNameExtensionLength; ++i) {
    if (i == kRandomNameStemLength) name += '.';
    // The mask yields 0 to 31, so the alphabet must keep exactly 32 characters.
    name += kRandomNameAlphabet[bits & 31];
    bits >>= 5;
  }
  return name;
}

void FileOps::CreateDirectory(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error) return;
  // A file in the way is an existing name, not a missing folder.
  struct stat st {};
  bool fileInTheWay = ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  ThrowFileError(fileInTheWay ? EEXIST : error.value(), "Could not create folder", path);
}

void FileOps::DeleteDirectoryRecursive(const std::string& path) {
  struct stat st {};
  // remove_all treats a missing path as success and would also delete a plain file, so both are
  // refused beforehand. With lstat, a link to a folder is refused as well.
  if (::lstat(path.c_str(), &st) != 0) ThrowFileError(errno, "Could not delete folder", path);
  if (!S_ISDIR(st.st_mode)) ThrowFileError(ENOTDIR, "Could not delete folder", path);
  std::error_code error;
  std::filesystem::remove_all(path, error);
  // Part of the contents may already be gone when this is thrown.
  if (error) ThrowFileError(error.value(), "Could not delete folder", path);
}

std::string FileOps::ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t consumed = 0;
    size_t length = Utf8SequenceLength(text, i, consumed);
    // Invalid bytes are copied as they are, not replaced as in SanitizeUtf8, so different names
    // stay different in those bytes.
    if (length == 0) {
      out.append(text.substr(i, consumed));
      i += consumed;
      continue;
    }
    AppendUtf8(out, LowerCodePoint(DecodeValidUtf8(text, i, length)));
    i += length;
  }
  return out;
}

}  // namespace platform
