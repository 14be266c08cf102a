/*
 * Joins file, pointer and expectation into one message; an empty pointer is shown as "/", though
 * `Pointer()` still returns it empty.
 */
#include "platform/core/scene_error.h"

namespace platform {

SceneError::SceneError(const std::string& file, const std::string& pointer,
                       const std::string& expected)
    : Error(file + ": at " + (pointer.empty() ? std::string("/") : pointer) + ": expected " +
            expected),
      _file(file),
      _pointer(pointer),
      _expected(expected) {}

}  // namespace platform
