#include "app/ads/settings/admob_keys.h"

#include <nlohmann/json.hpp>

#include "platform/async/scheduler.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/net/http_transfer.h"

namespace AD::Settings {

namespace {
// The document's address is an account setting: the event log shows this instead.
constexpr const char* kDocumentLogLabel = "admob-id-document";
constexpr const char* kDownloadErrorPrefix = "DownloadConfigError: ";

void ReadMember(const nlohmann::json& document, const char* name, std::string& field) {
  auto it = document.find(name);
  if (it == document.end() || it->is_null()) return;
  if (!it->is_string())
    throw platform::ArgumentError(std::string("member '") + name +
                                  "' of the AdMob id document is " + it->type_name() +
                                  ", not a string");
  field = it->get<std::string>();
}
}  // namespace

void AdmobKeys::Describe(platform::Describer& d) {
  d.Field("Version", Version);
  d.Field("AppId", AppId);
  d.Field("BannerId", BannerId);
  d.Field("InterstitialAdId", InterstitialAdId);
  d.Field("RewardedAdId", RewardedAdId);
  d.Field("NativeAdId", NativeAdId);
}

std::optional<AdmobKeys> AdmobKeys::Parse(const std::string& text) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw platform::ArgumentError(e.what());
  }
  if (document.is_null()) return std::nullopt;
  if (!document.is_object())
    throw platform::ArgumentError(std::string("the AdMob id document is ") + document.type_name() +
                                  ", not an object");
  AdmobKeys keys;
  ReadMember(document, "Version", keys.Version);
  ReadMember(document, "AppId", keys.AppId);
  ReadMember(document, "BannerId", keys.BannerId);
  ReadMember(document, "InterstitialAdId", keys.InterstitialAdId);
  ReadMember(document, "RewardedAdId", keys.RewardedAdId);
  ReadMember(document, "NativeAdId", keys.NativeAdId);
  return keys;
}

platform::Task<std::optional<AdmobKeys>> AdmobKeys::GetAdmobKeysFromServer(std::string url) {
  auto request = platform::HttpTransfer::Get(url);
  request->SetTextTarget();
  request->SetLogLabel(kDocumentLogLabel);
  request->Send();
  while (!request->IsDone()) co_await platform::NextFrame();

  if (request->Result() != platform::HttpResult::Success) {
    platform::Log::Error(kDownloadErrorPrefix + request->Error());
    co_return std::nullopt;
  }
  // An unreadable body counts as a failed download, so AdMob still starts with the defaults.
  try {
    co_return Parse(request->Text());
  } catch (const platform::ArgumentError& e) {
    platform::Log::Error(kDownloadErrorPrefix + std::string(e.what()));
    co_return std::nullopt;
  }
}

}  // namespace AD::Settings
