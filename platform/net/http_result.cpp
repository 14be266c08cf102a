/*
 * Turns an end state into the fixed text that the event log writes as its state; a value outside
 * the enumeration gives "Unknown".
 */
#include "platform/net/http_result.h"

namespace platform {

const char* HttpResultName(HttpResult r) {
  switch (r) {
    case HttpResult::InProgress:
      return "InProgress";
    case HttpResult::Success:
      return "Success";
    case HttpResult::ConnectionError:
      return "ConnectionError";
    case HttpResult::ProtocolError:
      return "ProtocolError";
    case HttpResult::DataProcessingError:
      return "DataProcessingError";
  }
  return "Unknown";
}

}  // namespace platform
