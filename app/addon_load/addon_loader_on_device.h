#pragma once
// Performs one transfer at a time and turns how it ended into an AddonLoadResult.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/addon_load/addon_load_result.h"
#include "platform/async/task.h"
#include "platform/core/event.h"
#include "platform/net/transfer_end.h"

namespace platform {
class HttpTransfer;
}

namespace AddonLoad {

class AddonLoaderOnDevice {
 public:
  // What the loaded file must be, each when given.
  struct Expected {
    std::optional<uint64_t> size;
    std::string sha256;  // 64 lower-case hexadecimal digits, or ""
  };

  // True while there is a current transfer that has not finished.
  bool IsAddonLoading() const;

  // Fetches `pathToLoadFrom` into the persistent data folder under `addonFileName`, reporting
  // progress once per frame to `progressUpdate` (the listeners captured when the load started).
  // A file that differs from `expected` is not handed over (UnknownError, with a crash report).
  platform::Task<AddonLoadResult> BeginDownloadingAddon(std::string pathToLoadFrom,
                                                        std::string addonFileName,
                                                        platform::Event<float> progressUpdate,
                                                        Expected expected = {});

  // Aborts the current transfer if it is still running. Only a transfer that an abort met
  // running ends as aborted, so a request that finds nothing to abort leaves no trace for a
  // later transfer.
  void AbortRequest();

 private:
  // Runs the transfer into `destination` and hands back how it ended.
  platform::Task<platform::TransferEnd> BeginDownloadingContent(
      std::string urlToDownloadFrom, std::string destination, platform::Event<float> progressUpdate,
      Expected expected);

  // The most recently started transfer; kept after it ends until the next one replaces it.
  std::shared_ptr<platform::HttpTransfer> _transfer;
};

}  // namespace AddonLoad
