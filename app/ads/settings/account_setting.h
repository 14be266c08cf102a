#pragma once
// A string setting of the app's ad accounts (the AppLovin SDK key, AppLovin ad unit ids, the
// addresses of the AdMob id document). Given in the scene, never compiled in; an empty value is
// unset. A value of the wrong shape stops the scene load, and a dump never shows the value.
#include <string>

#include "platform/core/field_traits.h"

namespace AD::Settings {

enum class AccountSettingShape {
  SdkKey,           // 86 letters and digits
  AdUnitId,         // 16 lowercase hexadecimal digits
  DocumentAddress,  // an http://, https:// or file:// address, or a file of the packaged assets
};

template <AccountSettingShape Shape>
class AccountSetting {
 public:
  AccountSetting() = default;
  // Throws ArgumentError when a non-empty value has the wrong shape.
  explicit AccountSetting(std::string value);

  const std::string& Value() const { return _value; }
  bool IsSet() const { return !_value.empty(); }
  bool operator==(const AccountSetting&) const = default;

  static bool HasShape(const std::string& value);
  static const char* ShapeDescription();

 private:
  std::string _value;
};

using AppLovinSdkKey = AccountSetting<AccountSettingShape::SdkKey>;
using AppLovinAdUnitId = AccountSetting<AccountSettingShape::AdUnitId>;
using DocumentAddress = AccountSetting<AccountSettingShape::DocumentAddress>;

// What a dump or an event argument shows instead of a set value.
inline constexpr const char* kHiddenAccountSetting = "(hidden)";

}  // namespace AD::Settings

namespace platform {

template <AD::Settings::AccountSettingShape Shape>
struct FieldTraits<AD::Settings::AccountSetting<Shape>>
    : ValueCopy<AD::Settings::AccountSetting<Shape>> {
  using Setting = AD::Settings::AccountSetting<Shape>;
  static std::string Expected() {
    return std::string("a string of ") + Setting::ShapeDescription() + ", or \"\"";
  }
  static void Read(Setting& f, const Json& v, ReadContext& c) {
    const std::string* text = field_json::StringOf(v);
    if (!text || (!text->empty() && !Setting::HasShape(*text))) c.Fail(Expected());
    f = Setting(*text);
  }
  static void Write(const Setting& f, Json& out) {
    field_json::WriteString(f.IsSet() ? AD::Settings::kHiddenAccountSetting : "", out);
  }
  static void Schema(Json& out) {
    field_json::Schema(out, "string", ("hidden in a dump; " + Expected()).c_str());
  }
};

}  // namespace platform
