#pragma once
// Which locations the plain HTTP client takes: http:// to an IP literal (IPv4 dotted, IPv6 in
// brackets), with an optional port. Everything else (https://, file://, host names, even
// "localhost", user info) goes to libcurl, whose libraries cost ~10 ms before a first request
// (docs/http.md). Internal to platform/net.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PlainHttpUrl {
  std::string host;  // the literal without brackets: "127.0.0.1", "::1"
  bool ipv6 = false;
  uint16_t port = 80;
  std::string target;  // path and query as sent: "/a/b?q"

  // Null for any location the plain client does not take.
  static std::optional<PlainHttpUrl> Parse(std::string_view url);

  // The Host header's value: the literal (bracketed for IPv6), with the port unless it is 80.
  std::string HostHeader() const;
  // "http://" + HostHeader() + target.
  std::string Text() const;
  // The absolute location a Location header names, resolved against this one (an absolute
  // URL, "//authority...", "/path", "?query" or a relative path; dot segments removed).
  std::string Resolve(std::string_view location) const;
};

// The scheme of an absolute URL, lower-cased; empty when `url` has none.
std::string UrlScheme(std::string_view url);

}  // namespace platform
