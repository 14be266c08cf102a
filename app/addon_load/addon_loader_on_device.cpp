#include "app/addon_load/addon_loader_on_device.h"

#include "app/addon_load/addon_file_name.h"
#include "platform/async/scheduler.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "platform/files/paths.h"
#include "platform/files/zip_check.h"
#include "platform/net/http_transfer.h"
#include "platform/net/url_redaction.h"
#include "platform/services/crash_reporter.h"

namespace AddonLoad {

using Cause = platform::TransferEnd::Cause;

namespace {

// The name crash reports give a body that failed the archive check (in place of a stack trace).
constexpr const char* kArchiveCheckReport = "ArchiveCheck";

// A server's address, as against the packaged assets (a folder path or a file:// location).
bool IsServerAddress(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// The one place where a load's end becomes one of the six results, with the log line and the
// crash report that each failure gets.
AddonLoadResult LoadResultOf(const platform::TransferEnd& end, const std::string& url) {
  auto& crashes = platform::CrashReporter::Instance();
  switch (end.cause) {
    case Cause::None:
      return AddonLoadResult::Success;
    case Cause::Aborted:
      return AddonLoadResult::Abort;
    case Cause::File:
      if (!end.fileError) break;
      try {
        std::rethrow_exception(end.fileError);
      } catch (const platform::IsDirectoryError& e) {
        // A folder where the add-on goes: neither free space nor a retry helps.
        crashes.ReportError(e);
        return AddonLoadResult::UnknownError;
      } catch (const platform::IOError& e) {
        crashes.ReportError(e);
        return AddonLoadResult::DiskIsFull;
      } catch (const platform::AccessDeniedError& e) {
        crashes.ReportError(e);
        return AddonLoadResult::NoAccess;
      } catch (const std::exception& e) {
        crashes.ReportError(e);
        return AddonLoadResult::UnknownError;
      }
    case Cause::Check:
      platform::Log::Error(end.error);
      crashes.ReportMessage(end.error + " (" + platform::RedactedUrl(url) + ")",
                            kArchiveCheckReport);
      // A server's body was spoilt on its way (a portal, a proxy), so retrying can help; a
      // packaged asset that fails is no fault of the connection.
      return IsServerAddress(url) ? AddonLoadResult::ConnectionError
                                  : AddonLoadResult::UnknownError;
    case Cause::Connection:
      if (IsServerAddress(url)) return AddonLoadResult::ConnectionError;
      // A packaged add-on that cannot be read (not shipped, unreadable) is no fault of the
      // connection but of the package: said and reported as any other failure below.
      break;
    case Cause::Status:
    case Cause::Cap:
    case Cause::TextLimit:
    case Cause::Encoding:
    case Cause::Content:
      break;
  }
  std::string stateName = platform::HttpResultName(end.Result());
  platform::Log::Error(stateName + " " + end.error);
  crashes.ReportMessage(end.error, stateName);
  return AddonLoadResult::UnknownError;
}

}  // namespace

bool AddonLoaderOnDevice::IsAddonLoading() const {
  return _transfer && !_transfer->IsDone();
}

void AddonLoaderOnDevice::AbortRequest() {
  if (_transfer) _transfer->Abort();
}

platform::Task<AddonLoadResult> AddonLoaderOnDevice::BeginDownloadingAddon(
    std::string pathToLoadFrom, std::string addonFileName, platform::Event<float> progressUpdate,
    Expected expected) {
  platform::TransferEnd end;
  try {
    // A name that is not one plain file name would put the file outside the data folder (or
    // read outside the assets), one of the app's own files would be replaced, and a kind the
    // game does not import would only fail there: all are refused before anything is touched.
    AddonFileName::Check(addonFileName);
    std::string destination =
        platform::Paths::Combine(platform::AppFolders::PersistentDataPath(), addonFileName);
    end = co_await BeginDownloadingContent(pathToLoadFrom, destination, std::move(progressUpdate),
                                           std::move(expected));
  } catch (const std::exception& e) {
    // Refused before a transfer could end on its own (the name, a setting, a progress listener
    // that threw): told as its target's failure.
    end = {.cause = Cause::File, .error = e.what(), .fileError = std::current_exception()};
  }
  co_return LoadResultOf(end, pathToLoadFrom);
}

platform::Task<platform::TransferEnd> AddonLoaderOnDevice::BeginDownloadingContent(
    std::string urlToDownloadFrom, std::string destination, platform::Event<float> progressUpdate,
    Expected expected) {
  auto transfer = platform::HttpTransfer::Get(urlToDownloadFrom);
  _transfer = transfer;
  transfer->SetFileTarget(destination, /*removeFileOnAbort=*/true);
  // Only an archive whose structure holds is handed to the game: a captive portal's page or a
  // file cut short would otherwise end as Success and meet the game's import error.
  transfer->SetFileCheck(&platform::ZipCheck::FailureText);
  transfer->SetMaxBytes(platform::Device::MaxAddonBytes());
  transfer->SetCaFile(platform::Device::CaFile());
  // A sound archive may still be the wrong file (mostly a stale record).
  if (expected.size || !expected.sha256.empty())
    transfer->SetExpectedContent(expected.size, std::move(expected.sha256));
  try {
    transfer->Send();
  } catch (const std::exception&) {
    // A target that cannot be made has ended the transfer already, and its end says why.
    if (!transfer->IsDone()) throw;
  }

  std::optional<platform::TransferEnd> end;
  while (!(end = transfer->End())) {
    if (progressUpdate.HasListeners()) progressUpdate.Invoke(transfer->DownloadProgress());
    co_await platform::NextFrame();
  }
  co_return std::move(*end);
}

}  // namespace AddonLoad
