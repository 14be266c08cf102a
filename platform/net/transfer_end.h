#pragma once
// How one transfer ended: made once by whoever finishes it, under the transfer's lock, and never
// changed after, so a reader on any thread sees the whole of it or nothing (HttpTransfer::End).
#include <exception>
#include <string>

#include "platform/net/http_result.h"

namespace platform {

struct TransferEnd {
  // What decided the end; each cause has one result (docs/http.md, "States").
  enum class Cause {
    None,        // Success: the body whole, a file target renamed into place
    Aborted,     // Abort(), the end of the run or the process's exit: ConnectionError
    Status,      // a final HTTP status >= 400: ProtocolError
    Connection,  // unreachable, reset, TLS, stalled, too slow, cut short: ConnectionError
    File,        // the file target failed (`fileError` says how): DataProcessingError
    Cap,         // the body passed SetMaxBytes: DataProcessingError
    TextLimit,   // a text target's body passed its limit: DataProcessingError
    Encoding,    // a content encoding that cannot be decoded: DataProcessingError
    Check,       // the body failed SetFileCheck (`error` is what it found): DataProcessingError
    Content,     // length or digest differ from SetExpectedContent: DataProcessingError
  };

  Cause cause = Cause::None;
  long code = 0;                 // HTTP status of the final response; 0 for file:// or without one
  std::string error;             // empty on Success; addresses in it redacted as in the event log
  std::exception_ptr fileError;  // Cause::File: DiskFullError, IOError, AccessDeniedError, ...
  std::string text;              // a text target's body

  HttpResult Result() const;  // never InProgress
};

}  // namespace platform
