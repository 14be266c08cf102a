// What the archive check calls sound, libzip opens with its consistency checks (ZIP_CHECKCONS):
// the file, and each nested .mcpack or .mcworld in it, read raw through libzip and inflated into
// memory here. A nested pack larger than 1 MiB plus 64 times the input is not inflated (the
// fuzzer's inputs are small, the check's budget is not). A disagreement aborts.
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_world.h"
#include "platform/files/zip_check.h"

namespace {

constexpr uint64_t kFixedInflateBytes = uint64_t{1} << 20;
constexpr uint64_t kInflateBytesPerInputByte = 64;

[[noreturn]] void Disagree(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "the archive check called %s sound, but libzip: %s\n", where.c_str(),
               what.c_str());
  std::abort();
}

bool IsNestedArchive(std::string_view name) {
  auto endsWith = [&](std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
      char c = name[name.size() - suffix.size() + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != suffix[i]) return false;
    }
    return true;
  };
  return endsWith(".mcpack") || endsWith(".mcworld");
}

// The first `size` bytes the raw deflate stream `data` inflates to, as the check takes them.
std::string Inflate(const std::string& data, uint64_t size, const std::string& where) {
  std::string out(static_cast<size_t>(size), '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) std::abort();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = Z_OK;
  while (stream.avail_out > 0 && status == Z_OK) status = inflate(&stream, Z_NO_FLUSH);
  bool whole = stream.avail_out == 0;
  inflateEnd(&stream);
  if (!whole) Disagree(where, "its deflated data does not inflate to its declared size");
  return out;
}

uint32_t U32(const std::string& b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

// The one difference the check keeps on purpose: with a data descriptor it takes each local
// CRC or size that is 0 or the central one, as Info-ZIP writes them when streaming, while
// libzip 1.7 wants all three at 0. A copy with those agreeing local values at 0 (plain
// archives only, no zip64), for libzip to judge the rest.
std::string WithDescriptorValuesZeroed(std::string b) {
  if (b.size() < 22) return b;
  size_t end = b.size() - 22;
  while (end > 0 && !(U32(b, end) == 0x06054b50 && end + 22 + U16(b, end + 20) == b.size())) --end;
  if (U32(b, end) != 0x06054b50) return b;
  size_t count = U16(b, end + 10);
  size_t at = U32(b, end + 16);
  for (size_t i = 0; i < count && at <= end && end - at >= 46; ++i) {
    if (U32(b, at) != 0x02014b50) break;
    size_t local = U32(b, at + 42);
    if (local < end && end - local >= 30 && U32(b, local) == 0x04034b50 &&
        (U16(b, local + 6) & 0x0008)) {
      for (size_t field : {14, 18, 22})  // CRC, compressed size, size
        if (U32(b, local + field) == U32(b, at + field + 2)) b.replace(local + field, 4, 4, '\0');
    }
    at += 46 + U16(b, at + 28) + U16(b, at + 30) + U16(b, at + 32);
  }
  return b;
}

// Opens `bytes` in libzip with its consistency checks; nullptr with `what` when it refuses.
zip_t* Open(const std::string& bytes, std::string& what) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) std::abort();
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    what = zip_error_strerror(&error);
    zip_source_free(source);
  }
  zip_error_fini(&error);
  return archive;
}

void ExpectOpens(const std::string& original, const std::string& where, int depth, uint64_t limit) {
  std::string what;
  std::string bytes = original;
  zip_t* archive = Open(bytes, what);
  if (!archive) {
    bytes = WithDescriptorValuesZeroed(original);
    archive = Open(bytes, what);
  }
  if (!archive) Disagree(where, what);
  std::unique_ptr<zip_t, decltype(&zip_discard)> owner(archive, &zip_discard);
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count && depth < platform::ZipCheck::kMaxNestingDepth; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0)
      Disagree(where, std::string("no stat for an entry: ") + zip_strerror(archive));
    std::string_view name = stat.name ? stat.name : "";
    if (!IsNestedArchive(name) || stat.size > limit) continue;
    std::string nested = where + "/" + std::string(name);
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
    if (!file) Disagree(nested, std::string("cannot open it: ") + zip_strerror(archive));
    std::string raw(static_cast<size_t>(stat.comp_size), '\0');
    zip_int64_t got = zip_fread(file, raw.data(), raw.size());
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(raw.size())) Disagree(nested, "cannot read it whole");
    std::string inner = stat.comp_method == ZIP_CM_DEFLATE ? Inflate(raw, stat.size, nested) : raw;
    ExpectOpens(inner, nested, depth + 1, limit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tessary_fuzz::EnsureWorld();
  std::string bytes(tessary_fuzz::Bytes(data, size));
  std::string path = tessary_fuzz::WriteScratch("download.mcaddon", bytes);
  if (platform::ZipCheck::Check(path)) return 0;
  ExpectOpens(bytes, "the file", 0, kFixedInflateBytes + kInflateBytesPerInputByte * size);
  return 0;
}
