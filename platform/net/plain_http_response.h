#pragma once
// The incremental reader of one HTTP/1.1 response as the plain client receives it: fed bytes in
// pieces of any size (one at a time reads the same as all at once), no sockets. It skips interim
// 1xx responses, bounds the header blocks, and frames the body by chunked coding (which wins over
// Content-Length, as curl does), by Content-Length, or by the close of the connection.
// Content codings are not decoded; a transfer coding other than chunked is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class PlainHttpResponse {
 public:
  // Every header block together (interim ones and chunked trailers included).
  static constexpr size_t kMaxHeaderBytes = size_t{64} << 10;

  struct Head {
    long code = 0;
    int64_t contentLength = -1;  // -1 when none was sent
    bool chunked = false;
    std::string location;  // empty when none was sent
  };

  class Listener {
   public:
    // Each line of each header block with its line end, as curl passes them: the status line,
    // the fields and the empty line that ends the block. Chunked trailers are not passed.
    virtual void OnHeaderLine(std::string_view line) = 0;
    // The final response's head is complete; false stops reading (a redirect to follow).
    virtual bool OnHead(const Head& head) = 0;
    // Body bytes; false stops reading.
    virtual bool OnBody(const char* data, size_t size) = 0;

   protected:
    ~Listener() = default;
  };

  enum class State { Head, Body, Complete, Stopped, Failed };
  // What a failure is: a broken response, or a transfer coding we do not read.
  enum class Failure { None, Malformed, UnsupportedCoding };

  explicit PlainHttpResponse(Listener& listener) : _listener(listener) {}

  // Reads `size` bytes; does nothing once the response has ended (complete, stopped, failed).
  void Feed(const char* data, size_t size);
  // The peer closed the connection: a close-delimited body is complete, anything else cut short.
  void FeedEnd();

  State GetState() const { return _state; }
  bool Ended() const { return _state != State::Head && _state != State::Body; }
  Failure GetFailure() const { return _failure; }
  const std::string& Message() const { return _message; }
  const Head& GetHead() const { return _head; }
  // The body length the head declared for its framing: Content-Length unless chunked, else -1.
  int64_t DeclaredLength() const { return _head.chunked ? -1 : _head.contentLength; }

 private:
  enum class Framing { Length, Chunked, Close };
  enum class Chunk { Size, Data, DataEnd, Trailers };

  size_t FeedHead(const char* data, size_t size);
  size_t FeedChunked(const char* data, size_t size);
  // Collects bytes into `_line` up to a line end; true once `_line` holds a whole line.
  bool TakeLine(const char*& data, size_t& size, size_t& used, bool headerBytes);
  void HeadLine();
  void HeaderField(std::string_view line);
  void EndOfHead();
  void ChunkSizeLine();
  bool Body(const char* data, size_t size);
  void Fail(Failure failure, std::string message);

  Listener& _listener;
  State _state = State::Head;
  Failure _failure = Failure::None;
  std::string _message;

  std::string _line;        // a line being collected (header, chunk size, trailer)
  size_t _headerBytes = 0;  // against kMaxHeaderBytes
  bool _receivedAny = false;
  bool _atStatusLine = true;  // the next head line starts a response
  Head _head;
  std::string _badCoding;  // the first transfer coding we do not read

  Framing _framing = Framing::Close;
  Chunk _chunk = Chunk::Size;
  uint64_t _remaining = 0;  // of the body (Length) or of the chunk (Chunked)
};

}  // namespace platform
