// What the host maps at exec: the media and HTTP libraries and their dozens of companions open at
// run time, on threads of their own, so none of them is paid for before main.
#include <gtest/gtest.h>

#include "tests/fixtures/host_run.h"
#include "tests/fixtures/temp_dir.h"

namespace {

TEST(StartLibrariesTest, NeitherSdlNorCurlIsMappedAtExec) {
  tessary_test::TempDir dir;
  for (std::string program : {TESSARY_EXE, TESSARY_TOOLS_EXE}) {
    // The dynamic loader lists what it would map and stops (what ldd asks it for).
    auto run = tessary_test::RunHost(
        "LD_TRACE_LOADED_OBJECTS=1 " + program + " > '" + dir.File("maps.txt") + "'",
        dir.File("none.jsonl"), dir.File("err.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::string mapped = tessary_test::ReadFile(dir.File("maps.txt"));
    EXPECT_NE(mapped.find("libc.so"), std::string::npos) << mapped;
    for (const char* library : {"libSDL2", "libcurl", "libX11", "libfreetype", "libpulse"})
      EXPECT_EQ(mapped.find(library), std::string::npos) << program << " maps " << library << ":\n"
                                                         << mapped;
  }
}

}  // namespace
