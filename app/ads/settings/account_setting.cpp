/*
 * Validates account strings by the shape given as template argument. HasShape holds the rules and
 * only answers yes or no; the constructor turns a no into an exception. The scene reader in the
 * header asks HasShape first, so that it can report a bad field with its own message.
 */
#include "app/ads/settings/account_setting.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/errors.h"

namespace AD::Settings {

namespace {
constexpr size_t kSdkKeyLength = 86;
constexpr size_t kAdUnitIdLength = 16;

// The cast matters because isalnum is undefined for negative values, which a plain char may hold.
bool IsAsciiAlnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Expects a non-empty string, because front() is undefined on an empty one; HasShape returns
// earlier in that case.
bool IsAddress(const std::string& s) {
  if (std::any_of(s.begin(), s.end(),
                  [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }))
    return false;
  if (StartsWith(s, "http://") || StartsWith(s, "https://") || StartsWith(s, "file://"))
    return true;
  // A file of the packaged assets: a relative name that stays inside them.
  if (s.find("://") != std::string::npos || s.front() == '/') return false;
  // Refuses "docs/../ids.json" and "docs/..", but accepts "ids..json", where the dots are part of
  // a name.
  return s != ".." && s.find("../") == std::string::npos && !s.ends_with("/..");
}
}  // namespace

template <AccountSettingShape Shape>
AccountSetting<Shape>::AccountSetting(std::string value) : _value(std::move(value)) {
  // Empty is let through as unset although HasShape rejects it. The message describes the expected
  // shape and leaves out the value.
  if (!_value.empty() && !HasShape(_value))
    throw platform::ArgumentError(std::string("an account setting must be ") + ShapeDescription());
}

template <AccountSettingShape Shape>
bool AccountSetting<Shape>::HasShape(const std::string& value) {
  if (value.empty()) return false;
  switch (Shape) {
    case AccountSettingShape::SdkKey:
      return value.size() == kSdkKeyLength && std::all_of(value.begin(), value.end(), IsAsciiAlnum);
    case AccountSettingShape::AdUnitId:
      return value.size() == kAdUnitIdLength && std::all_of(value.begin(), value.end(), IsLowerHex);
    case AccountSettingShape::DocumentAddress:
      return IsAddress(value);
  }
  return false;
}

template <AccountSettingShape Shape>
const char* AccountSetting<Shape>::ShapeDescription() {
  switch (Shape) {
    case AccountSettingShape::SdkKey:
      return "86 letters and digits (the AppLovin SDK key)";
    case AccountSettingShape::AdUnitId:
      return "16 lowercase hexadecimal digits (an AppLovin ad unit id)";
    case AccountSettingShape::DocumentAddress:
      return "an http://, https:// or file:// address, or a file of the packaged assets";
  }
  return "";
}

// The member templates are defined in this file, so other files can link only to the shapes
// instantiated here; a new shape needs a line here and a case in both switches.
template class AccountSetting<AccountSettingShape::SdkKey>;
template class AccountSetting<AccountSettingShape::AdUnitId>;
template class AccountSetting<AccountSettingShape::DocumentAddress>;

}  // namespace AD::Settings
