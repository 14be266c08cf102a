// The archive check on archives built byte by byte here: extra fields that run past their
// record, deflated nested packs (one far larger than the check's budget for repeated passes,
// one past the budget itself, one whose directory outgrows the end kept in memory), and nested
// packs checked where no scratch file can be written.
// libzip, the reader the fuzz target holds the check to, is asked about the same bytes.
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/zip_check.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/platform/files/scratch_disk.h"

namespace platform {
namespace {

using tessary_test::TempDir;
using tessary_test::WriteFile;

const std::string kManifest = R"({"format_version": 2, "header": {"name": "pack"}})";

void Add16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>(v >> 8 & 0xFF);
}
void Add32(std::string& b, uint32_t v) {
  Add16(b, v & 0xFFFF);
  Add16(b, v >> 16);
}

// One extra field: its id, the length it claims, and the bytes that follow.
std::string Field(uint16_t id, uint16_t claimed, const std::string& body) {
  std::string b;
  Add16(b, id);
  Add16(b, claimed);
  return b + body;
}
// An extended-timestamp field (0x5455) with a modification time, as Info-ZIP writes it.
const std::string kTimestamp = Field(0x5455, 5, std::string("\x01\x00\x00\x00\x60", 5));

struct RawEntry {
  std::string name;
  std::string content;  // as the reader gets it
  bool deflate = false;
  std::string localExtra;
  std::string centralExtra;
  uint32_t declaredSize = 0;  // 0: the content's size
};

std::string RawDeflate(const std::string& content) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, content.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// An archive of `entries` in this order, each with the extras given, no data descriptors.
std::string RawArchive(const std::vector<RawEntry>& entries) {
  std::string file, central;
  for (const auto& e : entries) {
    std::string data = e.deflate ? RawDeflate(e.content) : e.content;
    auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.content.data()),
                                           static_cast<uInt>(e.content.size())));
    uint32_t size = e.declaredSize ? e.declaredSize : static_cast<uint32_t>(e.content.size());
    auto common = [&](std::string& b) {
      Add16(b, 20);                 // version needed
      Add16(b, 0);                  // flags
      Add16(b, e.deflate ? 8 : 0);  // method
      Add16(b, 0);                  // time
      Add16(b, 0x21);               // date: 1980-01-01
      Add32(b, crc);
      Add32(b, static_cast<uint32_t>(data.size()));
      Add32(b, size);
      Add16(b, static_cast<uint32_t>(e.name.size()));
    };
    auto offset = static_cast<uint32_t>(file.size());
    Add32(file, 0x04034b50);
    common(file);
    Add16(file, static_cast<uint32_t>(e.localExtra.size()));
    file += e.name + e.localExtra + data;
    Add32(central, 0x02014b50);
    Add16(central, 0x031E);  // made by: Unix
    common(central);
    Add16(central, static_cast<uint32_t>(e.centralExtra.size()));
    Add16(central, 0);  // comment
    Add16(central, 0);  // disk
    Add16(central, 0);  // internal attributes
    Add32(central, 0);  // external attributes
    Add32(central, offset);
    central += e.name + e.centralExtra;
  }
  auto centralAt = static_cast<uint32_t>(file.size());
  file += central;
  Add32(file, 0x06054b50);
  Add32(file, 0);
  Add16(file, static_cast<uint32_t>(entries.size()));
  Add16(file, static_cast<uint32_t>(entries.size()));
  Add32(file, static_cast<uint32_t>(central.size()));
  Add32(file, centralAt);
  Add16(file, 0);
  return file;
}

std::string Pack() {
  return RawArchive({{.name = "manifest.json",
                      .content = kManifest,
                      .localExtra = kTimestamp,
                      .centralExtra = kTimestamp}});
}

// Whether libzip opens the file with its consistency checks.
bool LibzipOpens(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive) zip_discard(archive);
  return archive != nullptr;
}

struct ExtraCase {
  const char* name;
  std::string localExtra;
  std::string centralExtra;
  bool sound;
};

TEST(ZipCheckExtraFieldsTest, EveryFieldLiesInsideItsRecordAsLibzipDemands) {
  const ExtraCase cases[] = {
      {"Timestamps", kTimestamp, kTimestamp, true},
      {"NoExtras", "", "", true},
      // Aligning tools pad the local extra area with fewer zero bytes than a field's header.
      {"ZeroPadding", kTimestamp + std::string(3, '\0'), kTimestamp, true},
      // Found: a central timestamp field claiming 836 bytes of the 5 that follow it.
      {"CentralFieldPastItsRecord", kTimestamp, Field(0x5455, 836, kTimestamp.substr(4)), false},
      {"LocalFieldPastItsRecord", Field(0x7875, 11, std::string(6, '\x01')), kTimestamp, false},
      {"FieldPastTheSecondOne", kTimestamp, kTimestamp + Field(0x7875, 2, std::string(1, 'x')),
       false},
      {"StrayBytesAfterTheLastField", kTimestamp, kTimestamp + "ab", false},
      {"HeaderCutShort", std::string("\x55", 1), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (bool nested : {false, true}) {
      std::string pack = RawArchive({{.name = "manifest.json",
                                      .content = kManifest,
                                      .localExtra = c.localExtra,
                                      .centralExtra = c.centralExtra}});
      std::string path = dir / (nested ? "outer.mcaddon" : "pack.mcpack");
      WriteFile(path, nested ? RawArchive({{.name = "manifest.json", .content = kManifest},
                                           {.name = "pack.mcpack", .content = pack}})
                             : pack);
      auto failure = ZipCheck::Check(path);
      EXPECT_EQ(!failure, c.sound) << (failure ? failure->Text() : "sound");
      if (failure) {
        EXPECT_EQ(failure->check, "extra field") << failure->Text();
        EXPECT_EQ(failure->archive, nested ? "pack.mcpack" : "");
      }
      if (!nested) {
        EXPECT_EQ(LibzipOpens(path), c.sound) << "libzip judges it otherwise";
      }
    }
  }
}

TEST(ZipCheckInflateTest, ALargeDeflatedNestedPackIsInflatedOnce) {
  // 100 MiB inflated, its big entry first: the check reads the end of it, then the header at
  // its start, then the one at its end. Inflating again for each of those went past the budget
  // of 256 MiB and 16 times the file's size.
  constexpr size_t kBig = size_t{100} << 20;
  // A disk of its own, so that the scratch file never meets a shared disk that is full.
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  tessary_test::ScratchDisk dir("160m");
  if (HasFatalFailure()) return;
  std::string path = dir.File("large.mcaddon");
  {
    std::string content(kBig, '\0');
    for (size_t i = 0; i < content.size(); i += 4096) content[i] = static_cast<char>(i >> 12);
    std::string pack = RawArchive({{.name = "big.bin", .content = std::move(content)},
                                   {.name = "manifest.json", .content = kManifest}});
    WriteFile(path, RawArchive({{.name = "manifest.json", .content = kManifest},
                                {.name = "pack.mcpack", .content = pack, .deflate = true}}));
  }
  ASSERT_LT(std::filesystem::file_size(path), kBig / 16) << "the test wants a small outer file";
  auto failure = ZipCheck::Check(path);
  EXPECT_FALSE(failure) << failure->Text();
  // Nothing is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"large.mcaddon"});
}

TEST(ZipCheckInflateTest, ANestedPackDeclaredPastTheBudgetIsRefusedBeforeItIsInflated) {
  // A few hundred bytes that claim 1 GiB inflated: refused on the declared size alone.
  TempDir dir;
  std::string path = dir / "bomb.mcaddon";
  WriteFile(path, RawArchive({{.name = "manifest.json", .content = kManifest},
                              {.name = "pack.mcpack",
                               .content = Pack(),
                               .deflate = true,
                               .declaredSize = uint32_t{1} << 30}}));
  auto failure = ZipCheck::Check(path);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->check, "inflate budget") << failure->Text();
  EXPECT_EQ(failure->archive, "pack.mcpack");
}

TEST(ZipCheckInflateTest, WithoutScratchSpaceNestedPacksAreStillChecked) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  // About 2 MiB inflated from a file of a few KiB on a disk of 256 KiB: the scratch file cannot
  // be written, full or read-only, so the check streams the pack as it reads it.
  std::string padding(size_t{2} << 20, ' ');
  std::string inner = RawArchive({{.name = "manifest.json", .content = kManifest + padding},
                                  {.name = "z.json", .content = kManifest}});
  std::string sound = RawArchive({{.name = "manifest.json", .content = kManifest},
                                  {.name = "pack.mcpack", .content = inner, .deflate = true}});
  std::string damaged = inner;
  damaged[0] = 'X';
  std::string broken = RawArchive({{.name = "manifest.json", .content = kManifest},
                                   {.name = "pack.mcpack", .content = damaged, .deflate = true}});
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "full");
    tessary_test::ScratchDisk disk("256k");
    if (HasFatalFailure()) return;
    WriteFile(disk.File("sound.mcaddon"), sound);
    WriteFile(disk.File("broken.mcaddon"), broken);
    if (readOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    auto failure = ZipCheck::Check(disk.File("sound.mcaddon"));
    EXPECT_FALSE(failure) << failure->Text();
    failure = ZipCheck::Check(disk.File("broken.mcaddon"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->check, "local header") << failure->Text();
    EXPECT_EQ(failure->archive, "pack.mcpack");
  }
}

TEST(ZipCheckInflateTest, ANestedDirectoryPastTheKeptEndTakesAThirdPass) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  // 2000 entries of long names: a central directory of about 290 KiB, more than the end of the
  // inflated pack that the check keeps, so the local headers take a third pass: into a scratch
  // file where there is room, streamed again where there is none. A damaged header far in is
  // found either way.
  std::vector<RawEntry> entries{{.name = "manifest.json", .content = kManifest}};
  for (int i = 0; i < 2000; ++i)
    entries.push_back(
        {.name = "textures/" + std::string(88, 'a') + std::to_string(1000 + i), .content = "x"});
  std::string inner = RawArchive(entries);
  std::string damaged = inner;
  size_t headerAt = inner.find("textures/" + std::string(88, 'a') + "2500") - 30;
  ASSERT_EQ(damaged.substr(headerAt, 4), std::string("PK\x03\x04", 4));
  damaged[headerAt] = 'X';
  auto outer = [](const std::string& pack) {
    return RawArchive({{.name = "manifest.json", .content = kManifest},
                       {.name = "pack.mcpack", .content = pack, .deflate = true}});
  };
  for (const char* size : {"8m", "256k"}) {
    SCOPED_TRACE(size);
    tessary_test::ScratchDisk disk(size);
    if (HasFatalFailure()) return;
    WriteFile(disk.File("sound.mcaddon"), outer(inner));
    WriteFile(disk.File("broken.mcaddon"), outer(damaged));
    ASSERT_LT(std::filesystem::file_size(disk.File("sound.mcaddon")), inner.size() / 4);
    auto failure = ZipCheck::Check(disk.File("sound.mcaddon"));
    EXPECT_FALSE(failure) << failure->Text();
    failure = ZipCheck::Check(disk.File("broken.mcaddon"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->check, "local header") << failure->Text();
    EXPECT_EQ(failure->archive, "pack.mcpack");
  }
}

}  // namespace
}  // namespace platform
