/*
 * Lists the ways an add-on load can end and pairs each value with its name as text.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace AddonLoad {

enum class AddonLoadResult : int32_t {
  Success = 0,
  DiskIsFull = 1,
  UnknownError = 2,
  NoAccess = 3,
  ConnectionError = 4,
  Abort = 5,
};

struct AddonLoadResultName {
  AddonLoadResult value;
  std::string_view name;
};

// Only the argument's type matters, to pick this overload; its value is unused. The span views a
// static array, so it never dangles.
inline std::span<const AddonLoadResultName> EnumNames(AddonLoadResult) {
  static constexpr std::array<AddonLoadResultName, 6> kNames{{
      {AddonLoadResult::Success, "Success"},
      {AddonLoadResult::DiskIsFull, "DiskIsFull"},
      {AddonLoadResult::UnknownError, "UnknownError"},
      {AddonLoadResult::NoAccess, "NoAccess"},
      {AddonLoadResult::ConnectionError, "ConnectionError"},
      {AddonLoadResult::Abort, "Abort"},
  }};
  return kNames;
}

}  // namespace AddonLoad
