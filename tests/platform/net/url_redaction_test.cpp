// What of an address may be written down.
#include "platform/net/url_redaction.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UrlRedactionTest, UserInfoAndQueryAreHidden) {
  struct Case {
    const char* url;
    const char* shown;
  };
  const Case cases[] = {
      {"https://host/path/a.mcaddon", "https://host/path/a.mcaddon"},
      {"https://host/a?token=x", "https://host/a?\u2026"},
      {"http://user:secret@host:8080/a", "http://host:8080/a"},
      {"http://user:se@cret@host/a?b=c#d", "http://host/a?\u2026"},
      {"https://host/a#part", "https://host/a"},
      {"https://host?x=1", "https://host?\u2026"},
      {"http://host/a@b", "http://host/a@b"},  // an @ in the path is no user info
      {"/data/assets/a.mcaddon", "/data/assets/a.mcaddon"},
      {"file:///data/a?b.mcaddon", "file:///data/a?\u2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(RedactedUrl(c.url), c.shown) << c.url;
}

TEST(UrlRedactionTest, TextsNamingTheAddressLoseItsSecrets) {
  std::string url = "https://bob:hunter2@cdn.example/pack.mcaddon?sig=abc123";
  std::string text = RedactUrlIn("GET " + url + " failed; user bob:hunter2@ and ?sig=abc123", url);
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
  EXPECT_EQ(text.find("abc123"), std::string::npos) << text;
  EXPECT_NE(text.find("https://cdn.example/pack.mcaddon?\u2026"), std::string::npos) << text;
}

}  // namespace
}  // namespace platform
