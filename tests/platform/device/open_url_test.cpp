// Opening an address with the system: the desktop opener gets it as one argument, untouched by
// any shell, and the forms an opener would misread are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/device/device.h"
#include "platform/files/paths.h"
#include "tests/fixtures/app_fixture.h"

namespace {

using tessary_test::ReadFile;
using tessary_test::WriteFile;

// Sets a real shell script as the desktop opener, calls OpenUrl, and compares what the script
// received with what was asked for. A test sets the opener through UseOpener, then looks at the
// returned value, the recorded events and the file `args` that the script leaves in the data
// folder. The script runs apart from the test, so OpenerArguments keeps running frames until that
// file appears. Events pile up across calls, so the tests that loop clear them before each
// address.
class OpenUrlTest : public tessary_test::AppFixture {
 protected:
  // An opener that writes each argument on a line of `args`, then marks that it is done.
  std::string RecordingOpener() {
    const std::string script = data.File("opener.sh");
    // The list goes to args.tmp first and is renamed at the end, so once `args` exists it is
    // complete.
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                          data.File("args.tmp") + "\"\nmv \"" + data.File("args.tmp") + "\" \"" +
                          data.File("args") + "\"\n");
    chmod(script.c_str(), 0755);
    return script;
  }
  void UseOpener(const std::string& command) {
    // Starts from the current settings, so that Configure changes only the opener.
    auto settings = platform::Device::GetSettings();
    settings.openUrlWith = command;
    platform::Device::Configure(settings);
  }
  std::string OpenerArguments() {
    const std::string path = data.File("args");
    // If the file never appears, this fails the test and the empty string is returned instead of
    // reading a missing file.
    EXPECT_TRUE(FramesUntil([&] { return platform::Paths::FileExists(path); }));
    return platform::Paths::FileExists(path) ? ReadFile(path) : "";
  }
};

TEST_F(OpenUrlTest, TheAddressReachesTheOpenerAsOneArgumentUntouched) {
  const std::string pwned = data.File("pwned");
  const char* addresses[] = {
      "https://store.invalid/store/apps/details?id=com.velthorn.tessary",
      "https://a.invalid/x y?q=1&r=$(touch PWNED);`touch PWNED`|touch PWNED 'quoted' \"dq\"",
  };
  for (std::string url : addresses) {
    SCOPED_TRACE(url);
    // Each marker becomes the full path of the file checked below, so any of the three embedded
    // commands would leave that file behind if a shell ran it.
    std::string::size_type at;
    while ((at = url.find("PWNED")) != std::string::npos) url.replace(at, 5, pwned);
    // A list left by the previous address would end the wait at once and be compared with the
    // wrong address.
    std::remove(data.File("args").c_str());
    events.clear();
    UseOpener(RecordingOpener() + " --new-window");
    EXPECT_TRUE(platform::Device::OpenUrl(url));
    EXPECT_EQ(OpenerArguments(), "--new-window\n" + url + "\n");
    ASSERT_EQ(Events("open_url").size(), 1u);
    EXPECT_EQ(Events("open_url")[0]["url"], url);
    EXPECT_FALSE(platform::Paths::FileExists(pwned));
  }
}

TEST_F(OpenUrlTest, AnEmptyAddressOrOneThatLooksLikeAnOptionIsRefused) {
  UseOpener(RecordingOpener());
  for (const char* url : {"", "-", "--help", "-x https://a.invalid"}) {
    SCOPED_TRACE(url);
    events.clear();
    EXPECT_FALSE(platform::Device::OpenUrl(url));
    EXPECT_TRUE(Events("open_url").empty());
    EXPECT_EQ(Texts("log", "level"), std::vector<std::string>{"error"});
  }
  // A refusal gives nothing to wait for, so a few frames give a wrongly started opener the chance
  // to write `args`.
  Frames(3);
  EXPECT_FALSE(platform::Paths::FileExists(data.File("args")));
}

TEST_F(OpenUrlTest, AnEmptyOpenerOpensNothingButTheRequestIsLogged) {
  UseOpener("");
  EXPECT_TRUE(platform::Device::OpenUrl("https://a.invalid/"));
  EXPECT_EQ(Texts("open_url", "url"), std::vector<std::string>{"https://a.invalid/"});
  EXPECT_TRUE(Events("log").empty());
}

TEST_F(OpenUrlTest, TheStorePageIsBuiltFromTheBuildsHostAndTheReportedPackage) {
  EXPECT_EQ(platform::Device::StoreWebHost(), "https://store.invalid");
  EXPECT_EQ(platform::Device::PackageId(), "com.velthorn.tessary");
  auto settings = platform::Device::GetSettings();
  settings.packageId = "org.example.other";
  platform::Device::Configure(settings);
  EXPECT_EQ(platform::Device::PackageId(), "org.example.other");
}

}  // namespace
