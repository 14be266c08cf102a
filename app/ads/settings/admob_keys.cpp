/*
 * Reads the AdMob ids from JSON text and downloads that text without blocking the main thread.
 * GetAdmobKeysFromServer sends the request, polls it frame by frame and hands a successful body to
 * Parse. A failed transfer and a SceneError from Parse end alike, in one logged line and an empty
 * result.
 */
#include "app/ads/settings/admob_keys.h"

#include "platform/async/scheduler.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/record_reader.h"
#include "platform/device/device.h"
#include "platform/net/http_transfer.h"

namespace AD::Settings {

namespace {
// The document's address is an account setting: the event log shows this instead.
constexpr const char* kDocumentLogLabel = "admob-id-document";
constexpr const char* kDownloadErrorPrefix = "DownloadConfigError: ";

}  // namespace

// These strings are the member names matched in the document; one that differs from the document
// leaves its id empty.
void AdmobKeys::Describe(platform::Describer& d) {
  d.Field("Version", Version);
  d.Field("AppId", AppId);
  d.Field("BannerId", BannerId);
  d.Field("InterstitialAdId", InterstitialAdId);
  d.Field("RewardedAdId", RewardedAdId);
  d.Field("NativeAdId", NativeAdId);
}

std::optional<AdmobKeys> AdmobKeys::Parse(const std::string& text) {
  return platform::ParseRecord<AdmobKeys>(text, kDocumentLogLabel, platform::RecordRules::Lenient);
}

platform::Task<std::optional<AdmobKeys>> AdmobKeys::GetAdmobKeysFromServer(std::string url) {
  auto request = platform::HttpTransfer::Get(url);
  request->SetTextTarget();
  request->SetLogLabel(kDocumentLogLabel);
  request->SetCaFile(platform::Device::CaFile());
  // The text target, log label and CA file are all set before the transfer starts.
  request->Send();
  std::optional<platform::TransferEnd> end;
  while (!(end = request->End())) co_await platform::NextFrame();

  if (end->Result() != platform::HttpResult::Success) {
    platform::Log::Error(kDownloadErrorPrefix + end->error);
    co_return std::nullopt;
  }
  // An unreadable body counts as a failed download, so AdMob still starts with the defaults.
  try {
    // A body of JSON null does not throw, so it yields an empty result without an error line.
    co_return Parse(end->text);
  } catch (const platform::SceneError& e) {
    platform::Log::Error(kDownloadErrorPrefix + std::string(e.what()));
    co_return std::nullopt;
  }
}

}  // namespace AD::Settings
