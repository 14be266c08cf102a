#pragma once
// Forward declarations of the HTTP client, for headers that only pass transfers around.
#include <memory>

namespace platform {

enum class HttpResult;
class HttpTransfer;
using HttpTransferPtr = std::shared_ptr<HttpTransfer>;

}  // namespace platform
