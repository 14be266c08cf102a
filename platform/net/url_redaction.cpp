#include "platform/net/url_redaction.h"

namespace platform {

namespace {

constexpr const char* kHidden = "?\u2026";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The user info of `url` with its "@" ("user:secret@"), or "".
std::string UserInfo(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  auto start = scheme + 3;
  auto end = url.find_first_of("/?#", start);
  auto at = url.rfind('@', end == std::string::npos ? std::string::npos : end);
  if (at == std::string::npos || at < start) return {};
  return url.substr(start, at + 1 - start);
}

}  // namespace

std::string RedactedUrl(const std::string& url) {
  if (url.find("://") == std::string::npos) return url;
  std::string out = url;
  std::string user = UserInfo(out);
  if (!user.empty()) out.erase(out.find(user), user.size());
  auto rest = out.find_first_of("?#", out.find("://") + 3);
  if (rest != std::string::npos) {
    bool query = out[rest] == '?';
    out.erase(rest);
    if (query) out += kHidden;
  }
  return out;
}

std::string RedactUrlIn(std::string text, const std::string& url) {
  std::string redacted = RedactedUrl(url);
  ReplaceAll(text, url, redacted);
  std::string user = UserInfo(url);
  // curl names the user in some messages; the password never stays.
  if (!user.empty()) ReplaceAll(text, user, "");
  auto query = url.find('?', url.find("://") == std::string::npos ? 0 : url.find("://") + 3);
  if (query != std::string::npos) ReplaceAll(text, url.substr(query), kHidden);
  return text;
}

}  // namespace platform
