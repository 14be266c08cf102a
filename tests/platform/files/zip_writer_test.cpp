// ZIP archives of a folder, checked with an independent reader (Info-ZIP's unzip) run as a child.
#include "platform/files/zip_writer.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/shell_quote.h"
#include "tests/platform/files/scratch_disk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using tessary_test::ReadFile;
using tessary_test::ScratchDisk;
using tessary_test::TempDir;
using tessary_test::WriteFile;

using tessary_test::Quote;

// Runs a shell command; its exit status and what it printed on both streams.
std::pair<int, std::string> Shell(const std::string& command) {
  // The redirect is appended to the text, so stderr arrives through the same pipe and a failed
  // expectation can show it. The command goes through a shell, which is why callers pass paths
  // through Quote.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  // Each chunk is appended by its length, not as a C string, so zero bytes in an extracted file
  // survive the comparison with the original.
  char buffer[4096];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  // pclose waits for the child and returns a wait status, not an exit code. A child ended by a
  // signal has no exit code and gives -1, which callers see as nonzero.
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Splits at newlines, without an empty element after a final one: "a\nb\n" gives {"a", "b"}, and
// empty text gives an empty list. Blank lines in the middle are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The names come in the order of the archive's directory, one per line, so comparing the result
// also checks the order of the entries.
std::vector<std::string> EntryNames(const std::string& archive) {
  auto [status, output] = Shell("unzip -Z1 " + Quote(archive));
  EXPECT_EQ(status, 0) << output;
  return Lines(output);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class ZipWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running. A missing program makes the shell exit
    // with 127, which lands here too.
    if (Shell("unzip -v").first != 0) GTEST_SKIP() << "unzip is not installed";
  }
  TempDir dir;
};

TEST_F(ZipWriterTest, FilesAreStoredAtTheRootByName) {
  std::string binary;
  // The pattern repeats every 251 bytes, a prime, so it never lines up with blocks of a
  // power-of-two size: a lost or swapped block would change the content.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>(i % 251);
  fs::create_directory(dir.File("work"));
  WriteFile(dir.File("work/b.mcworld"), binary);
  WriteFile(dir.File("work/a.mcpack"), "pack");
  WriteFile(dir.File("work/мир.mcaddon"), "addon");
  WriteFile(dir.File("work/empty.mcpack"), "");
  fs::create_directory(dir.File("work/sub"));
  WriteFile(dir.File("work/sub/hidden.mcpack"), "not archived");

  ZipWriter::WriteFolder(dir.File("work"), dir.File("out.mcaddon"));

  std::string archive = dir.File("out.mcaddon");
  // The files were created in another order, so the list has to be sorted. The Cyrillic name comes
  // last because its UTF-8 bytes are above ASCII, and neither the subfolder nor its file appears.
  EXPECT_EQ(EntryNames(archive),
            (std::vector<std::string>{"a.mcpack", "b.mcworld", "empty.mcpack", "мир.mcaddon"}));
  auto [testStatus, testOutput] = Shell("unzip -tq " + Quote(archive));
  EXPECT_EQ(testStatus, 0) << testOutput;  // CRCs and structure check out
  auto [infoStatus, info] = Shell("unzip -Z -v " + Quote(archive));
  ASSERT_EQ(infoStatus, 0) << info;
  size_t stored = 0;
  for (const auto& line : Lines(info)) {
    if (line.find("compression method:") == std::string::npos) continue;
    EXPECT_NE(line.find("none (stored)"), std::string::npos) << line;
    ++stored;
  }
  // Without this count the loop would also pass when no line of the report matched.
  EXPECT_EQ(stored, 4u);
  EXPECT_EQ(Shell("unzip -p " + Quote(archive) + " b.mcworld").second, binary);
  EXPECT_EQ(Shell("unzip -p " + Quote(archive) + " " + Quote("мир.mcaddon")).second, "addon");
}

TEST_F(ZipWriterTest, ProgressCountsEntriesUpToTheTotal) {
  fs::create_directory(dir.File("work"));
  for (int i = 0; i < 5; ++i) {
    WriteFile(dir.File("work/" + std::to_string(i) + ".mcpack"), std::string(10000, 'p'));
  }
  std::vector<std::pair<size_t, size_t>> calls;
  ZipWriter::WriteFolder(dir.File("work"), dir.File("out.mcaddon"),
                         [&](size_t done, size_t total) { calls.emplace_back(done, total); });
  ASSERT_FALSE(calls.empty());
  // The number of calls is left open: 0, 1, 2, 3, 4, 5 passes and so does 2, 5, but a repeated or
  // falling count fails.
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].second, 5u);
    if (i > 0) {
      EXPECT_GT(calls[i].first, calls[i - 1].first);
    }
  }
  EXPECT_EQ(calls.back().first, 5u);
}

TEST_F(ZipWriterTest, EmptyFolderGivesAnEmptyArchive) {
  fs::create_directory(dir.File("work"));
  ZipWriter::WriteFolder(dir.File("work"), dir.File("out.mcaddon"));
  // The status is not checked because unzip reports an empty archive as a warning with a nonzero
  // exit code.
  auto [status, output] = Shell("unzip -l " + Quote(dir.File("out.mcaddon")));
  EXPECT_NE(output.find("zipfile is empty"), std::string::npos) << output;
}

TEST_F(ZipWriterTest, AnExistingArchiveIsNeverReplaced) {
  fs::create_directory(dir.File("work"));
  WriteFile(dir.File("work/a.mcpack"), "pack");
  WriteFile(dir.File("out.mcaddon"), "someone's file");
  EXPECT_THROW(ZipWriter::WriteFolder(dir.File("work"), dir.File("out.mcaddon")), IOError);
  EXPECT_EQ(ReadFile(dir.File("out.mcaddon")), "someone's file");
}

TEST_F(ZipWriterTest, MissingFolderIsDirectoryNotFound) {
  EXPECT_THROW(ZipWriter::WriteFolder(dir.File("none"), dir.File("out.mcaddon")),
               DirectoryNotFoundError);
  EXPECT_FALSE(fs::exists(dir.File("out.mcaddon")));
}

TEST_F(ZipWriterTest, FullDiskFailsAndLeavesNoArchiveOrTemporaryFile) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  ScratchDisk disk("64k");
  fs::create_directory(dir.File("work"));
  // The source lies outside the small disk, so only the archive can run out of room. One repeated
  // letter would compress to far less than 64 KiB; stored, it cannot fit.
  WriteFile(dir.File("work/big.mcworld"), std::string(256 * 1024, 'w'));

  EXPECT_THROW(ZipWriter::WriteFolder(dir.File("work"), disk.File("out.mcaddon")), DiskFullError);
  // The whole folder is listed, so a leftover under whatever temporary name is found.
  EXPECT_TRUE(FolderEntries(disk.Path()).empty());
}

TEST_F(ZipWriterTest, ReadOnlyTargetIsAccessDenied) {
  TESSARY_IN_PRIVATE_MOUNT_NAMESPACE();
  ScratchDisk disk("64k");
  ASSERT_TRUE(disk.MakeReadOnly());
  fs::create_directory(dir.File("work"));
  WriteFile(dir.File("work/a.mcpack"), "pack");
  EXPECT_THROW(ZipWriter::WriteFolder(dir.File("work"), disk.File("out.mcaddon")),
               AccessDeniedError);
}

TEST_F(ZipWriterTest, ThrowingProgressCancelsTheWrite) {
  fs::create_directory(dir.File("work"));
  WriteFile(dir.File("work/a.mcpack"), std::string(100000, 'a'));
  WriteFile(dir.File("work/b.mcpack"), std::string(100000, 'b'));
  // Throws at the first call, whatever the counts, and its own exception type has to reach the
  // caller unchanged.
  auto cancel = [](size_t, size_t) { throw InvalidOperationError("stop"); };
  EXPECT_THROW(ZipWriter::WriteFolder(dir.File("work"), dir.File("out.mcaddon"), cancel),
               InvalidOperationError);
  EXPECT_FALSE(fs::exists(dir.File("out.mcaddon")));
}

}  // namespace
}  // namespace platform
