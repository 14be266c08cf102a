#pragma once
// Addresses as they may be written down (event log, log lines, crash reports): the user info and
// the query string, where accounts put passwords and tokens, are hidden.
#include <string>

namespace platform {

// "https://user:secret@host/path?token=x#top" -> "https://host/path?…"; a fragment goes too. An
// address without a scheme (a plain path) is kept as it is.
std::string RedactedUrl(const std::string& url);
// `text` with every appearance of `url`, and of its user info, replaced by the redacted form.
std::string RedactUrlIn(std::string text, const std::string& url);

}  // namespace platform
