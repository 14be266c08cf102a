// The loader on a full disk and on storage it may not write: real mounts in a private namespace.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/app_folders.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/loader_fixture.h"
#include "tests/fixtures/mount_namespace.h"
#include "tests/fixtures/zip_files.h"

namespace {

using AddonLoad::AddonLoadResult;

class AddonLoaderFaultTest : public tessary_test::LoaderFixture {
 protected:
  // Points the data folder at a fresh mount and loads a file bigger than it can hold.
  void LoadInto(const std::string& size, bool readOnly) {
    std::string folder = data.File("mounted");
    std::filesystem::create_directories(folder);
    tessary_test::MountTmpfs(folder, size, readOnly);
    platform::AppFolders::Set(folder, assets);
    server.Route("/big.mcaddon", {.body = tessary_test::AddonArchiveBytes(2 * 1024 * 1024)});
    StartLoad(server.Url("/big.mcaddon"), "big.mcaddon");
    RunUntilEnded(1);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing partial is left";
  }
  tessary_test::HttpTestServer server;
};

TEST_F(AddonLoaderFaultTest, FullDiskIsDiskIsFullAndReported) {
  if (!tessary_test::InPrivateMountNamespace()) return tessary_test::RerunInPrivateMountNamespace();
  LoadInto("256k", false);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::DiskIsFull});
  EXPECT_EQ(Messages(), std::vector<std::string>{"disk"});
  ASSERT_EQ(CrashReports().size(), 1u);
  EXPECT_EQ(CrashReports()[0]["type"], "DiskFullError");
}

TEST_F(AddonLoaderFaultTest, ReadOnlyStorageIsNoAccessAndReported) {
  if (!tessary_test::InPrivateMountNamespace()) return tessary_test::RerunInPrivateMountNamespace();
  LoadInto("1m", true);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::NoAccess});
  EXPECT_EQ(Messages(), std::vector<std::string>{"noaccess"});
  ASSERT_EQ(CrashReports().size(), 1u);
  EXPECT_EQ(CrashReports()[0]["type"], "AccessDeniedError");
}

}  // namespace
