#pragma once
// The transfers sent during one run, kept in the run's slots: when the runtime ends, every one
// still running is aborted, so the one process-wide HTTP worker carries nothing of an ended run
// into the next one. Main thread only (transfers are sent there).
#include <memory>
#include <vector>

namespace platform {

class HttpTransfer;

class RunTransfers {
 public:
  RunTransfers() = default;
  ~RunTransfers();
  RunTransfers(const RunTransfers&) = delete;
  RunTransfers& operator=(const RunTransfers&) = delete;

  // Tracks `transfer` in the running runtime's slots; nothing when no runtime runs.
  static void Track(const std::shared_ptr<HttpTransfer>& transfer);

 private:
  std::vector<std::weak_ptr<HttpTransfer>> _sent;
};

}  // namespace platform
