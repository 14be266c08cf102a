/*
 * Parses the URLs the plain client can take and resolves redirect targets against them. Parse
 * checks the scheme and the bytes, splits off the authority, accepts only an address that
 * inet_pton reads, and builds the target without its fragment; whatever it declines comes back as
 * nullopt. HostHeader feeds both Text and Resolve, so all three spell the authority alike. Resolve
 * returns text, which has to go through Parse again before it can serve as a PlainHttpUrl.
 */
#include "platform/net/plain_http_url.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kHttp = "http://";
constexpr uint16_t kDefaultPort = 80;

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// RFC 3986 5.2.4, on a path without its query.
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  bool trailingSlash = false;
  size_t at = 0;
  // The <= lets the empty name after a final slash count, which keeps "/a/" as it is. In
  // "/a/b/../c" the ".." removes b and gives "/a/c"; "/a/b/.." ends on it and gives "/a/".
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view segment = path.substr(at, slash - at);
    trailingSlash = false;
    if (segment == "..") {
      // Going above the root is ignored, so "/../a" becomes "/a".
      if (!kept.empty()) kept.pop_back();
      trailingSlash = true;
    } else if (segment == ".") {
      trailingSlash = true;
    } else if (at != 0 || !segment.empty()) {  // the empty name before the leading slash
      kept.push_back(segment);
    }
    at = slash + 1;
  }
  std::string out;
  for (auto segment : kept) {
    out += '/';
    out += segment;
  }
  if (trailingSlash || out.empty()) out += '/';
  return out;
}

}  // namespace

std::string UrlScheme(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    // Refuses a colon that belongs to a later part: in "a/b:c" the slash comes first, so the text
    // has no scheme.
    if (!IsSchemeChar(url[i])) return {};
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  }
  return scheme;
}

std::optional<PlainHttpUrl> PlainHttpUrl::Parse(std::string_view url) {
  if (UrlScheme(url) != "http" || url.substr(4, 3) != "://") return std::nullopt;
  // Bytes that curl escapes or refuses stay with curl, so both read a location alike.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
      return std::nullopt;
  std::string_view rest = url.substr(kHttp.size());
  size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view tail = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);

  PlainHttpUrl out;
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(authority.substr(1, close - 1));
    out.ipv6 = true;
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
      // An empty portText means below that no port was given, so a bare colon has to be declined
      // here.
      if (portText.empty()) return std::nullopt;
    }
    in6_addr address;
    if (::inet_pton(AF_INET6, out.host.c_str(), &address) != 1) return std::nullopt;
  } else {
    size_t colon = authority.find(':');
    out.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return std::nullopt;
    }
    in_addr address;
    // Only the dotted quad: curl's other IPv4 spellings ("127.1", "0x7f.1") stay with curl.
    if (::inet_pton(AF_INET, out.host.c_str(), &address) != 1) return std::nullopt;
  }
  if (!portText.empty()) {
    unsigned port = 0;
    // The whole text must be a number from 1 to 65535: "0080" is 80, while "80x" and "70000" are
    // declined.
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
      return std::nullopt;
    out.port = static_cast<uint16_t>(port);
  }
  tail = tail.substr(0, tail.find('#'));
  if (tail.empty() || tail.front() == '?') out.target = "/";
  out.target += tail;
  return out;
}

std::string PlainHttpUrl::HostHeader() const {
  std::string text = ipv6 ? "[" + host + "]" : host;
  if (port != kDefaultPort) text += ":" + std::to_string(port);
  return text;
}

std::string PlainHttpUrl::Text() const {
  return std::string(kHttp) + HostHeader() + target;
}

std::string PlainHttpUrl::Resolve(std::string_view location) const {
  location = location.substr(0, location.find('#'));
  if (!UrlScheme(location).empty()) return std::string(location);
  if (location.substr(0, 2) == "//") return "http:" + std::string(location);
  std::string origin = std::string(kHttp) + HostHeader();
  std::string_view path = target;
  // The query goes first, because a slash inside it would mislead the rfind below.
  path = path.substr(0, path.find('?'));
  // An empty reference, or one that was only a fragment, names this same location, query included.
  if (location.empty()) return origin + target;
  if (location.front() == '?') return origin + std::string(path) + std::string(location);
  std::string_view query;
  size_t mark = location.find('?');
  // The query is set aside so that dots and slashes in it are left alone.
  if (mark != std::string_view::npos) {
    query = location.substr(mark);
    location = location.substr(0, mark);
  }
  std::string merged;
  if (location.front() == '/') {
    merged = std::string(location);
  } else {
    // Replaces the last name of the base path: "/a/b?q" and "../c" merge to "/a/../c", which ends
    // as "/c".
    merged = std::string(path.substr(0, path.rfind('/') + 1)) + std::string(location);
  }
  return origin + RemoveDotSegments(merged) + std::string(query);
}

}  // namespace platform
