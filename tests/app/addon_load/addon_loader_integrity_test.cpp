// The add-on's record names its size and SHA-256: a load checks the whole file against them
// before it is handed over, from a server and from the packaged assets alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/scene_error.h"
#include "platform/core/scene_loader.h"
#include "platform/files/app_folders.h"
#include "platform/net/sha256.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/loader_fixture.h"
#include "tests/fixtures/zip_files.h"

namespace {

using AddonLoad::AddonLoadResult;

// Gives the digest in the form the record's ModSha256 takes, and the one whose first digits the
// tests look for in crash reports.
std::string DigestOf(const std::string& bytes) {
  platform::Sha256 digest;
  digest.Update(bytes.data(), bytes.size());
  return digest.HexDigest();
}

class AddonLoaderIntegrityTest : public tessary_test::LoaderFixture {
 protected:
  tessary_test::HttpTestServer server;
};

// Holds one record, the size and digest of `archive`, against four sources that all load under the
// same name. Two deliver the recorded bytes; the other two must fail, one as a different but sound
// archive and one as no archive.
TEST_F(AddonLoaderIntegrityTest, AFileThatIsNotTheRecordsIsNeverHandedOver) {
  const std::string archive = tessary_test::AddonArchiveBytes(50000);
  const std::string other = tessary_test::AddonArchiveBytes(60000);
  const std::string digest = DigestOf(archive);
  server.Route("/pack.mcaddon", {.body = archive});
  server.Route("/page.mcaddon", {.body = "<html>a portal's page</html>"});
  tessary_test::WriteFile(assets + "/pack.mcaddon", archive);
  tessary_test::WriteFile(assets + "/stale.mcaddon", other);
  struct Case {
    const char* name;
    std::string url;
    AddonLoadResult result;
    bool archiveCheck;  // the crash report is the archive check's
  };
  const std::string assetsUrl = platform::AppFolders::AssetsUrl();
  const Case cases[] = {
      {"served, matching", server.Url("/pack.mcaddon"), AddonLoadResult::Success, false},
      {"packaged, matching", assetsUrl + "/pack.mcaddon", AddonLoadResult::Success, false},
      {"packaged, another sound archive", assetsUrl + "/stale.mcaddon",
       AddonLoadResult::UnknownError, false},
      {"served, no archive at all: as the archive check says", server.Url("/page.mcaddon"),
       AddonLoadResult::ConnectionError, true},
  };
  // Set once: the record stays on the loader for all the cases below.
  loader->ModSize = archive.size();
  loader->ModSha256 = AddonLoad::Sha256Hex{digest};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A matching case leaves its file behind. Without this removal the next failing case would
    // find that file and the check that none exists would fail.
    std::filesystem::remove(DataFile("pack.mcaddon"));
    events.clear();
    results.clear();
    StartLoad(c.url, "pack.mcaddon");
    RunUntilEnded(1);
    EXPECT_EQ(results, std::vector<AddonLoadResult>{c.result});
    if (c.result == AddonLoadResult::Success) {
      EXPECT_EQ(tessary_test::ReadFile(DataFile("pack.mcaddon")), archive);
      EXPECT_TRUE(CrashReports().empty());
      continue;
    }
    EXPECT_FALSE(std::filesystem::exists(DataFile("pack.mcaddon")));
    ASSERT_EQ(CrashReports().size(), 1u);
    std::string message = CrashReports()[0]["message"];
    if (c.archiveCheck) {
      // The page also differs from the record in size and digest, yet the report has to be the
      // archive check's, which says more about what arrived.
      EXPECT_NE(message.find("ZIP archive check"), std::string::npos) << message;
    } else {
      // The report shows the start of both digests, the recorded one and the one found, so a stale
      // package can be told from its message.
      EXPECT_NE(message.find(digest.substr(0, 12)), std::string::npos) << message;
      EXPECT_NE(message.find(DigestOf(other).substr(0, 12)), std::string::npos) << message;
    }
  }
  EXPECT_EQ(DataFiles(), std::vector<std::string>{}) << "nothing partial is left";
}

// ModSize and ModSha256 keep their defaults, which must mean that nothing is compared.
TEST_F(AddonLoaderIntegrityTest, ARecordWithoutThemLoadsAsBefore) {
  server.Route("/pack.mcaddon", {.body = tessary_test::AddonArchiveBytes(1000)});
  StartLoad(server.Url("/pack.mcaddon"), "pack.mcaddon");
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::Success});
}

// The values are one digit short, one too long, upper case, the right length with a letter outside
// a to f, and a number in place of a string. Each is wrong in one way only, so each rule is tested
// by itself.
TEST_F(AddonLoaderIntegrityTest, ADigestThatIsNotSixtyFourLowerCaseHexDigitsIsASceneError) {
  const std::string good(64, 'a');
  for (const nlohmann::json& bad :
       nlohmann::json::array({std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'A'),
                              std::string(63, 'a') + "g", 12})) {
    SCOPED_TRACE(bad.dump());
    nlohmann::json scene = {
        {"format", 1},
        {"objects",
         {{{"name", "Other"},
           {"components",
            {{{"type", "AddonLoad.AddonLoader"}, {"fields", {{"ModSha256", bad}}}}}}}}}};
    // The field is checked while the scene is read, so a bad record surfaces at load time and not
    // at the first download.
    EXPECT_THROW(platform::SceneLoader::LoadJson(scene, "bad.json", runtime->GetScene()),
                 platform::SceneError);
  }
}

// The served body is a sound archive, so what fails is putting the file in place, where a folder
// already has its name.
TEST_F(AddonLoaderIntegrityTest, AFolderWhereTheAddonGoesIsAnUnknownError) {
  std::filesystem::create_directories(DataFile("pack.mcaddon"));
  server.Route("/pack.mcaddon", {.body = tessary_test::AddonArchiveBytes(1000)});
  StartLoad(server.Url("/pack.mcaddon"), "pack.mcaddon");
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::UnknownError});
  EXPECT_EQ(Messages(), std::vector<std::string>{"unknown"});
  ASSERT_EQ(CrashReports().size(), 1u);
  EXPECT_EQ(CrashReports()[0]["type"], "IsDirectoryError");
  // Cleaning up after the failure must not remove what stood there before the load.
  EXPECT_TRUE(std::filesystem::is_directory(DataFile("pack.mcaddon")));
}

}  // namespace
