// The import's bounds on what an archive may cost: an entry or a whole file past the limits, and
// an entry that holds more than it states, are refused with nothing written.
#include "app/editor_tools/addon_importer.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/files/zip_tree_writer.h"
#include "tests/fixtures/temp_dir.h"

namespace EditorScripts::AddonPageScripts {
namespace {

namespace fs = std::filesystem;
using tessary_test::ReadFile;
using tessary_test::TempDir;
using tessary_test::WriteFile;

// The least a pack needs here: a header and one data module. At well over 64 bytes it also serves
// the manifest limit case below.
const std::string kManifest =
    R"({"header": {"name": "Big", "uuid": "243e060e-b188-4e20-82c0-058be55602d2",
        "version": [1, 0, 0]},
        "modules": [{"type": "data", "uuid": "9591f32f-717c-40de-98f6-48eed3441bb6",
                     "version": [1, 0, 0]}]})";

// Overwrites four bytes in place, low byte first as ZIP stores its numbers: 1000 (0x3E8) becomes
// E8 03 00 00. The length stays the same, so the other offsets in the archive still hold. The
// caller must leave four bytes from `at` on.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class AddonImporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = dir.File("game");
    fs::create_directories(game);
  }

  // A deflated pack whose one data file is `bytes` zeros: a few hundred bytes of archive.
  std::string ZeroPack(uint64_t bytes) {
    // The tree to pack has a folder of its own, so the archive written to `dir` never becomes part
    // of its own input.
    TempDir folder;
    WriteFile(folder.File("manifest.json"), kManifest);
    fs::create_directories(folder.File("data"));
    WriteFile(folder.File("data/zeros.bin"), std::string(bytes, '\0'));
    std::string path = dir.File("zeros.mcpack");
    // With no such file yet, remove just returns false, so a first call works like a repeated one.
    fs::remove(path);
    platform::ZipTreeWriter::WriteTree(folder.Path(), path);
    return path;
  }

  // Joins the refusing findings only, one per line; with none the text is empty and a search for a
  // message in it fails.
  std::string Refusals(const AddonImporter::Result& result) {
    std::string text;
    for (const auto& finding : result.findings)
      if (finding.IsRefusal()) text += finding.Text() + "\n";
    return text;
  }

  // Lists folders as well as files, so even an empty folder left behind by a refused import shows
  // up.
  std::set<std::string> GameListing() {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(game))
      names.insert(entry.path().string());
    return names;
  }

  // Archives lie directly in `dir`, beside `game` and not in it, so they never appear in
  // GameListing.
  TempDir dir;
  std::string game;
};

TEST_F(AddonImporterTest, EntriesAndFilesPastTheLimitsAreRefused) {
  std::string pack = ZeroPack(1 << 20);
  ASSERT_LT(fs::file_size(pack), 16u * 1024) << "a small file that unpacks large";
  struct Case {
    const char* what;
    AddonFileCheck::Limits limits;
    const char* says;
  };
  // Each case tightens one limit and leaves the others at their defaults. In the second, the zeros
  // alone are exactly 1048576 bytes, equal to the limit; the manifest's bytes push the total over
  // it.
  const Case cases[] = {
      {"one entry",
       {.maxEntryBytes = 512 * 1024},
       "zeros.mcpack/data/zeros.bin: unpacks to 1048576 bytes, more than the limit of 524288 bytes "
       "[rule entry-size]"},
      {"the whole file",
       {.maxTotalBytes = 1 << 20},
       "zeros.mcpack: unpacks to more than the limit of 1048576 bytes in all [rule entry-size]"},
      {"the manifest",
       {.maxManifestBytes = 64},
       "zeros.mcpack/manifest.json: entry 'manifest.json'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AddonImporter::Result result = AddonImporter::Import(pack, game, c.limits);
    EXPECT_TRUE(result.Refused());
    EXPECT_NE(Refusals(result).find(c.says), std::string::npos) << Refusals(result);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_TRUE(GameListing().empty()) << *GameListing().begin();
  }
  // The same archive passes here, so the refusals above come from the limits. This import runs
  // last because the loop expects an empty game folder.
  EXPECT_FALSE(AddonImporter::Import(pack, game).Refused()) << "within the default limits";
}

// The central directory and the local header agree on a size that the deflated data exceeds:
// the unpacking stops at the stated size and the file is refused, nothing placed.
TEST_F(AddonImporterTest, AnEntryHoldingMoreThanItStatesIsRefused) {
  std::string bytes = ReadFile(ZeroPack(1 << 20));
  const uint32_t stated = 1000;
  size_t patched = 0;
  // In a local header the unpacked size is at offset 22 and the name starts at 30; the name check
  // leaves the manifest's header alone.
  for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
       at = bytes.find("PK\x03\x04", at + 4)) {
    if (bytes.compare(at + 30, 14, "data/zeros.bin") == 0)
      PutU32(bytes, at + 22, stated), ++patched;
  }
  // The central directory repeats the entry with the size at offset 24 and the name at 46.
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
       at = bytes.find("PK\x01\x02", at + 4)) {
    if (bytes.compare(at + 46, 14, "data/zeros.bin") == 0)
      PutU32(bytes, at + 24, stated), ++patched;
  }
  // One local header and one central record; any other count means the archive was not altered as
  // intended and the refusal would prove nothing.
  ASSERT_EQ(patched, 2u);
  std::string lying = dir.File("lying.mcpack");
  WriteFile(lying, bytes);
  AddonImporter::Result result = AddonImporter::Import(lying, game);
  EXPECT_TRUE(result.Refused());
  EXPECT_NE(Refusals(result).find("holds more than its stated 1000 bytes"), std::string::npos)
      << Refusals(result);
  EXPECT_TRUE(GameListing().empty()) << *GameListing().begin();
}

}  // namespace
}  // namespace EditorScripts::AddonPageScripts
