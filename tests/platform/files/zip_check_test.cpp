// The ZIP structure check against real archives: our own writer's, Info-ZIP's (deflated,
// streamed with data descriptors, forced zip64), the packaged demo add-on, and precise damage
// to each record the check reads.
#include "platform/files/zip_check.h"

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/zip_files.h"

namespace platform {
namespace {

using tessary_test::AddonArchiveBytes;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;
using tessary_test::ZipArchiveBytes;

// A table of archives drives one parameterised test: each row builds its bytes, the test writes
// them to a fresh folder, and the check's answer is compared with the check and the nested archive
// the row names. Damaged rows start from a sound archive and overwrite fields at their ZIP record
// offsets, finding the directory through the end record. The byte helpers keep the length
// unchanged, so every other offset still holds after an edit.
const std::string kManifest = R"({"format_version": 2, "header": {"name": "pack"}})";

uint32_t Get32(const std::string& b, size_t at) {
  // The cast through unsigned char keeps a byte such as 0xE9 from being sign-extended and setting
  // all the higher bits.
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}
uint16_t Get16(const std::string& b, size_t at) {
  // Two zero bytes stand in for the upper half, so Get32 can read a field that ends the string: 2E
  // 00 becomes 2E 00 00 00, which is 46.
  return static_cast<uint16_t>(Get32(b.substr(at, 2) + std::string(2, '\0'), 0));
}
void Put32(std::string& b, size_t at, uint32_t v) {
  // Low byte first, as ZIP stores numbers: 0x17FFFFFF is written as FF FF FF 17.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& b, size_t at, uint16_t v) {
  for (int i = 0; i < 2; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
// Our writer puts no comment, so the end record is the last 22 bytes.
size_t EndAt(const std::string& b) {
  return b.size() - 22;
}
size_t CentralAt(const std::string& b) {
  // The end record holds the directory's offset at byte 16. A row that edits that field must read
  // it first.
  return Get32(b, EndAt(b) + 16);
}
size_t SecondCentralAt(const std::string& b) {
  size_t first = CentralAt(b);
  // A central record is 46 fixed bytes, then name, extra field and comment, whose lengths stand at
  // 28, 30 and 32. With a 13-byte name and nothing else, the next record starts 59 bytes on.
  return first + 46 + Get16(b, first + 28) + Get16(b, first + 30) + Get16(b, first + 32);
}

// Runs `command` in `folder` through the shell; fails the test when it fails.
void Shell(const std::string& folder, const std::string& command) {
  // The folder stands in single quotes, so its path must not contain one.
  std::string line = "cd '" + folder + "' && " + command + " 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  int status = ::pclose(pipe);
  // A fatal assertion leaves only this function, so callers carry on after a failed command; the
  // test has to ask HasFailure itself.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << ": " << output;
}

// An archive made by Info-ZIP's zip from a manifest and a nested pack of our own writer.
std::string InfoZipArchive(const std::string& options) {
  // The options carry the whole tail of the command line, inputs and any pipeline included, and
  // must leave the result in out.zip. The runs of spaces give deflate something to shrink.
  TempDir folder;
  WriteFile(folder / "manifest.json", kManifest + std::string(4000, ' '));
  WriteFile(folder / "pack.mcpack",
            ZipArchiveBytes({{"manifest.json", kManifest + std::string(20000, ' ')}}));
  Shell(folder.Path(), "zip -q " + options);
  return ReadFile(folder / "out.zip");
}

std::string Nested(const std::string& name, const std::string& inner) {
  return ZipArchiveBytes({{"manifest.json", kManifest}, {name, inner}});
}

// Every occurrence of the name `from` (local and central) becomes `to`, of the same length.
std::string Renamed(std::string b, const std::string& from, const std::string& to) {
  // Equal lengths keep the recorded offsets and name lengths true. The search resumes one byte
  // further on, so it ends even when the new name contains the old one.
  for (size_t at = b.find(from); at != std::string::npos; at = b.find(from, at + 1))
    b.replace(at, from.size(), to);
  return b;
}

struct Case {
  const char* name;
  // A function rather than the bytes, so an archive is built, and zip run, only inside the test
  // that needs it, where a failure counts against that test.
  std::function<std::string()> bytes;
  const char* check;    // "" when the archive is sound
  const char* archive;  // the nested archive that fails, "" for the file itself
};

// The case's name in test listings, instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class ZipCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(ZipCheckTest, FindsTheFailedCheck) {
  const Case& c = GetParam();
  TempDir dir;
  std::string path = dir / "file.mcaddon";
  std::string bytes = c.bytes();
  // If zip failed, the bytes are not the archive the row describes, and judging them would only
  // add a misleading second failure.
  if (HasFailure()) return;
  WriteFile(path, bytes);
  auto failure = ZipCheck::Check(path);
  if (std::string(c.check).empty()) {
    // The message after << is evaluated only when the expectation fails, so an empty result is not
    // dereferenced here.
    EXPECT_FALSE(failure) << failure->Text();
    EXPECT_EQ(ZipCheck::FailureText(path), "");
    return;
  }
  // Fatal, because the lines below dereference the result.
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->check, c.check) << failure->Text();
  EXPECT_EQ(failure->archive, c.archive) << failure->Text();
  EXPECT_NE(ZipCheck::FailureText(path).find("'" + std::string(c.check) + "'"), std::string::npos);
}

// A row names a single expected check, so its damage must leave the other records in agreement, or
// a different check may answer first.
const Case kCases[] = {
    // Sound archives.
    {"DemoAddon",
     [] {
       return ReadFile(std::string(TESSARY_SOURCE_DIR) + "/content/assets/tessary-demo.mcaddon");
     },
     "", ""},
    {"StoredNested", [] { return AddonArchiveBytes(); }, "", ""},
    {"DeflatedNested", [] { return InfoZipArchive("-9 out.zip manifest.json pack.mcpack"); }, "",
     ""},
    {"StreamedWithDataDescriptors",
     [] { return InfoZipArchive("- manifest.json pack.mcpack | cat > out.zip"); }, "", ""},
    {"ForcedZip64", [] { return InfoZipArchive("-fz out.zip manifest.json pack.mcpack"); }, "", ""},
    {"TwoLevelsDeep",
     [] {
       return Nested("outer.mcpack",
                     Nested("inner.mcworld", ZipArchiveBytes({{"manifest.json", kManifest}})));
     },
     "", ""},
    // Not an archive, or not a whole one.
    {"HtmlPage", [] { return std::string("<!doctype html><html><body>Sign in</body></html>\n"); },
     "end record", ""},
    {"EmptyFile", [] { return std::string(); }, "end record", ""},
    {"CutInHalf",
     [] {
       std::string b = AddonArchiveBytes();
       return b.substr(0, b.size() / 2);
     },
     "end record", ""},
    {"CutByOneByte",
     [] {
       std::string b = AddonArchiveBytes();
       return b.substr(0, b.size() - 1);
     },
     "end record", ""},
    {"NoEntries", [] { return ZipArchiveBytes({}); }, "entry count", ""},
    // Records that disagree or point astray.
    {"CentralDirectoryMoved",
     [] {
       std::string b = AddonArchiveBytes();
       Put32(b, EndAt(b) + 16, static_cast<uint32_t>(CentralAt(b) - 1));
       return b;
     },
     "central directory", ""},
    {"MoreEntriesThanItHolds",
     [] {
       std::string b = AddonArchiveBytes();
       // Both counts, for this disk and in total, are raised together, so they still agree with
       // each other and only the directory falls short.
       Put16(b, EndAt(b) + 8, 3);
       Put16(b, EndAt(b) + 10, 3);
       return b;
     },
     "central directory", ""},
    {"LocalHeaderSignature",
     [] {
       std::string b = AddonArchiveBytes();
       b[0] = 'X';
       return b;
     },
     "local header", ""},
    {"LocalHeaderName",
     [] {
       std::string b = AddonArchiveBytes();
       b[30] ^= 1;
       return b;
     },
     "local header", ""},
    {"LocalHeaderSize",
     [] {
       std::string b = AddonArchiveBytes();
       Put32(b, 18, Get32(b, 18) + 1);
       return b;
     },
     "local header", ""},
    {"LocalHeaderPastTheEntries",
     [] {
       std::string b = AddonArchiveBytes();
       // The first entry's header now starts 10 bytes before the directory. Its 30 fixed bytes
       // would run 20 bytes into the directory.
       Put32(b, CentralAt(b) + 42, static_cast<uint32_t>(CentralAt(b) - 10));
       return b;
     },
     "entry bounds", ""},
    {"DataPastTheEntries",
     [] {
       std::string b = AddonArchiveBytes();
       // Compressed and uncompressed sizes are changed alike in the local and central headers, so
       // no mismatch hides the overrun. The value stays below 0xFFFFFFFF, which would mark a zip64
       // size.
       Put32(b, 18, 0x7fffffff);
       Put32(b, 22, 0x7fffffff);
       Put32(b, CentralAt(b) + 20, 0x7fffffff);
       Put32(b, CentralAt(b) + 24, 0x7fffffff);
       return b;
     },
     "entry bounds", ""},
    {"TwoEntriesOnOneHeader",
     [] {
       std::string b = AddonArchiveBytes();
       // Offset 0 is where the first entry's local header lies, so two directory records now claim
       // the same bytes.
       Put32(b, SecondCentralAt(b) + 42, 0);
       return b;
     },
     "overlapping entries", ""},
    // What libzip's consistency check refuses too.
    {"LocalModificationTime",
     [] {
       std::string b = AddonArchiveBytes();
       b[10] ^= 1;
       return b;
     },
     "local header", ""},
    {"LocalNeedsALaterVersion",
     [] {
       std::string b = AddonArchiveBytes();
       // The local version is taken from the central one plus one, so it is later whatever version
       // the writer puts there.
       Put16(b, 4, static_cast<uint16_t>(Get16(b, CentralAt(b) + 6) + 1));
       return b;
     },
     "local header", ""},
    {"ForcedZip64LocalSizeNotSaturated",
     [] {
       // Found by the zip_libzip target: the local zip64 field's size (always present there)
       // stood in for a local size that was not saturated, and that wrong size passed.
       std::string b = InfoZipArchive("-fz out.zip manifest.json pack.mcpack");
       Put32(b, 22, 0x17FFFFFF);
       return b;
     },
     "local header", ""},
    {"TwoEntriesOfOneName",
     [] {
       return Renamed(ZipArchiveBytes({{"a.json", "1"}, {"b.json", "2"}}), "b.json", "a.json");
     },
     "entry names", ""},
    {"NulInAName",
     [] {
       // The explicit length 6 keeps the bytes after the NUL; a plain literal would end at "a".
       return Renamed(ZipArchiveBytes({{"a.json", "1"}}), "a.json", std::string("a\0json", 6));
     },
     "entry names", ""},
    {"Utf8FlagOnALatin1Name",
     [] {
       std::string b = Renamed(ZipArchiveBytes({{"cafe.json", "1"}}), "cafe.json", "caf\xE9.json");
       // Bit 11 declares the name UTF-8, and it is set in both headers so that the flags agree. E9
       // followed by a dot is not valid UTF-8.
       Put16(b, 6, Get16(b, 6) | 0x0800);
       Put16(b, CentralAt(b) + 8, Get16(b, CentralAt(b) + 8) | 0x0800);
       return b;
     },
     "entry names", ""},
    // Nested archives.
    {"NestedHtml", [] { return Nested("pack.mcpack", "<html>portal</html>"); }, "end record",
     "pack.mcpack"},
    {"NestedUpperCaseName", [] { return Nested("World.MCWORLD", "not a world"); }, "end record",
     "World.MCWORLD"},
    {"NestedCutShort",
     [] {
       std::string pack = AddonArchiveBytes();
       // The cut takes the 22-byte end record and 8 bytes before it. It happens before wrapping,
       // so the outer archive itself is sound.
       return Nested("pack.mcpack", pack.substr(0, pack.size() - 30));
     },
     "end record", "pack.mcpack"},
    {"NestedDamagedLocalHeader",
     [] {
       std::string pack = AddonArchiveBytes();
       pack[0] = 'X';
       return Nested("outer.mcpack", Nested("inner.mcpack", pack));
     },
     "local header", "outer.mcpack/inner.mcpack"},
    {"DeflatedNestedShorterThanDeclared",
     [] {
       // The stream ends well before the size both headers declare.
       std::string b = InfoZipArchive("-9 out.zip pack.mcpack");
       // The declared size grows by 1000 in both headers, so they agree and only inflating the
       // stream shows the shortfall.
       Put32(b, 22, Get32(b, 22) + 1000);
       Put32(b, CentralAt(b) + 24, Get32(b, CentralAt(b) + 24) + 1000);
       return b;
     },
     "nested data", "pack.mcpack"},
    {"TooDeep",
     [] { return Nested("a.mcpack", Nested("b.mcpack", Nested("c.mcpack", AddonArchiveBytes()))); },
     "nesting depth", "a.mcpack/b.mcpack"},
};

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Archives, ZipCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZipCheckFileTest, AMissingFileFailsTheReadCheck) {
  TempDir dir;
  auto failure = ZipCheck::Check(dir / "absent.mcaddon");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->check, "read");
}

}  // namespace
}  // namespace platform
