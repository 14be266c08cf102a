#include "platform/net/curl_library.h"

#include <mutex>

#include "platform/core/run_time_library.h"

namespace platform {

namespace {

// The soname of the libcurl the build's headers belong to (Debian's libcurl4). Opened with
// kRunTimeLibraryFlags: its tree and the libraries mapped before it share libc, zlib, zstd,
// brotli and libffi as the same objects, and the one name both define apart from those
// (inet_net_pton) no library of curl's tree uses, so every symbol binds to the same definition
// with or without the deep binding.
constexpr const char* kLibraryName = "libcurl.so.4";

template <typename Function>
bool Resolve(void* library, const char* name, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  if (!out) error = std::string("libcurl lacks ") + name;
  return out != nullptr;
}

}  // namespace

void CurlLibrary::Map() {
  // Kept open: Open() takes the same mapping.
  dlopen(kLibraryName, kRunTimeLibraryFlags);
}

const CurlLibrary* CurlLibrary::Open(std::string& error) {
  static std::once_flag once;
  static CurlLibrary curl;
  static const CurlLibrary* opened = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    void* library = dlopen(kLibraryName, kRunTimeLibraryFlags);
    if (!library) {
      const char* reason = dlerror();
      failure = std::string("cannot open the HTTP library: ") + (reason ? reason : kLibraryName);
      return;
    }
    bool ok = Resolve(library, "curl_global_init", curl.globalInit, failure) &&
              Resolve(library, "curl_global_cleanup", curl.globalCleanup, failure) &&
              Resolve(library, "curl_easy_init", curl.easyInit, failure) &&
              Resolve(library, "curl_easy_setopt", curl.easySetopt, failure) &&
              Resolve(library, "curl_easy_getinfo", curl.easyGetinfo, failure) &&
              Resolve(library, "curl_easy_cleanup", curl.easyCleanup, failure) &&
              Resolve(library, "curl_easy_strerror", curl.easyStrerror, failure) &&
              Resolve(library, "curl_multi_init", curl.multiInit, failure) &&
              Resolve(library, "curl_multi_cleanup", curl.multiCleanup, failure) &&
              Resolve(library, "curl_multi_add_handle", curl.multiAddHandle, failure) &&
              Resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle, failure) &&
              Resolve(library, "curl_multi_perform", curl.multiPerform, failure) &&
              Resolve(library, "curl_multi_poll", curl.multiPoll, failure) &&
              Resolve(library, "curl_multi_wakeup", curl.multiWakeup, failure) &&
              Resolve(library, "curl_multi_info_read", curl.multiInfoRead, failure);
    if (!ok) return;
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      failure = "cannot start the HTTP library";
      return;
    }
    opened = &curl;
  });
  if (!opened) error = failure;
  return opened;
}

}  // namespace platform
