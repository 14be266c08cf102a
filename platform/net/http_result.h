#pragma once
// The end states of an HTTP transfer, as the app distinguishes them.
namespace platform {

enum class HttpResult {
  InProgress,
  Success,
  ConnectionError,      // unreachable, reset, timed out, stalled, cut short, aborted
  ProtocolError,        // the server answered with an HTTP status >= 400
  DataProcessingError,  // the body could not be stored (target file, text limit, decoding)
};

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
const char* HttpResultName(HttpResult r);

}  // namespace platform
