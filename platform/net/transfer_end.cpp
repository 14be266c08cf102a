#include "platform/net/transfer_end.h"

namespace platform {

HttpResult TransferEnd::Result() const {
  switch (cause) {
    case Cause::None:
      return HttpResult::Success;
    case Cause::Aborted:
    case Cause::Connection:
      return HttpResult::ConnectionError;
    case Cause::Status:
      return HttpResult::ProtocolError;
    case Cause::File:
    case Cause::Cap:
    case Cause::TextLimit:
    case Cause::Encoding:
    case Cause::Check:
    case Cause::Content:
      return HttpResult::DataProcessingError;
  }
  return HttpResult::DataProcessingError;
}

}  // namespace platform
