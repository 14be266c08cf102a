// File operations against real folders, including a full and a read-only file system.
#include "platform/files/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/platform/files/scratch_disk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using tessary_test::ReadFile;
using tessary_test::ScratchDisk;
using tessary_test::TempDir;
using tessary_test::WriteFile;

// ---- Names ------------------------------------------------------------------------------------

TEST(FileOpsNames, PartsOfPaths) {
  // The extension runs from the last dot of the file name and includes it, so "/a/b/x.mcworld.zip"
  // gives ".zip" and the stem "x.mcworld". Dots in folder names do not count, as "dir.d/noext"
  // shows.
  struct Case {
    const char* path;
    const char* extension;
    const char* fileName;
    const char* withoutExtension;
    const char* directory;
  };
  // The edge rows fix the less obvious rules. A final dot gives no extension, yet it is dropped
  // from the stem. A name that begins with its only dot is all extension and has an empty stem. A
  // doubled slash leaves no slash on the directory, while the root folder keeps its own.
  const Case cases[] = {
      {"folder/addon.mcpack", ".mcpack", "addon.mcpack", "addon", "folder"},
      {"/a/b/x.mcworld.zip", ".zip", "x.mcworld.zip", "x.mcworld", "/a/b"},
      {"x.mcworld", ".mcworld", "x.mcworld", "x", ""},
      {"Addon.MCPACK", ".MCPACK", "Addon.MCPACK", "Addon", ""},
      {"dir.d/noext", "", "noext", "noext", "dir.d"},
      {"/root.txt", ".txt", "root.txt", "root", "/"},
      {"a//b.txt", ".txt", "b.txt", "b", "a"},
      {"trailing.", "", "trailing.", "trailing", ""},
      {".hidden", ".hidden", ".hidden", "", ""},
      {"folder/", "", "", "", "folder"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileOps::Extension(c.path), c.extension);
    EXPECT_EQ(FileOps::FileName(c.path), c.fileName);
    EXPECT_EQ(FileOps::FileNameWithoutExtension(c.path), c.withoutExtension);
    EXPECT_EQ(FileOps::DirectoryName(c.path), c.directory);
  }
}

TEST(FileOpsNames, ToLowerCoversTheScriptsOfLanguageCodes) {
  struct Case {
    const char* text;
    const char* lower;
  };
  // The rows cover Latin, Cyrillic and Greek letters whose two cases lie at different distances: Р
  // and р are 0x20 apart, Ё and ё 0x50, Ł and ł just 1. The sign × lies among the accented
  // capitals in Unicode but has no lower case, so it must stay. The literals with invalid bytes
  // are split so that the B after \xFF is not read as another hex digit.
  const Case cases[] = {
      {"EN", "en"},
      {"Ru-12_x", "ru-12_x"},
      {"РУ", "ру"},
      {"ЁЖИК ЇЄ", "ёжик їє"},
      {"ҐАНОК", "ґанок"},
      {"ÀÉÎÕÜ ×", "àéîõü ×"},
      {"ŁÓDŹ ŚĆ", "łódź ść"},
      {"ΑΒΓ ΆΏ", "αβγ άώ"},
      {"already lower, 日本", "already lower, 日本"},
      {"A\xFF"
       "B\xD0",
       "a\xFF"
       "b\xD0"},  // invalid bytes stay as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FileOps::ToLower(c.text), c.lower);
  }
}

TEST(FileOpsNames, RandomFileNamesAreFreshEightDotThreeNames) {
  const std::regex shape("[a-z0-9]{8}\\.[a-z0-9]{3}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string name = FileOps::RandomFileName();
    EXPECT_TRUE(std::regex_match(name, shape)) << name;
    seen.insert(name);
  }
  // The set drops repeats, so a single repeated name would bring the count below 200.
  EXPECT_EQ(seen.size(), 200u);
}

// ---- Reading text -----------------------------------------------------------------------------

TEST(FileOpsReadAllText, DecodesToValidUtf8) {
  struct Case {
    // Only the name is a plain C string. The contents are std::string because some rows hold zero
    // bytes, and for those the `s` suffix keeps the literal from ending at the first zero.
    const char* name;
    std::string bytes;
    std::string text;
  };
  using namespace std::string_literals;
  // In the surrogate pair row, 3D D8 00 DE reads as D83D DE00 in little-endian order, which is
  // U+1F600, or F0 9F 98 80 in UTF-8. Broken input never throws; it becomes U+FFFD (EF BF BD). A
  // sequence cut after a valid start, such as E2 82, gives one mark for both bytes, whereas C0 AF
  // gives two and ED A0 80 three, since no byte there continues a valid start.
  const Case cases[] = {
      {"plain UTF-8 keeps carriage returns", "en\r\n\xD0\x9F", "en\r\n\xD0\x9F"},
      {"empty file", "", ""},
      {"UTF-8 mark dropped",
       "\xEF\xBB\xBF"
       "en",
       "en"},
      {"UTF-16 little endian",
       "\xFF\xFE"
       "e\0n\0\x1F\x04"s,
       "en\xD0\x9F"},
      {"UTF-16 big endian", "\xFE\xFF\0e\0n"s, "en"},
      {"UTF-16 surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"UTF-16 lone surrogate and odd byte",
       "\xFF\xFE\x3D\xD8"
       "a\0x"s,
       "\xEF\xBF\xBD"
       "a\xEF\xBF\xBD"},
      {"invalid byte",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"cut sequence at the end", "ok\xE2\x82", "ok\xEF\xBF\xBD"},
      {"overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File("text.txt");
    WriteFile(path, c.bytes);
    EXPECT_EQ(FileOps::ReadAllText(path), c.text);
  }
}

TEST(FileOpsReadAllText, SizeLimitStopsTheRead) {
  struct Case {
    const char* name;
    std::string path;  // empty: a file of `size` bytes in a fresh folder
    size_t size;
    size_t limit;
    bool fits;
  };
  // The limit is inclusive: 100 bytes pass under a limit of 100, and 101 do not. The size in the
  // device row is never compared, because no read of it may succeed.
  const Case cases[] = {
      {"exactly the limit", "", 100, 100, true},
      {"one byte over", "", 101, 100, false},
      {"under a limit of a buffer and more", "", 70000, 70001, true},
      {"over a limit of a buffer and more", "", 70002, 70001, false},
      // No size to trust up front: the read itself stops at the limit.
      {"endless device", "/dev/zero", 0, 1000, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.path.empty() ? dir.File("sized.txt") : c.path;
    if (c.path.empty()) WriteFile(path, std::string(c.size, 'a'));
    // Both readers must keep the same limit. The file holds only the letter a, so decoding leaves
    // the length unchanged and one size check serves for text and bytes alike.
    for (bool text : {true, false}) {
      try {
        std::string read =
            text ? FileOps::ReadAllText(path, c.limit) : FileOps::ReadAllBytes(path, c.limit);
        EXPECT_TRUE(c.fits) << "read " << read.size() << " bytes";
        EXPECT_EQ(read.size(), c.size);
      } catch (const IOError& e) {
        EXPECT_FALSE(c.fits) << e.what();
        // The limit error must be a plain IOError and not a type derived from it, and its message
        // must give the limit in bytes.
        EXPECT_EQ(typeid(e), typeid(IOError));
        EXPECT_NE(std::string(e.what()).find("limit of " + std::to_string(c.limit) + " bytes"),
                  std::string::npos)
            << e.what();
      }
    }
  }
}

// ---- Listing, copying, moving -----------------------------------------------------------------

TEST(FileOpsFolders, ListFilesGivesFilesDirectlyInsideSortedByName) {
  TempDir dir;
  WriteFile(dir.File("b.mcpack"), "b");
  WriteFile(dir.File("a.txt"), "a");
  WriteFile(dir.File("C.zip"), "c");
  fs::create_directory(dir.File("sub"));
  WriteFile(dir.File("sub/inner.mcpack"), "i");
  // Links are judged by what they point to: the one to a file is listed, while the dangling one
  // and the one to a folder are left out.
  fs::create_symlink(dir.File("b.mcpack"), dir.File("link.mcpack"));
  fs::create_symlink(dir.File("missing"), dir.File("dangling"));
  fs::create_directory_symlink(dir.File("sub"), dir.File("sublink"));

  // The order is by byte value, so the capital in C.zip (0x43) sorts before the a in a.txt (0x61).
  // The results carry the folder's path, not bare names.
  std::vector<std::string> expected = {dir.File("C.zip"), dir.File("a.txt"), dir.File("b.mcpack"),
                                       dir.File("link.mcpack")};
  EXPECT_EQ(FileOps::ListFiles(dir.Path()), expected);
  // A trailing slash on the folder is accepted, and inner.mcpack is found only when its own folder
  // is listed.
  EXPECT_TRUE(FileOps::ListFiles(dir.File("sub/")).size() == 1);
}

TEST(FileOpsFolders, CopyKeepsBytesModeAndTimes) {
  TempDir dir;
  std::string content;
  // The 17 bytes past 3 MiB make a copy that works in round blocks finish with a partial one, and
  // the changing byte pattern reveals blocks that are shifted or left out.
  for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i) content += static_cast<char>(i * 7 % 256);
  WriteFile(dir.File("source.bin"), content);
  ::chmod(dir.File("source.bin").c_str(), 0640);
  // Two days back is far from the present, so a copy that merely got the current time cannot pass.
  // The time is set after the content, since writing would renew it.
  auto old = fs::last_write_time(dir.File("source.bin")) - std::chrono::hours(48);
  fs::last_write_time(dir.File("source.bin"), old);

  FileOps::Copy(dir.File("source.bin"), dir.File("copy.bin"));

  EXPECT_EQ(ReadFile(dir.File("copy.bin")), content);
  EXPECT_EQ(ReadFile(dir.File("source.bin")), content);
  // Mode 0640 means read and write for the owner and read for the group. The mask leaves only the
  // permission bits in the comparison.
  EXPECT_EQ(fs::status(dir.File("copy.bin")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::last_write_time(dir.File("copy.bin")), old);
}

TEST(FileOpsFolders, MoveRenamesWithinAFolder) {
  TempDir dir;
  WriteFile(dir.File("x.mcworld.zip"), "world");
  FileOps::Move(dir.File("x.mcworld.zip"), dir.File("x.mcworld"));
  EXPECT_FALSE(fs::exists(dir.File("x.mcworld.zip")));
  EXPECT_EQ(ReadFile(dir.File("x.mcworld")), "world");
}

TEST(FileOpsFolders, CreateAndDeleteFolders) {
  TempDir dir;
  // One call creates the missing parents a and a/b as well.
  FileOps::CreateDirectory(dir.File("a/b/c"));
  FileOps::CreateDirectory(dir.File("a/b/c"));  // existing is fine
  EXPECT_TRUE(fs::is_directory(dir.File("a/b/c")));

  // A link inside the doomed folder must not take its target with it.
  fs::create_directory(dir.File("keep"));
  WriteFile(dir.File("keep/precious.mcpack"), "p");
  WriteFile(dir.File("a/b/c/file"), "f");
  fs::create_directory_symlink(dir.File("keep"), dir.File("a/b/keep-link"));

  FileOps::DeleteDirectoryRecursive(dir.File("a"));
  EXPECT_FALSE(fs::exists(dir.File("a")));
  EXPECT_EQ(ReadFile(dir.File("keep/precious.mcpack")), "p");
}

// ---- Failures ---------------------------------------------------------------------------------

// Exactly E, not merely one of its family: a missing folder reported as a missing file misleads.
template <class E>
void ExpectThrows(const std::function<void()>& action, const char* what) {
  SCOPED_TRACE(what);
  try {
    action();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    // The typeid of a reference to a polymorphic object gives the type actually thrown, so an
    // error derived from E fails here although a catch of E would take it. An exception outside
    // the Error family is not caught and fails the test through the framework.
    EXPECT_EQ(typeid(error), typeid(E)) << error.TypeName() << ": " << error.what();
  }
}

TEST(FileOpsFailures, MissingAndWrongPathsThrowTheirErrorTypes) {
  TempDir dir;
  WriteFile(dir.File("file"), "content");
  WriteFile(dir.File("other"), "other");

  // This and the next call separate the two ways of being missing: the folder exists but the file
  // does not, or the folder itself is absent.
  ExpectThrows<FileNotFoundError>([&] { FileOps::ReadAllText(dir.File("nope.txt")); },
                                  "read a missing file");
  ExpectThrows<DirectoryNotFoundError>([&] { FileOps::ReadAllText(dir.File("no/such.txt")); },
                                       "read in a missing folder");
  ExpectThrows<IOError>([&] { FileOps::ReadAllText(dir.Path()); }, "read a folder");
  ExpectThrows<DirectoryNotFoundError>([&] { FileOps::ListFiles(dir.File("none")); },
                                       "list a missing folder");
  // A file given where a folder is needed counts as a missing folder, not as a general IOError.
  ExpectThrows<DirectoryNotFoundError>([&] { FileOps::ListFiles(dir.File("file")); },
                                       "list a file");
  ExpectThrows<FileNotFoundError>([&] { FileOps::Copy(dir.File("nope"), dir.File("x")); },
                                  "copy a missing file");
  ExpectThrows<DirectoryNotFoundError>([&] { FileOps::Copy(dir.File("file"), dir.File("none/x")); },
                                       "copy into a missing folder");
  // Copy and Move never replace an existing target. The contents read at the end confirm that both
  // files survive the refusals.
  ExpectThrows<IOError>([&] { FileOps::Copy(dir.File("file"), dir.File("other")); },
                        "copy over an existing file");
  ExpectThrows<FileNotFoundError>([&] { FileOps::Move(dir.File("nope"), dir.File("x")); },
                                  "move a missing file");
  ExpectThrows<DirectoryNotFoundError>([&] { FileOps::Move(dir.File("file"), dir.File("none/x")); },
                                       "move into a missing folder");
  ExpectThrows<IOError>([&] { FileOps::Move(dir.File("file"), dir.File("other")); },
                        "move over an existing file");
  ExpectThrows<IOError>([&] { FileOps::CreateDirectory(dir.File("file")); },
                        "create a folder over a file");
  ExpectThrows<DirectoryNotFoundError>([&] { FileOps::DeleteDirectoryRecursive(dir.File("none")); },
                                       "delete a missing folder");

  // Nothing was overwritten or lost on the way.
  EXPECT_EQ(ReadFile(dir.File("file")), "content");
  EXPECT_EQ(ReadFile(dir.File("other")), "other");
  // The failed copy and the failed move both named x as their target, and neither may leave an
  // empty file there.
  EXPECT_FALSE(fs::exists(dir.File("x")));
}

TEST(FileOpsFailures, FullDiskFailsTheCopyAndLeavesNoPartialFile) {
  // This stays the first statement: outside the namespace the macro starts the test again and
  // returns, so anything above it would run in both passes.
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  ScratchDisk disk("64k");
  TempDir dir;
  // 256 KiB is four times what the 64 KiB disk can hold, so the copy cannot finish there.
  WriteFile(dir.File("big.mcworld"), std::string(256 * 1024, 'w'));

  ExpectThrows<DiskFullError>([&] { FileOps::Copy(dir.File("big.mcworld"), disk.File("big")); },
                              "copy onto a full disk");
  // The target must be gone after the failure, or a cut-off file could later be taken for a whole
  // one.
  EXPECT_FALSE(fs::exists(disk.File("big")));
}

TEST(FileOpsFailures, ReadOnlyFileSystemDeniesChanges) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  ScratchDisk disk("64k");
  // The disk has to be filled before the remount, because nothing can be written to it afterwards.
  WriteFile(disk.File("a.mcpack"), "a");
  fs::create_directory(disk.File("folder"));
  // An assertion rather than an expectation: on a disk that is still writable, the calls below
  // would succeed and change it.
  ASSERT_TRUE(disk.MakeReadOnly());
  // The copy's source lies on a writable file system, so the denial can only come from the target.
  TempDir dir;
  WriteFile(dir.File("b.mcpack"), "b");

  ExpectThrows<AccessDeniedError>([&] { FileOps::Copy(dir.File("b.mcpack"), disk.File("b")); },
                                  "copy");
  // Both names are on the read-only disk, so this covers a plain rename within one file system.
  ExpectThrows<AccessDeniedError>([&] { FileOps::Move(disk.File("a.mcpack"), disk.File("a")); },
                                  "rename");
  ExpectThrows<AccessDeniedError>([&] { FileOps::CreateDirectory(disk.File("new")); },
                                  "create folder");
  ExpectThrows<AccessDeniedError>([&] { FileOps::DeleteDirectoryRecursive(disk.File("folder")); },
                                  "delete folder");
  // Reading still works, and the refused rename and delete left the file and the folder where they
  // were.
  EXPECT_EQ(FileOps::ReadAllText(disk.File("a.mcpack")), "a");
  EXPECT_TRUE(fs::is_directory(disk.File("folder")));
}

TEST(FileOpsFailures, MoveAcrossFileSystemsCopiesThenRemovesAndStillRefusesToReplace) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  // The scratch disk is a mount of its own, so a plain rename between it and this folder is
  // impossible and Move has to copy and then remove the source.
  ScratchDisk disk("64k");
  TempDir dir;
  WriteFile(dir.File("a.mcpack"), "pack");
  WriteFile(dir.File("b.mcpack"), "new");
  WriteFile(disk.File("b.mcpack"), "old");

  FileOps::Move(dir.File("a.mcpack"), disk.File("a.mcpack"));
  EXPECT_FALSE(fs::exists(dir.File("a.mcpack")));
  EXPECT_EQ(ReadFile(disk.File("a.mcpack")), "pack");

  // The refusal to replace must hold on the copying route too. The source keeps "new" and the
  // target "old", so the source is not removed when nothing was copied.
  ExpectThrows<IOError>([&] { FileOps::Move(dir.File("b.mcpack"), disk.File("b.mcpack")); },
                        "move over an existing file on another file system");
  EXPECT_EQ(ReadFile(dir.File("b.mcpack")), "new");
  EXPECT_EQ(ReadFile(disk.File("b.mcpack")), "old");
}

}  // namespace
}  // namespace platform
