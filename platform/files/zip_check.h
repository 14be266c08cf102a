#pragma once
// The structure check of a ZIP archive before it is handed on: its end record and central
// directory are read, every entry's local header agrees with its central entry and lies inside
// the file, no two entries overlap, there is at least one entry, and every nested .mcpack or
// .mcworld entry holds the same checks, read from inside the outer file (a deflated one is
// inflated once, into an unnamed scratch file beside the checked file). Every entry's extra
// fields lie inside their record. Entry data is not decompressed otherwise and no CRC is
// computed: this catches what is not an archive or not a whole one, not every corrupt byte.
//
// Bounded for hostile input: the limits below, reads sized by them, no recursion beyond the
// nesting limit. Any thread; no state.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/zip_check_failure.h"

namespace platform {

class ZipCheck {
 public:
  static constexpr uint64_t kMaxEntries = 100000;
  static constexpr uint64_t kMaxCentralDirectoryBytes = uint64_t{16} << 20;
  // Archives inside archives, counting the outer file as 0: an .mcpack inside an .mcaddon is 1.
  static constexpr int kMaxNestingDepth = 2;
  // Inflated bytes allowed for the nested checks of one file: this plus 16 times its size.
  static constexpr uint64_t kInflateAllowanceBytes = uint64_t{256} << 20;

  // Nothing when the file at `path` is a sound archive; otherwise the first check that failed.
  static std::optional<ZipCheckFailure> Check(const std::string& path);
  // The same, as text: "" when sound, else ZipCheckFailure::Text() (a download's file check).
  static std::string FailureText(const std::string& path);
};

}  // namespace platform
