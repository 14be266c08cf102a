#pragma once
#include <string>

#include "platform/core/errors.h"

namespace platform {

// A scene file that does not match what the components declare. The message names the file,
// the JSON pointer of the offending value and what was expected there.
class SceneError : public Error {
 public:
  SceneError(const std::string& file, const std::string& pointer, const std::string& expected);
  const char* TypeName() const override { return "SceneError"; }
  const std::string& File() const { return _file; }
  const std::string& Pointer() const { return _pointer; }
  const std::string& Expected() const { return _expected; }

 private:
  std::string _file, _pointer, _expected;
};

}  // namespace platform
