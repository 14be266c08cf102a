/*
 * Turns the bytes of one response into listener calls and a final state, keeping what a partial
 * read leaves over in members. Feed hands its input to the reader for the current state and
 * framing; each reports how many bytes it used and the rest goes round again, so one buffer may
 * hold head and body together. Lines gather in _line through TakeLine, and the blank line after
 * the fields makes EndOfHead choose the framing. A listener's refusal or a failure sets a state
 * that ends the loop. FeedEnd judges what a closed connection means for the state reached.
 */
#include "platform/net/plain_http_response.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr long kNoContent = 204;
constexpr long kNotModified = 304;
// curl's own texts where callers know them.
constexpr const char* kEmptyReply = "Empty reply from server";
constexpr const char* kChunkedCutShort = "transfer closed with outstanding read data remaining";
constexpr const char* kBadChunk = "Problem in the chunked-encoded data";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void PlainHttpResponse::Fail(Failure failure, std::string message) {
  _state = State::Failed;
  _failure = failure;
  _message = std::move(message);
}

void PlainHttpResponse::Feed(const char* data, size_t size) {
  // Lets FeedEnd tell a peer that sent nothing from one that stopped inside the head.
  if (size > 0) _receivedAny = true;
  while (size > 0 && !Ended()) {
    size_t used = 0;
    if (_state == State::Head) {
      used = FeedHead(data, size);
    } else if (_framing == Framing::Chunked) {
      used = FeedChunked(data, size);
    } else if (_framing == Framing::Length) {
      used = static_cast<size_t>(std::min<uint64_t>(_remaining, size));
      _remaining -= used;
      // A refusal by the listener has already set Stopped, which must not be overwritten with
      // Complete even when these were the last bytes.
      if (Body(data, used) && _remaining == 0) _state = State::Complete;
    } else {
      used = size;
      Body(data, used);
    }
    data += used;
    size -= used;
  }
}

void PlainHttpResponse::FeedEnd() {
  if (Ended()) return;
  if (_state == State::Head) {
    Fail(Failure::Malformed,
         _receivedAny ? "Connection closed before the response headers ended" : kEmptyReply);
  } else if (_framing == Framing::Close) {
    _state = State::Complete;
  } else if (_framing == Framing::Length) {
    Fail(Failure::Malformed,
         "transfer closed with " + std::to_string(_remaining) + " bytes remaining to read");
  } else {
    Fail(Failure::Malformed, kChunkedCutShort);
  }
}

bool PlainHttpResponse::Body(const char* data, size_t size) {
  if (size == 0 || _listener.OnBody(data, size)) return true;
  _state = State::Stopped;
  return false;
}

// The three references advance together past what was taken, and the line end stays in _line.
// False has two meanings: the input ran out and the part line waits for the next call, or the size
// limit was passed and the state is now Failed. The caller clears _line once it has used a whole
// line.
bool PlainHttpResponse::TakeLine(const char*& data, size_t& size, size_t& used, bool headerBytes) {
  const void* end = std::memchr(data, '\n', size);
  size_t take = end ? static_cast<size_t>(static_cast<const char*>(end) - data) + 1 : size;
  // What is left of the budget, counting the part line already held. The inner min keeps the
  // unsigned subtraction from wrapping. With 65,000 bytes counted and 500 in _line, 36 more fit:
  // 65,536 - 65,500.
  size_t limit = kMaxHeaderBytes - std::min(kMaxHeaderBytes, _headerBytes + _line.size());
  if (take > limit) {
    Fail(Failure::Malformed,
         headerBytes ? "Response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes"
                     : std::string(kBadChunk) + ": a line too long");
    return false;
  }
  _line.append(data, take);
  data += take;
  size -= take;
  used += take;
  return end != nullptr;
}

size_t PlainHttpResponse::FeedHead(const char* data, size_t size) {
  size_t used = 0;
  // HeadLine can change the state through EndOfHead; the loop then stops and the bytes after the
  // blank line are left for the body.
  while (size > 0 && _state == State::Head) {
    if (!TakeLine(data, size, used, true)) break;
    _headerBytes += _line.size();
    HeadLine();
    _line.clear();
  }
  return used;
}

void PlainHttpResponse::HeadLine() {
  std::string_view line = _line;
  std::string_view bare = line.substr(0, line.size() - 1);
  if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
  if (_atStatusLine) {
    // "HTTP/1.x NNN[ reason]"
    bool valid = bare.size() >= 12 && bare.substr(0, 7) == "HTTP/1." && IsDigit(bare[7]) &&
                 bare[8] == ' ' && IsDigit(bare[9]) && IsDigit(bare[10]) && IsDigit(bare[11]) &&
                 bare[9] != '0' && (bare.size() == 12 || bare[12] == ' ');
    if (!valid) {
      Fail(Failure::Malformed, "Unsupported response: not an HTTP/1.x status line");
      return;
    }
    // A new status line wipes what an interim response set, such as its Content-Length, before the
    // next fields are read.
    _head = Head{};
    _badCoding.clear();
    _head.code = (bare[9] - '0') * 100 + (bare[10] - '0') * 10 + (bare[11] - '0');
    _atStatusLine = false;
    _listener.OnHeaderLine(line);
    return;
  }
  _listener.OnHeaderLine(line);
  if (bare.empty()) {
    EndOfHead();
    return;
  }
  HeaderField(bare);
}

void PlainHttpResponse::HeaderField(std::string_view line) {
  // A folded continuation line belongs to a field none of ours reads.
  if (line.front() == ' ' || line.front() == '\t') return;
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string_view name = Trim(line.substr(0, colon));
  std::string_view value = Trim(line.substr(colon + 1));
  if (EqualsNoCase(name, "content-length")) {
    int64_t length = -1;
    // from_chars accepts a minus sign and stops at the first foreign byte, so the digit test and
    // the end test are both needed: "-5" and "10, 10" are refused. A value past int64 sets ec.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (value.empty() || !IsDigit(value.front()) || ec != std::errc() ||
        end != value.data() + value.size()) {
      Fail(Failure::Malformed, "Invalid Content-Length value");
    } else if (_head.contentLength >= 0 && _head.contentLength != length) {
      // A repeated equal length passes; 10 followed by 12 fails, since either could be the end of
      // the body.
      Fail(Failure::Malformed, "Conflicting Content-Length values");
    } else {
      _head.contentLength = length;
    }
  } else if (EqualsNoCase(name, "transfer-encoding")) {
    // Walks the comma list and drops parameters after ';'. "gzip, chunked" sets chunked and also
    // keeps gzip as the bad coding, so EndOfHead refuses the response.
    while (!value.empty()) {
      size_t comma = value.find(',');
      std::string_view coding = Trim(value.substr(0, comma));
      coding = Trim(coding.substr(0, coding.find(';')));
      value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
      if (coding.empty()) continue;
      if (EqualsNoCase(coding, "chunked")) {
        _head.chunked = true;
      } else if (_badCoding.empty()) {
        _badCoding = std::string(coding);
      }
    }
  } else if (EqualsNoCase(name, "location")) {
    _head.location = std::string(value);
  }
}

void PlainHttpResponse::EndOfHead() {
  _atStatusLine = true;
  if (_head.code < 200) return;  // an interim response: the real one follows
  if (!_badCoding.empty()) {
    Fail(Failure::UnsupportedCoding, "Unsupported transfer coding: " + _badCoding);
    return;
  }
  if (!_listener.OnHead(_head)) {
    _state = State::Stopped;
    return;
  }
  _state = State::Body;
  // These two codes end the response whatever its fields say, so they are tested before chunked
  // and the length.
  if (_head.code == kNoContent || _head.code == kNotModified) {
    _state = State::Complete;
  } else if (_head.chunked) {
    _framing = Framing::Chunked;
    _chunk = Chunk::Size;
  } else if (_head.contentLength >= 0) {
    _framing = Framing::Length;
    _remaining = static_cast<uint64_t>(_head.contentLength);
    if (_remaining == 0) _state = State::Complete;
  } else {
    _framing = Framing::Close;
  }
}

size_t PlainHttpResponse::FeedChunked(const char* data, size_t size) {
  size_t used = 0;
  while (size > 0 && _state == State::Body) {
    switch (_chunk) {
      case Chunk::Size:
      case Chunk::Trailers: {
        if (!TakeLine(data, size, used, false)) return used;
        if (_chunk == Chunk::Size) {
          ChunkSizeLine();
        } else {
          // Trailer lines add up against the same budget as the head. Chunk-size lines are not
          // added, so each is only bounded by itself.
          _headerBytes += _line.size();
          if (_line == "\n" || _line == "\r\n") _state = State::Complete;
        }
        _line.clear();
        break;
      }
      case Chunk::Data: {
        size_t take = static_cast<size_t>(std::min<uint64_t>(_remaining, size));
        _remaining -= take;
        if (!Body(data, take)) return used + take;
        data += take;
        size -= take;
        used += take;
        if (_remaining == 0) _chunk = Chunk::DataEnd;
        break;
      }
      case Chunk::DataEnd: {
        // The CRLF after a chunk's data; a bare LF is taken too.
        char c = *data;
        if (c == '\n') {
          _chunk = Chunk::Size;
          _line.clear();
        } else if (c == '\r' && _line.empty()) {
          // _line doubles as the memory of a CR already seen, so CR and LF may arrive in separate
          // calls; a second CR fails.
          _line = "\r";
        } else {
          Fail(Failure::Malformed, std::string(kBadChunk) + ": no line end after a chunk");
          return used;
        }
        ++data;
        --size;
        ++used;
        break;
      }
    }
  }
  return used;
}

void PlainHttpResponse::ChunkSizeLine() {
  std::string_view line = Trim(_line);
  size_t digits = 0;
  uint64_t value = 0;
  // The largest value that can take one more hex digit and stay within int64: (2^59 - 1) * 16 + 15
  // is 2^63 - 1. Leading zeros do not count towards it.
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) >> 4;
  for (; digits < line.size() && HexValue(line[digits]) >= 0; ++digits) {
    if (value > kLimit) {
      Fail(Failure::Malformed, std::string(kBadChunk) + ": chunk size too large");
      return;
    }
    value = value * 16 + static_cast<uint64_t>(HexValue(line[digits]));
  }
  // Extensions after ';' are ignored: "1A;x=1" gives 26, while "1G" and an empty line fail.
  std::string_view after = Trim(line.substr(digits));
  if (digits == 0 || (!after.empty() && after.front() != ';')) {
    Fail(Failure::Malformed, std::string(kBadChunk) + ": invalid chunk size");
    return;
  }
  _remaining = value;
  // Size 0 is the last chunk; what follows it are trailer lines up to a blank one.
  _chunk = value == 0 ? Chunk::Trailers : Chunk::Data;
}

}  // namespace platform
