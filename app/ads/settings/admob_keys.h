#pragma once
// The AdMob ids: the scene's default set, or the AdMob id document fetched from a server.
#include <optional>
#include <string>

#include "platform/async/task.h"
#include "platform/core/describer.h"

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
