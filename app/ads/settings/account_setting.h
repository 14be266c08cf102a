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
  static void Read(Setting& f, const Json& v, ReadContext& c) {
    std::string expected = std::string("a string of ") + Setting::ShapeDescription() + ", or \"\"";
    if (!v.is_string()) c.Fail(expected);
    auto text = v.get<std::string>();
    if (!text.empty() && !Setting::HasShape(text)) c.Fail(expected);
    f = Setting(std::move(text));
  }
  static Json Write(const Setting& f) {
    return f.IsSet() ? Json(AD::Settings::kHiddenAccountSetting) : Json("");
  }
};

}  // namespace platform
