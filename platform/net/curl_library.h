#pragma once
// libcurl, opened at its first use instead of at exec: with the libraries it needs (TLS,
// Kerberos, LDAP, SSH...) it is a third of what the dynamic loader would otherwise map and
// relocate before main (docs/benchmarks.md, "Start-up"). Internal to platform/net.
#include <curl/curl.h>

#include <string>

namespace platform {

struct CurlLibrary {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_global_cleanup) globalCleanup;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_cleanup) multiCleanup;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_poll) multiPoll;
  decltype(&curl_multi_wakeup) multiWakeup;
  decltype(&curl_multi_info_read) multiInfoRead;

  // Maps the library and its dependencies on the calling thread, without starting it, so that
  // Open() later finds it loaded: for a thread that maps libraries at start. Thread-safe.
  static void Map();
  // Opens the library and runs its global init once a process, on the calling thread (the
  // TLS library's per-thread state then lives as long as the process). Null when it cannot be
  // opened, with the reason in `error`. It stays open until exit.
  static const CurlLibrary* Open(std::string& error);
};

}  // namespace platform
