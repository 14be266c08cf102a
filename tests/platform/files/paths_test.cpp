// The names that may be joined to a folder.
#include "platform/files/paths.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/errors.h"

namespace {

using platform::Paths;

// Runs one table of paths through the two yes-or-no checks of Paths, then through
// CheckRelativePath, which must throw for whatever IsRelativePath turns down. In the table every
// plain name is also a relative path, but not the other way round.
TEST(PathsTest, OnlyPlainNamesAndRelativePathsOfThemStayInsideTheFolder) {
  struct Case {
    std::string path;
    bool plainName;
    bool relativePath;
  };
  // Each part between slashes must be a valid name of its own: "a//b" and "a/" fail on an empty
  // part, while "..x" passes because only a whole ".." is refused. A name of 255 bytes passes and
  // one of 256 does not.
  const Case cases[] = {
      {"logo.png", true, true},
      {".hidden", true, true},
      {"..x", true, true},
      {std::string(255, 'n'), true, true},
      {"images/logo.png", false, true},
      {"a/b/c", false, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"/etc/hostname", false, false},
      {"../x", false, false},
      {"a/../../b", false, false},
      {"a//b", false, false},
      {"a/", false, false},
      {"./a", false, false},
      {std::string("a\0b", 3), false, false},
      {std::string(256, 'n'), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Paths::IsPlainFileName(c.path), c.plainName);
    EXPECT_EQ(Paths::IsRelativePath(c.path), c.relativePath);
    if (c.relativePath) continue;
    try {
      Paths::CheckRelativePath(c.path, "a file");
      ADD_FAILURE() << "accepted";
    } catch (const platform::ArgumentError& e) {
      std::string shown = c.path;
      // The message must show a zero byte as the two characters \0, since what() returns a C
      // string that would end at a raw one.
      if (auto nul = shown.find('\0'); nul != std::string::npos) shown.replace(nul, 1, "\\0");
      EXPECT_NE(std::string(e.what()).find("a file"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("'" + shown + "'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
