#pragma once
// What a failed ZIP structure check found: the check's name, the archive it was in, and the
// details. Thrown inside the check, returned from it (zip_check.h).
#include <string>

namespace platform {

struct ZipCheckFailure {
  std::string check;    // "end record", "local header", ... (docs/http.md, "The archive check")
  std::string archive;  // "" for the file itself, "a.mcpack" or "a.mcpack/b.mcpack" when nested
  std::string detail;

  // "ZIP archive check 'local header' failed in nested 'a.mcpack': ...".
  std::string Text() const;
};

}  // namespace platform
