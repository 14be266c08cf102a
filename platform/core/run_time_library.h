#pragma once
// How the platform opens the libraries it maps at run time rather than at exec (libcurl, SDL2
// and SDL2_ttf; docs/decisions.md).
#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSARY_NO_DEEPBIND 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSARY_NO_DEEPBIND 1
#endif
#endif

namespace platform {

// A library and its dependencies look their symbols up in their own tree first, which is where
// they are defined: otherwise each of their thousands of lookups first misses in everything
// mapped before, which doubled the cost of libcurl's dlopen (docs/benchmarks.md, "The first
// request"). The sanitizer runtimes refuse the flag, so their builds look up the usual way.
#ifdef TESSARY_NO_DEEPBIND
inline constexpr int kRunTimeLibraryFlags = RTLD_NOW | RTLD_LOCAL;
#else
inline constexpr int kRunTimeLibraryFlags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

}  // namespace platform
