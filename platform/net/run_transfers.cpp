#include "platform/net/run_transfers.h"

#include <algorithm>

#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/net/http_transfer.h"

namespace platform {

RunTransfers::~RunTransfers() {
  for (auto& weak : _sent)
    if (auto transfer = weak.lock()) transfer->Abort();
}

void RunTransfers::Track(const std::shared_ptr<HttpTransfer>& transfer) {
  auto* context = RunContext::Running();
  if (!context || !context->slots) return;
  auto& run = context->slots->Get<RunTransfers>();
  // Forget the ones already gone, so a long run keeps only what may still run.
  std::erase_if(run._sent, [](const auto& weak) { return weak.expired(); });
  run._sent.push_back(transfer);
}

}  // namespace platform
