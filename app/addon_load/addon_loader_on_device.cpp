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

using platform::HttpResult;

namespace {

// The name crash reports give a body that failed the archive check (in place of a stack trace).
constexpr const char* kArchiveCheckReport = "ArchiveCheck";

// A server's address, as against the packaged assets (a folder path or a file:// location).
bool IsServerAddress(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

bool AddonLoaderOnDevice::IsAddonLoading() const {
  return _webRequest && _webRequest->transfer && !_webRequest->transfer->IsDone();
}

void AddonLoaderOnDevice::AbortRequest() {
  if (!_webRequest || !_webRequest->transfer) return;
  // True only when the transfer was still running: a finished one keeps its own result.
  if (_webRequest->transfer->RequestAbort()) _webRequest->_isAborted = true;
}

platform::Task<AddonLoadResult> AddonLoaderOnDevice::BeginDownloadingAddon(
    std::string pathToLoadFrom, std::string addonFileName, platform::Event<float> progressUpdate,
    Expected expected) {
  auto& crashes = platform::CrashReporter::Instance();
  try {
    // A name that is not one plain file name would put the file outside the data folder (or
    // read outside the assets), one of the app's own files would be replaced, and a kind the
    // game does not import would only fail there: all are refused before anything is touched.
    AddonFileName::Check(addonFileName);
    std::string destination =
        platform::Paths::Combine(platform::AppFolders::PersistentDataPath(), addonFileName);
    co_return co_await BeginDownloadingContent(std::move(pathToLoadFrom), destination,
                                               std::move(progressUpdate), std::move(expected));
  } catch (const platform::IsDirectoryError& e) {
    // A folder where the add-on goes: neither free space nor a retry helps.
    crashes.ReportError(e);
    co_return AddonLoadResult::UnknownError;
  } catch (const platform::IOError& e) {
    crashes.ReportError(e);
    co_return AddonLoadResult::DiskIsFull;
  } catch (const platform::AccessDeniedError& e) {
    crashes.ReportError(e);
    co_return AddonLoadResult::NoAccess;
  } catch (const std::exception& e) {
    crashes.ReportError(e);
    co_return AddonLoadResult::UnknownError;
  }
}

platform::Task<AddonLoadResult> AddonLoaderOnDevice::BeginDownloadingContent(
    std::string urlToDownloadFrom, std::string urlToDownloadTo,
    platform::Event<float> progressUpdate, Expected expected) {
  auto request = std::make_shared<WebRequest>();
  request->transfer = platform::HttpTransfer::Get(urlToDownloadFrom);
  _webRequest = request;
  request->transfer->SetFileTarget(urlToDownloadTo, /*removeFileOnAbort=*/true);
  // Only an archive whose structure holds is handed to the game: a captive portal's page or a
  // file cut short would otherwise end as Success and meet the game's import error.
  request->transfer->SetFileCheck(&platform::ZipCheck::FailureText);
  request->transfer->SetMaxBytes(platform::Device::MaxAddonBytes());
  request->transfer->SetCaFile(platform::Device::CaFile());
  // A sound archive may still be the wrong file (mostly a stale record).
  if (expected.size || !expected.sha256.empty())
    request->transfer->SetExpectedContent(expected.size, std::move(expected.sha256));
  request->transfer->Send();

  auto& transfer = *request->transfer;
  while (transfer.Result() == HttpResult::InProgress) {
    if (progressUpdate.HasListeners()) progressUpdate.Invoke(transfer.DownloadProgress());
    co_await platform::NextFrame();
  }

  // The file target failed while running (the disk filled up, the folder went away).
  if (auto fileError = transfer.FileError()) std::rethrow_exception(fileError);

  std::string checkFailure = transfer.CheckFailure();
  if (!checkFailure.empty()) {
    platform::Log::Error(checkFailure);
    platform::CrashReporter::Instance().ReportMessage(
        checkFailure + " (" + platform::RedactedUrl(urlToDownloadFrom) + ")", kArchiveCheckReport);
    // A server's body was spoilt on its way (a portal, a proxy), so retrying can help; a packaged
    // asset that fails is no fault of the connection.
    co_return IsServerAddress(urlToDownloadFrom) ? AddonLoadResult::ConnectionError
                                                 : AddonLoadResult::UnknownError;
  }

  switch (transfer.Result()) {
    case HttpResult::Success:
      co_return AddonLoadResult::Success;
    case HttpResult::ConnectionError: {
      bool aborted = request->_isAborted;
      request->_isAborted = false;
      if (aborted) co_return AddonLoadResult::Abort;
      if (IsServerAddress(urlToDownloadFrom)) co_return AddonLoadResult::ConnectionError;
      // A packaged add-on that cannot be read (not shipped, unreadable) is no fault of the
      // connection but of the package: said and reported as any other failure below.
      platform::Log::Error("ConnectionError " + transfer.Error());
      platform::CrashReporter::Instance().ReportMessage(transfer.Error(), "ConnectionError");
      co_return AddonLoadResult::UnknownError;
    }
    default: {
      std::string stateName = platform::HttpResultName(transfer.Result());
      platform::Log::Error(stateName + " " + transfer.Error());
      platform::CrashReporter::Instance().ReportMessage(transfer.Error(), stateName);
      co_return AddonLoadResult::UnknownError;
    }
  }
}

}  // namespace AddonLoad
