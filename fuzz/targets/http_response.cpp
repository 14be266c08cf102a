// The plain HTTP client's response reader. The first two bytes choose where the rest is split
// in two; read whole and read split must agree, since a socket may cut a response anywhere.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/net/plain_http_response.h"

namespace {

struct Record : platform::PlainHttpResponse::Listener {
  std::string lines;
  std::string body;
  long code = 0;
  void OnHeaderLine(std::string_view line) override {
    // Each line ends with its line end, and the lines are what was fed (nothing invented).
    if (line.empty() || line.back() != '\n') std::abort();
    lines.append(line);
  }
  bool OnHead(const platform::PlainHttpResponse::Head& head) override {
    code = head.code;
    return true;
  }
  bool OnBody(const char* data, size_t size) override {
    body.append(data, size);
    return true;
  }
};

struct Result {
  platform::PlainHttpResponse::State state;
  std::string message;
  Record record;
};

Result Read(const char* data, size_t size, size_t split) {
  Result result;
  platform::PlainHttpResponse response(result.record);
  response.Feed(data, split);
  response.Feed(data + split, size - split);
  response.FeedEnd();
  result.state = response.GetState();
  result.message = response.Message();
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t split = (size_t{data[0]} << 8 | data[1]);
  const char* text = reinterpret_cast<const char*>(data + 2);
  size -= 2;
  split = size ? split % (size + 1) : 0;
  Result whole = Read(text, size, size);
  Result parts = Read(text, size, split);
  if (whole.state != parts.state || whole.message != parts.message ||
      whole.record.lines != parts.record.lines || whole.record.body != parts.record.body ||
      whole.record.code != parts.record.code)
    std::abort();
  // The header lines and the body are never more than was received.
  if (whole.record.lines.size() + whole.record.body.size() > size) std::abort();
  if (whole.record.lines.size() > platform::PlainHttpResponse::kMaxHeaderBytes) std::abort();
  return 0;
}
