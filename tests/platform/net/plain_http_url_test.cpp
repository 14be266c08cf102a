// Which locations the plain client takes, what it sends for them, and how a Location header
// resolves against them.
#include "platform/net/plain_http_url.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PlainHttpUrlTest, OnlyHttpToAnAddressIsTaken) {
  // Rows for refused URLs leave the defaults, which the loop does not read.
  struct Case {
    const char* url;
    bool taken;
    const char* host = "";
    uint16_t port = 0;
    const char* target = "";
    const char* hostHeader = "";
  };
  // The scheme matches in any case, port 80 is filled in but left out of the Host header, ":81?q"
  // gets "/" in front of its query, and a fragment is dropped. IPv6 brackets are gone from the
  // host but back in the header. Ports 0 and 65536 fall just outside the range taken.
  const std::vector<Case> cases = {
      {"http://127.0.0.1:8080/a/b?q=1", true, "127.0.0.1", 8080, "/a/b?q=1", "127.0.0.1:8080"},
      {"HTTP://10.1.2.3/x", true, "10.1.2.3", 80, "/x", "10.1.2.3"},
      {"http://127.0.0.1", true, "127.0.0.1", 80, "/", "127.0.0.1"},
      {"http://127.0.0.1:81?q", true, "127.0.0.1", 81, "/?q", "127.0.0.1:81"},
      {"http://127.0.0.1/p#fragment", true, "127.0.0.1", 80, "/p", "127.0.0.1"},
      {"http://[::1]:9000/x", true, "::1", 9000, "/x", "[::1]:9000"},
      {"http://[2001:db8::7]/", true, "2001:db8::7", 80, "/", "[2001:db8::7]"},
      {"https://127.0.0.1/x", false},
      {"http://localhost:8080/x", false},
      {"http://example.invalid/x", false},
      {"file:///tmp/x", false},
      {"/tmp/x", false},
      {"http://user@127.0.0.1/x", false},
      {"http://127.1/x", false},
      {"http://0x7f.0.0.1/x", false},
      {"http://127.0.0.1:/x", false},
      {"http://127.0.0.1:0/x", false},
      {"http://127.0.0.1:65536/x", false},
      {"http://127.0.0.1:80a/x", false},
      {"http://[::1/x", false},
      {"http://[::1]x/", false},
      {"http://[fe80::1%25eth0]/", false},
      {"http://127.0.0.1/a b", false},
      {"http://127.0.0.1/\xc3\xa9", false},
      {"http:/127.0.0.1/x", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto url = PlainHttpUrl::Parse(c.url);
    ASSERT_EQ(url.has_value(), c.taken);
    if (!url) continue;
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
    EXPECT_EQ(url->HostHeader(), c.hostHeader);
    // The text of a parsed URL must parse again and come out the same.
    EXPECT_EQ(PlainHttpUrl::Parse(url->Text())->Text(), url->Text());
  }
}

TEST(PlainHttpUrlTest, LocationsResolveAgainstTheRequest) {
  auto base = *PlainHttpUrl::Parse("http://127.0.0.1:8080/a/b/c?q=1");
  // Relative paths start from /a/b/, the base without its last segment and query, so "../d" gives
  // /a/d. Surplus ".." steps stop at the root. "?other" keeps the path and replaces the query,
  // while the empty location keeps both.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"http://10.0.0.1/x", "http://10.0.0.1/x"},
      {"HTTPS://host.invalid/y", "HTTPS://host.invalid/y"},
      {"ftp://127.0.0.1/z", "ftp://127.0.0.1/z"},
      {"//localhost:9/p", "http://localhost:9/p"},
      {"/root?x", "http://127.0.0.1:8080/root?x"},
      {"?other", "http://127.0.0.1:8080/a/b/c?other"},
      {"d", "http://127.0.0.1:8080/a/b/d"},
      {"./d/", "http://127.0.0.1:8080/a/b/d/"},
      {"../d", "http://127.0.0.1:8080/a/d"},
      {"../../../../d", "http://127.0.0.1:8080/d"},
      {"..", "http://127.0.0.1:8080/a/"},
      {"/x/./y/../z#frag", "http://127.0.0.1:8080/x/z"},
      {"e//f", "http://127.0.0.1:8080/a/b/e//f"},
      {"", "http://127.0.0.1:8080/a/b/c?q=1"},
  };
  // The result is compared as text and not as a parsed URL, so it can also be a location that
  // Parse refuses, such as ftp or a host name.
  for (const auto& [location, expected] : cases) EXPECT_EQ(base.Resolve(location), expected);
}

}  // namespace
}  // namespace platform
