/*
 * Validates a ZIP file by walking its records from the back: the end record locates the central
 * directory, whose entries are parsed and then compared with their local headers in file order.
 * Entries that are themselves packs are opened through a window or an inflated copy and go through
 * the same walk recursively. A failed test throws a ZipCheckFailure, which CheckArchive labels
 * with the nested archive's path and ZipCheck::Check turns into a return value. Each step relies
 * on bounds the earlier one proved, so their order matters. One Checker serves one outer file and
 * holds the inflate budget for all its nesting levels.
 */
#include "platform/files/zip_check.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <numeric>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/files/zip_source.h"

namespace platform {

namespace {

// Record signatures and sizes of the ZIP format (PKWARE's APPNOTE).
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr size_t kEndBytes = 22;
constexpr size_t kEnd64LocatorBytes = 20;
constexpr size_t kEnd64Bytes = 56;
constexpr size_t kCentralBytes = 46;
constexpr size_t kLocalBytes = 30;
constexpr size_t kMaxCommentBytes = 0xFFFF;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
// A 32-bit size or offset holding this value is saturated: the real number is then looked for in
// the entry's zip64 extra field.
constexpr uint32_t kMax32 = 0xFFFFFFFF;
constexpr uint16_t kMax16 = 0xFFFF;
// Names in messages are cut to this many bytes.
constexpr size_t kShownNameBytes = 120;
constexpr uint64_t kInflateAllowancePerFileByte = 16;

uint16_t U16(const char* p) {
  // ZIP numbers are little-endian and unaligned, so they are put together byte by byte. Going
  // through unsigned char keeps bytes of 0x80 and up from sign-extending: the bytes 50 4b give
  // 0x4b50.
  auto b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}
uint32_t U32(const char* p) {
  // The upper half is widened before the shift; a uint16_t would promote to int, and shifting that
  // by 16 could run into the sign bit.
  return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16;
}
uint64_t U64(const char* p) {
  return static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
}

// True when [start, start + length) lies within [0, limit).
bool Fits(uint64_t start, uint64_t length, uint64_t limit) {
  // Written as a subtraction because start + length could wrap for 64-bit values read from the
  // file. The first test keeps limit - start from wrapping in turn.
  return start <= limit && length <= limit - start;
}

[[noreturn]] void Fail(const std::string& check, const std::string& detail) {
  // The archive name stays empty here; CheckArchive fills it in while the exception passes
  // through, so the checks need not know how deep they are.
  throw ZipCheckFailure{check, {}, detail};
}

// A name from the archive as it may appear in a message and in the event log: printable ASCII,
// every other byte as \xNN, cut short.
std::string Shown(std::string_view name) {
  std::string out;
  for (unsigned char c : name.substr(0, kShownNameBytes)) {
    // The backslash is escaped too, so a literal "\x0a" in a name cannot be confused with an
    // escaped newline byte. The cut counts input bytes, so 120 unprintable bytes still give 480
    // characters.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  if (name.size() > kShownNameBytes) out += "...";
  return out;
}

std::string Quoted(std::string_view name) {
  return "'" + Shown(name) + "'";
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // Only `text` is lowercased, so `suffix` must be passed in lower case.
  if (text.size() < suffix.size()) return false;
  text = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// Text that a header flagged as UTF-8 may hold, as libzip reads it: printable ASCII, CR, LF and
// tab, and whole multi-byte sequences (lead and continuation bytes).
bool IsUtf8Text(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if ((c >= 0x20 && c < 0x80) || c == '\r' || c == '\n' || c == '\t') continue;
    // The lead byte's high bits give the number of continuation bytes; 0 marks a byte that cannot
    // start a sequence. For E2 82 AC the lead E2 gives 2, and at least 3 bytes must remain from i
    // on. Only the bit patterns are tested, not the code point they encode.
    size_t more = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    if (more == 0 || text.size() - i <= more) return false;
    for (size_t j = 1; j <= more; ++j)
      if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) return false;
    i += more;
  }
  return true;
}

bool IsNestedArchive(std::string_view name) {
  return EndsWithNoCase(name, ".mcpack") || EndsWithNoCase(name, ".mcworld");
}

// Where the central directory lies, as the end records say.
struct Directory {
  // Once ReadEnd returns, offset + size == end and entries lies between 1 and kMaxEntries; the
  // later steps size their memory and bound their reads by this.
  uint64_t entries = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
  uint64_t end = 0;  // where the end records start
};

struct Entry {
  // Points into the central directory text held by CheckArchive, so an Entry must not outlive that
  // string.
  std::string_view name;
  uint64_t localOffset = 0;
  uint64_t compressedSize = 0;
  uint64_t size = 0;
  uint32_t crc = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t versionNeeded = 0;
  uint32_t modified = 0;  // DOS time and date
  bool zip64 = false;
  uint64_t dataOffset = 0;  // known once its local header is read
};

// The values of a zip64 extended-information field that stand in for the saturated ones.
struct Zip64Fields {
  // Each pointer holds the header's 32-bit value on entry and is overwritten with the 64-bit one
  // when saturated. A null pointer means the value is not asked for, and no bytes are consumed for
  // it.
  uint64_t* size = nullptr;
  uint64_t* compressedSize = nullptr;
  uint64_t* offset = nullptr;
  bool sizeAlwaysPresent = false;  // a local header carries both sizes whenever it has one
};

std::string Hex16(uint16_t value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
  return out;
}

// Every field of an entry's extra area (`record`: "central" or "local") lies inside it, as
// libzip and Python's zipfile demand; what follows the last whole field may only be the zero
// padding that aligning tools leave (fewer bytes than a field's header), as libzip allows.
void CheckExtraFields(std::string_view extra, const std::string& which, const char* record) {
  while (extra.size() >= 4) {
    uint16_t id = U16(extra.data());
    uint16_t length = U16(extra.data() + 2);
    // The 4 bytes of id and length are not counted in `length`. With 12 bytes left, a field may
    // claim at most 8; a claim of 9 fails here, before remove_prefix could run past the end.
    if (length > extra.size() - 4)
      Fail("extra field", which + ": its " + record + " extra field " + Hex16(id) + " claims " +
                              std::to_string(length) + " bytes where " +
                              std::to_string(extra.size() - 4) + " are left");
    extra.remove_prefix(4 + length);
  }
  // At most 3 bytes are left at this point, too few for another field header.
  if (extra.find_first_not_of('\0') != std::string_view::npos)
    Fail("extra field", which + ": " + std::to_string(extra.size()) + " stray bytes end its " +
                            record + " extra fields");
}

// Reads the zip64 field of `extra` (checked by CheckExtraFields) into what `fields` asks for.
// False when there is none.
bool ReadZip64(std::string_view extra, const Zip64Fields& fields, const std::string& entry) {
  while (extra.size() >= 4) {
    uint16_t id = U16(extra.data());
    uint16_t length = U16(extra.data() + 2);
    std::string_view body = extra.substr(4, length);
    extra.remove_prefix(std::min<size_t>(extra.size(), 4 + size_t{length}));
    // Other fields are stepped over; the first zip64 field found decides, and a later one is not
    // looked at.
    if (id != kZip64ExtraId) continue;
    // A value stands in only for a saturated one; a local header's size that is not saturated
    // keeps its own value, its 8 bytes are skipped.
    auto take = [&](uint64_t* value, bool present) {
      if (!value || !present) return;
      if (body.size() < 8) Fail("extra field", entry + ": its zip64 field is short");
      if (*value == kMax32) *value = U64(body.data());
      body.remove_prefix(8);
    };
    // The field has no tags, so the values must be taken in the fixed order size, compressed size,
    // offset, skipping absent ones. With size and offset saturated but not the compressed size,
    // bytes 0-7 are the size and bytes 8-15 the offset. In a local header with size 500 and a
    // saturated compressed size, the first 8 bytes are skipped and the next 8 are used.
    take(fields.size, fields.size && (*fields.size == kMax32 || fields.sizeAlwaysPresent));
    take(fields.compressedSize, fields.compressedSize && *fields.compressedSize == kMax32);
    take(fields.offset, fields.offset && *fields.offset == kMax32);
    return true;
  }
  return false;
}

class Checker {
 public:
  Checker(uint64_t fileSize, std::string scratchFolder) : _scratchFolder(std::move(scratchFolder)) {
    // Capped so that adding the fixed allowance cannot wrap around to a tiny budget. A 10 MiB file
    // gets 256 + 160 = 416 MiB.
    uint64_t perByte =
        fileSize > (UINT64_MAX - ZipCheck::kInflateAllowanceBytes) / kInflateAllowancePerFileByte
            ? UINT64_MAX - ZipCheck::kInflateAllowanceBytes
            : fileSize * kInflateAllowancePerFileByte;
    _budget.inflateBytesLeft = ZipCheck::kInflateAllowanceBytes + perByte;
  }

  void CheckArchive(ZipSource& source, int depth, const std::string& label) {
    try {
      std::string tail;
      uint64_t tailStart = 0;
      // Later steps depend on earlier ones: the directory's bounds limit the entries, and
      // CheckLocalHeaders sets the dataOffset that CheckNested reads. `central` has to stay alive
      // through the last loop because the entry names point into it.
      Directory directory = ReadEnd(source, tail, tailStart);
      std::string central = ReadCentral(source, directory, tail, tailStart);
      std::vector<Entry> entries = ParseCentral(central, directory);
      CheckLocalHeaders(source, directory, entries);
      for (const auto& entry : entries)
        if (IsNestedArchive(entry.name) && entry.name.back() != '/')
          CheckNested(source, entry, depth, label);
    } catch (ZipCheckFailure& failure) {
      // The innermost archive names itself; the outer ones leave it.
      if (failure.archive.empty()) failure.archive = label;
      // Rethrows the same exception object, changed through the reference, so the label survives
      // to the outer levels. For the outer file the label is empty and the archive name stays
      // empty.
      throw;
    }
  }

 private:
  // Also hands back the bytes it read from the file's end and where they start, so that
  // ReadCentral can reuse them.
  Directory ReadEnd(ZipSource& source, std::string& tail, uint64_t& tailStart) {
    uint64_t size = source.Size();
    if (size < kEndBytes)
      Fail("end record",
           "the file is " + std::to_string(size) + " bytes, too short for a ZIP archive");
    // The end record is followed by a comment of up to 65535 bytes, so it starts within the last
    // 22 + 65535 = 65557 bytes of the file.
    size_t tailBytes = static_cast<size_t>(std::min<uint64_t>(size, kEndBytes + kMaxCommentBytes));
    tailStart = size - tailBytes;
    tail.resize(tailBytes);
    source.Read(tailStart, tailBytes, tail.data());

    // The last end record whose comment reaches exactly to the end of the file.
    size_t at = std::string::npos;
    // Runs from the last position where a whole record fits down to 0. The decrement sits in the
    // condition because pos is unsigned: for a 22-byte file it starts at 1 and the body sees 0.
    for (size_t pos = tailBytes - kEndBytes + 1; pos-- > 0;) {
      if (U32(tail.data() + pos) == kEndSignature &&
          pos + kEndBytes + U16(tail.data() + pos + 20) == tailBytes) {
        at = pos;
        break;
      }
    }
    if (at == std::string::npos)
      Fail("end record", "no end-of-central-directory record: not a ZIP archive");
    const char* end = tail.data() + at;
    Directory directory;
    directory.end = tailStart + at;
    directory.entries = U16(end + 10);
    directory.size = U32(end + 12);
    directory.offset = U32(end + 16);
    // This disk's number, the disk where the directory starts, and the entry count on this disk
    // against the total: a single-disk archive has 0, 0 and equal counts.
    bool split = U16(end + 4) != 0 || U16(end + 6) != 0 || U16(end + 8) != U16(end + 10);

    // A zip64 locator sits directly before the end record. Without its signature there, the values
    // of the plain end record stand.
    if (directory.end >= kEnd64LocatorBytes) {
      char locator[kEnd64LocatorBytes];
      source.Read(directory.end - kEnd64LocatorBytes, sizeof locator, locator);
      if (U32(locator) == kEnd64LocatorSignature) {
        uint64_t locatorAt = directory.end - kEnd64LocatorBytes;
        uint64_t recordAt = U64(locator + 8);
        // The end record's own disk fields are saturated in a zip64 archive; these count.
        split = U32(locator + 4) != 0 || U32(locator + 16) > 1;
        // The record must lie wholly before its locator, which also keeps the read below inside
        // the file.
        if (!Fits(recordAt, kEnd64Bytes, locatorAt))
          Fail("zip64 end record", "its locator points outside the file");
        char record[kEnd64Bytes];
        source.Read(recordAt, sizeof record, record);
        if (U32(record) != kEnd64Signature)
          Fail("zip64 end record", "no zip64 end record where its locator points");
        uint64_t recordSize = U64(record + 4);
        // The size field leaves out the signature and itself, 4 + 8 = 12 bytes, so a 56-byte
        // record declares at least 44.
        if (recordSize < kEnd64Bytes - 12 || !Fits(recordAt + 12, recordSize, locatorAt))
          Fail("zip64 end record", "its size does not fit before its locator");
        split = split || U32(record + 16) != 0 || U32(record + 20) != 0 ||
                U64(record + 24) != U64(record + 32);
        directory.entries = U64(record + 32);
        directory.size = U64(record + 40);
        directory.offset = U64(record + 48);
        // The directory now has to end at the zip64 record rather than at the plain end record,
        // which the contiguity test below relies on.
        directory.end = recordAt;
      }
    }
    if (split) Fail("split archive", "the archive spans several disks");
    if (directory.entries == 0) Fail("entry count", "the archive has no entries");
    // The limits are tested only now, after any zip64 values have replaced the plain ones, so they
    // apply to the numbers really used.
    if (directory.entries > ZipCheck::kMaxEntries)
      Fail("entry count", std::to_string(directory.entries) + " entries, more than " +
                              std::to_string(ZipCheck::kMaxEntries));
    if (directory.size > ZipCheck::kMaxCentralDirectoryBytes)
      Fail("central directory", "it declares " + std::to_string(directory.size) +
                                    " bytes, more than " +
                                    std::to_string(ZipCheck::kMaxCentralDirectoryBytes));
    // The offset is compared first so the subtraction cannot wrap. With the end records at 1000
    // and a size of 200, the offset must be exactly 800; a gap or an overlap fails.
    if (directory.offset > directory.end || directory.size != directory.end - directory.offset)
      Fail("central directory", "it does not end where the end record starts");
    // Each entry takes at least 46 bytes, so a 460-byte directory can hold at most 10. This keeps
    // the reservations in ParseCentral in proportion to the bytes present.
    if (directory.entries > directory.size / kCentralBytes)
      Fail("central directory",
           "too small for the " + std::to_string(directory.entries) + " entries it declares");
    return directory;
  }

  std::string ReadCentral(ZipSource& source, const Directory& directory, const std::string& tail,
                          uint64_t tailStart) {
    // Most often the directory is in the tail already read: an inflated archive then needs no
    // second pass for it.
    if (directory.offset >= tailStart)
      return tail.substr(static_cast<size_t>(directory.offset - tailStart),
                         static_cast<size_t>(directory.size));
    std::string central(static_cast<size_t>(directory.size), '\0');
    source.Read(directory.offset, central.size(), central.data());
    return central;
  }

  std::vector<Entry> ParseCentral(const std::string& central, const Directory& directory) {
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(directory.entries));
    std::unordered_set<std::string_view> names;
    names.reserve(static_cast<size_t>(directory.entries));
    size_t pos = 0;
    for (uint64_t i = 0; i < directory.entries; ++i) {
      std::string which = "entry " + std::to_string(i + 1);
      // `pos` never passes central.size(), since each entry's full length is tested before it is
      // added, so these subtractions cannot wrap.
      if (central.size() - pos < kCentralBytes || U32(central.data() + pos) != kCentralSignature)
        Fail("central directory", which + " is not a central directory entry");
      const char* h = central.data() + pos;
      size_t nameBytes = U16(h + 28);
      size_t extraBytes = U16(h + 30);
      size_t commentBytes = U16(h + 32);
      if (central.size() - pos - kCentralBytes < nameBytes + extraBytes + commentBytes)
        Fail("central directory", which + " runs past the central directory");
      Entry entry;
      entry.versionNeeded = U16(h + 6);
      entry.flags = U16(h + 8);
      entry.method = U16(h + 10);
      entry.modified = U32(h + 12);
      entry.crc = U32(h + 16);
      entry.compressedSize = U32(h + 20);
      entry.size = U32(h + 24);
      entry.localOffset = U32(h + 42);
      entry.name = std::string_view(h + kCentralBytes, nameBytes);
      uint16_t disk = U16(h + 34);
      std::string_view extra(h + kCentralBytes + nameBytes, extraBytes);
      CheckExtraFields(extra, "entry " + Quoted(entry.name), "central");
      // A saturated value without a zip64 field keeps 0xFFFFFFFF as its literal value, and zip64
      // stays false.
      if (entry.size == kMax32 || entry.compressedSize == kMax32 || entry.localOffset == kMax32)
        entry.zip64 =
            ReadZip64(extra, {&entry.size, &entry.compressedSize, &entry.localOffset, false},
                      "entry " + Quoted(entry.name));
      if (disk != 0 && disk != kMax16)
        Fail("split archive", "entry " + Quoted(entry.name) + " is on another disk");
      CheckName(entry.name, entry.flags,
                std::string_view(h + kCentralBytes + nameBytes + extraBytes, commentBytes));
      // Which of two entries of one name a reader takes is anyone's guess.
      if (!names.insert(entry.name).second)
        Fail("entry names", "two entries are named " + Quoted(entry.name));
      entries.push_back(entry);
      pos += kCentralBytes + nameBytes + extraBytes + commentBytes;
    }
    // The declared count must use up the directory exactly; otherwise the count and the bytes
    // disagree about which entries exist.
    if (pos != central.size())
      Fail("central directory",
           std::to_string(central.size() - pos) + " bytes follow the last of its entries");
    return entries;
  }

  // A name no file system could hold, or one flagged as UTF-8 that is not, names no file.
  static void CheckName(std::string_view name, uint16_t flags, std::string_view comment) {
    if (name.find('\0') != std::string_view::npos)
      Fail("entry names", "entry " + Quoted(name) + " has a NUL byte in its name");
    if ((flags & kFlagUtf8) && (!IsUtf8Text(name) || !IsUtf8Text(comment)))
      Fail("entry names", "entry " + Quoted(name) + " is flagged as UTF-8 but is not");
  }

  void CheckLocalHeaders(ZipSource& source, const Directory& directory,
                         std::vector<Entry>& entries) {
    // In file order: one forward pass for an inflated archive, and neighbours side by side for
    // the overlap test.
    std::vector<size_t> order(entries.size());
    // Sorting indices leaves `entries` in central directory order while the headers are visited by
    // offset.
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return entries[a].localOffset < entries[b].localOffset;
    });
    uint64_t limit = directory.offset;  // entries lie before the central directory
    uint64_t previousEnd = 0;
    std::string_view previousName;
    std::string nameAndExtra;
    for (size_t index : order) {
      Entry& entry = entries[index];
      std::string which = "entry " + Quoted(entry.name);
      if (!Fits(entry.localOffset, kLocalBytes, limit))
        Fail("entry bounds", which + ": its local header lies outside the file's entries");
      // Comparing with the previous entry alone is enough: offsets are sorted and each accepted
      // entry starts at or after the last end, so previousEnd is the furthest point reached. After
      // an end at 540, a start at 540 passes and 539 fails; gaps are accepted.
      if (entry.localOffset < previousEnd)
        Fail("overlapping entries", which + " overlaps " + Quoted(previousName));
      char h[kLocalBytes];
      source.Read(entry.localOffset, sizeof h, h);
      if (U32(h) != kLocalSignature)
        Fail("local header",
             which + ": no local header at offset " + std::to_string(entry.localOffset));
      uint16_t versionNeeded = U16(h + 4);
      uint16_t flags = U16(h + 6);
      uint16_t method = U16(h + 8);
      uint32_t modified = U32(h + 10);
      uint32_t crc = U32(h + 14);
      uint64_t compressedSize = U32(h + 18);
      uint64_t size = U32(h + 22);
      size_t nameBytes = U16(h + 26);
      size_t extraBytes = U16(h + 28);
      uint64_t headerEnd = entry.localOffset + kLocalBytes;
      if (!Fits(headerEnd, nameBytes + extraBytes, limit))
        Fail("entry bounds", which + ": its local header runs past the file's entries");
      // The buffer is reused for each entry, so `name` and `extra` are valid only within this
      // round. previousName is taken from the central entry for that reason.
      nameAndExtra.resize(nameBytes + extraBytes);
      source.Read(headerEnd, nameAndExtra.size(), nameAndExtra.data());
      std::string_view name(nameAndExtra.data(), nameBytes);
      std::string_view extra(nameAndExtra.data() + nameBytes, extraBytes);

      if (name != entry.name)
        Fail("local header", which + ": the local header names it " + Quoted(name));
      CheckExtraFields(extra, which, "local");
      if (method != entry.method)
        Fail("local header", which + ": the local header gives compression method " +
                                 std::to_string(method) + ", the central directory " +
                                 std::to_string(entry.method));
      if ((flags & kFlagEncrypted) != (entry.flags & kFlagEncrypted))
        Fail("local header", which + ": the headers disagree on encryption");
      // A lower version in the local header is accepted; only a higher one than the central
      // directory announces fails.
      if (versionNeeded > entry.versionNeeded)
        Fail("local header", which + ": the local header needs version " +
                                 std::to_string(versionNeeded) + ", the central directory " +
                                 std::to_string(entry.versionNeeded));
      if (modified != entry.modified)
        Fail("local header", which + ": the headers give different modification times");
      // The local header has its own UTF-8 flag, which may be set where the central one is not, so
      // the name is tested again under it. Local headers carry no comment.
      if (flags & kFlagUtf8) CheckName(name, flags, {});
      if (size == kMax32 || compressedSize == kMax32)
        ReadZip64(extra, {&size, &compressedSize, nullptr, true}, which);
      // With a data descriptor the local header may leave the values at 0. libzip 1.7 wants all
      // three at 0 then, but Info-ZIP, streaming, gives the size and zeroes the rest, which
      // the other readers take: so may we.
      bool descriptor = flags & kFlagDescriptor;
      auto agrees = [&](uint64_t local, uint64_t central) {
        return local == central || (descriptor && local == 0);
      };
      if (!agrees(crc, entry.crc) || !agrees(compressedSize, entry.compressedSize) ||
          !agrees(size, entry.size))
        Fail("local header", which + ": its sizes or CRC differ from the central directory's");

      // Uses the local header's own lengths, since its extra area may differ in size from the
      // central one.
      entry.dataOffset = headerEnd + nameBytes + extraBytes;
      if (!Fits(entry.dataOffset, entry.compressedSize, limit))
        Fail("entry bounds", which + ": its data runs past the file's entries");
      uint64_t end = entry.dataOffset + entry.compressedSize;
      if (descriptor) {
        // The descriptor holds a CRC of 4 bytes and two sizes of 4 bytes each, or 8 each with
        // zip64: 12 or 20 in all. Its leading signature is optional, so it is looked for and adds
        // 4, giving 16 or 24. Counting it lets the overlap test cover the descriptor as well.
        size_t length = entry.zip64 ? 20 : 12;
        if (Fits(end, 4, limit)) {
          char signature[4];
          source.Read(end, sizeof signature, signature);
          if (U32(signature) == kDescriptorSignature) length += 4;
        }
        if (!Fits(end, length, limit))
          Fail("entry bounds", which + ": its data descriptor runs past the file's entries");
        end += length;
      }
      previousEnd = end;
      previousName = entry.name;
    }
  }

  void CheckNested(ZipSource& source, const Entry& entry, int depth, const std::string& label) {
    std::string which = "entry " + Quoted(entry.name);
    // The outer file has depth 0, so packs at depths 1 and 2 are checked and one at depth 3 fails
    // before any of its data is read.
    if (depth + 1 > ZipCheck::kMaxNestingDepth)
      Fail("nesting depth", which + ": archives nested more than " +
                                std::to_string(ZipCheck::kMaxNestingDepth) + " deep");
    // Encryption matters only here, because the content must be read; other encrypted entries pass
    // as long as both headers agree.
    if (entry.flags & kFlagEncrypted) Fail("nested archive", which + " is encrypted");
    std::unique_ptr<ZipSource> window =
        ZipSource::Window(source, entry.dataOffset, entry.compressedSize);
    std::unique_ptr<ZipSource> inflated;
    // Does not own its target: `window` and `inflated` do, and both live until the nested
    // CheckArchive returns.
    ZipSource* nested = window.get();
    std::string name = Shown(entry.name);
    std::string nestedLabel = label.empty() ? name : label + "/" + name;
    if (entry.method == kMethodStored) {
      if (entry.compressedSize != entry.size)
        Fail("nested archive", which + " is stored with two different sizes");
    } else if (entry.method == kMethodDeflated) {
      try {
        inflated = ZipSource::Inflate(*window, entry.size, _budget, _scratchFolder);
      } catch (ZipCheckFailure& failure) {
        // Its data, not the archive around it, failed.
        failure.archive = nestedLabel;
        throw;
      }
      nested = inflated.get();
    } else {
      Fail("nested archive", which + " uses compression method " + std::to_string(entry.method) +
                                 " (only stored and deflated are read)");
    }
    CheckArchive(*nested, depth + 1, nestedLabel);
  }

  std::string _scratchFolder;
  // One budget for all nested packs at every depth, so many small packs draw on the same allowance
  // as one large one.
  ZipSource::Budget _budget;
};

}  // namespace

std::optional<ZipCheckFailure> ZipCheck::Check(const std::string& path) {
  try {
    std::unique_ptr<ZipSource> file = ZipSource::File(path);
    // Nested packs are inflated beside the file: the same disk, and a folder we may write.
    size_t slash = path.rfind('/');
    // The slash is kept, so "/tmp/a.zip" gives "/tmp/"; a bare file name gives the current folder.
    Checker checker(file->Size(), slash == std::string::npos ? "." : path.substr(0, slash + 1));
    checker.CheckArchive(*file, 0, {});
    return std::nullopt;
  } catch (const ZipCheckFailure& failure) {
    // Only check failures become a result; an exception of any other type goes on to the caller.
    return failure;
  }
}

std::string ZipCheck::FailureText(const std::string& path) {
  auto failure = Check(path);
  return failure ? failure->Text() : std::string();
}

std::string ZipCheckFailure::Text() const {
  std::string text = "ZIP archive check '" + check + "' failed";
  if (!archive.empty()) text += " in nested '" + archive + "'";
  return text + ": " + detail;
}

}  // namespace platform
