#pragma once
// The AdMob ids: the scene's default set, or the AdMob id document fetched from a server.
#include <optional>
#include <string>

#include "app/ads/settings/account_setting.h"
#include "platform/async/task.h"
#include "platform/core/describer.h"
#include "platform/core/field_traits.h"

namespace AD::Settings {

struct AdmobKeys {
  std::string Version;  // carried, never read
  std::string AppId;    // carried, never read
  std::string BannerId;
  std::string InterstitialAdId;
  std::string RewardedAdId;
  std::string NativeAdId;

  void Describe(platform::Describer& d);
  bool operator==(const AdmobKeys&) const = default;

  // Reads the document with the lenient record reader: members matched by name, a missing or
  // null one left empty, others ignored; the JSON literal null is no record. Throws SceneError
  // with the reader's message when the text is not JSON, not an object, or holds a listed member
  // that is not a string.
  static std::optional<AdmobKeys> Parse(const std::string& text);

  // Fetches and reads the document at `url` on the main thread, yielding once per frame while
  // the transfer runs. A failed download or an unreadable body writes one error line
  // "DownloadConfigError: " and the reason, and gives nothing.
  static platform::Task<std::optional<AdmobKeys>> GetAdmobKeysFromServer(std::string url);
};

}  // namespace AD::Settings

namespace platform {

// The default ids are read and copied as a record, but a dump shows every set id as hidden, as
// it does the other account settings; only the document's version stays readable.
template <>
struct FieldTraits<AD::Settings::AdmobKeys> {
  using Keys = AD::Settings::AdmobKeys;
  static void Read(Keys& f, const Json& v, ReadContext& c) {
    ReadRecord(
        v, c, [&f](Describer& d) { f.Describe(d); }, "a record");
  }
  static void Write(const Keys& f, Json& out) {
    Keys shown = f;
    for (std::string* id : {&shown.AppId, &shown.BannerId, &shown.InterstitialAdId,
                            &shown.RewardedAdId, &shown.NativeAdId})
      if (!id->empty()) *id = AD::Settings::kHiddenAccountSetting;
    WriteRecord([&shown](Describer& d) { shown.Describe(d); }, out);
  }
  static void Copy(Keys& dst, const Keys& src, CopyContext& c) {
    CopyRecord([&dst](Describer& d) { dst.Describe(d); },
               [&src](Describer& d) { const_cast<Keys&>(src).Describe(d); }, c);
  }
  static void Schema(Json& out) {
    Keys fresh{};
    RecordSchema([&fresh](Describer& d) { fresh.Describe(d); }, out);
  }
};

}  // namespace platform
