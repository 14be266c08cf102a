#pragma once
// The one error hierarchy that the app's failures are expressed in. Boundaries (files, HTTP,
// SQLite, images) translate their library failures into these types in one place each.
#include <stdexcept>
#include <string>

namespace platform {

// Base of every error the platform or the app throws. Captures the stack at construction so a
// crash report can carry it after the error has been caught somewhere else.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message);
  const std::string& StackTrace() const { return _stackTrace; }
  // Short type name used in logs and crash reports ("IOError", "AccessDeniedError", ...).
  virtual const char* TypeName() const { return "Error"; }

 private:
  std::string _stackTrace;
};

#define TESSARY_ERROR_TYPE(Name, Base)                      \
  class Name : public Base {                                \
   public:                                                  \
    using Base::Base;                                       \
    const char* TypeName() const override { return #Name; } \
  }

// Input/output failures of the file system and their family.
TESSARY_ERROR_TYPE(IOError, Error);
TESSARY_ERROR_TYPE(FileNotFoundError, IOError);
TESSARY_ERROR_TYPE(DirectoryNotFoundError, IOError);
TESSARY_ERROR_TYPE(PathTooLongError, IOError);
TESSARY_ERROR_TYPE(DiskFullError, IOError);
// A folder stands where a file was to go (EISDIR).
TESSARY_ERROR_TYPE(IsDirectoryError, IOError);
TESSARY_ERROR_TYPE(AccessDeniedError, Error);
TESSARY_ERROR_TYPE(ArgumentError, Error);
TESSARY_ERROR_TYPE(DuplicateKeyError, ArgumentError);
TESSARY_ERROR_TYPE(KeyNotFoundError, Error);
TESSARY_ERROR_TYPE(IndexOutOfRangeError, Error);
TESSARY_ERROR_TYPE(InvalidOperationError, Error);
// A type could not be initialised (a static bridge whose first use failed).
TESSARY_ERROR_TYPE(TypeInitializationError, Error);

#undef TESSARY_ERROR_TYPE

class ArgumentOutOfRangeError : public ArgumentError {
 public:
  ArgumentOutOfRangeError(const std::string& paramName, const std::string& message);
  const std::string& ParamName() const { return _paramName; }
  const char* TypeName() const override { return "ArgumentOutOfRangeError"; }

 private:
  std::string _paramName;
};

// Maps an errno value from a file operation on `path` to the matching error type and throws it.
[[noreturn]] void ThrowFileError(int errorNumber, const std::string& what, const std::string& path);

// The current call stack as text, one frame a line.
std::string CurrentStackTrace(int skipFrames = 1);

}  // namespace platform
