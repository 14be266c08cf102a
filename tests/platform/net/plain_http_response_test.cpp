// The plain client's response reader on its own: each response read whole, one byte at a time
// and split in two at every boundary must give the same result.
#include "platform/net/plain_http_response.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

using State = PlainHttpResponse::State;
using Failure = PlainHttpResponse::Failure;

// What a reader reported, to compare the ways of feeding it.
struct Seen : PlainHttpResponse::Listener {
  std::vector<std::string> lines;
  long headCode = 0;
  // Counts calls, so that an interim response reported as a head would show: the cases expect one
  // even behind a 100 and a 103.
  int heads = 0;
  std::string body;
  size_t stopAfterBody = std::string::npos;  // refuse body bytes once this many came

  void OnHeaderLine(std::string_view line) override { lines.emplace_back(line); }
  bool OnHead(const PlainHttpResponse::Head& head) override {
    ++heads;
    headCode = head.code;
    return true;
  }
  bool OnBody(const char* data, size_t size) override {
    // The check comes before the append, so the block that reaches the limit is still taken whole
    // and the next one is refused. With the default, the largest size_t, no body gets there; with
    // 0 the very first block is refused.
    if (body.size() >= stopAfterBody) return false;
    body.append(data, size);
    return true;
  }
};

// Everything one run left behind, together with the listener that recorded it, so that runs can be
// compared after their readers are gone.
struct Outcome {
  State state;
  Failure failure;
  std::string message;
  int64_t declared;
  Seen seen;
};

// Compares what must not depend on how the input was cut. The number of OnBody calls may depend on
// it and is not recorded; stopAfterBody is a setting and not a result, so it is left out.
bool operator==(const Outcome& a, const Outcome& b) {
  return a.state == b.state && a.failure == b.failure && a.message == b.message &&
         a.declared == b.declared && a.seen.lines == b.seen.lines &&
         a.seen.headCode == b.seen.headCode && a.seen.heads == b.seen.heads &&
         a.seen.body == b.seen.body;
}

// Feeds `pieces` in turn, then the close of the connection when `close`.
Outcome Read(const std::vector<std::string>& pieces, bool close) {
  Outcome out{};
  PlainHttpResponse response(out.seen);
  // Feeding does not stop when the response ends: cut into single bytes, a case with surplus input
  // goes on feeding a finished reader, which must then change nothing.
  for (const auto& piece : pieces) response.Feed(piece.data(), piece.size());
  if (close) response.FeedEnd();
  out.state = response.GetState();
  out.failure = response.GetFailure();
  out.message = response.Message();
  out.declared = response.DeclaredLength();
  return out;
}

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A failed case can still expect a body, a code and a length, since these keep what was taken
// before the failure. Conflicting lengths 5 and 6, for example, leave 5 declared but no final
// head.
struct Case {
  const char* name;
  std::string input;
  bool close;  // the server closes after the input
  State state;
  Failure failure = Failure::None;
  std::string messageHas = "";
  std::string body = "";
  long code = 0;  // of the final head, 0 when none was taken
  // Stays -1 when no length applies, as for a chunked body even beside Content-Length: 100. It is
  // the length stated and not the bytes delivered: the 204 case declares 7 and has no body.
  int64_t declared = -1;
};

const std::string kOk = "HTTP/1.1 200 OK\r\n";

TEST(PlainHttpResponseTest, ResponsesReadTheSameInAnyPieces) {
  // Some rows rest on arithmetic. "1A" is hexadecimal 26, the count of z's. Ten declared bytes
  // less three received leave the 7 in the message. Seventy filler lines of 1012 bytes make
  // 70,840, above the 65,536 limit. An interim block of 9030 bytes fits seven times (63,210) but
  // not eight (72,240), so the limit has to cover all header blocks of a response together.
  const std::vector<Case> cases = {
      {"content length", kOk + "Content-Length: 5\r\n\r\nhello", false, State::Complete,
       Failure::None, "", "hello", 200, 5},
      {"bytes past the content length are ignored", kOk + "Content-Length: 2\r\n\r\nhello", false,
       State::Complete, Failure::None, "", "he", 200, 2},
      {"zero content length", kOk + "Content-Length: 0\r\n\r\n", false, State::Complete,
       Failure::None, "", "", 200, 0},
      {"repeated equal content length", kOk + "Content-Length: 3\r\ncontent-length: 3\r\n\r\nabc",
       false, State::Complete, Failure::None, "", "abc", 200, 3},
      {"bare line ends, no reason phrase", "HTTP/1.0 200\nContent-Length: 2\n\nok", false,
       State::Complete, Failure::None, "", "ok", 200, 2},
      {"chunked with extensions and trailers",
       kOk + "Transfer-Encoding: chunked\r\n\r\n5;name=value\r\nhello\r\n1A ; x\r\n" +
           std::string(26, 'z') + "\r\n0;last\r\nX-Trailer: t\r\nContent-Length: 9\r\n\r\n",
       false, State::Complete, Failure::None, "", "hello" + std::string(26, 'z'), 200, -1},
      {"chunked wins over content length",
       kOk + "Content-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
       false, State::Complete, Failure::None, "", "abc", 200, -1},
      {"chunked among codings names case-insensitively",
       kOk + "Transfer-Encoding: , CHUNKED\r\n\r\n2\nab\n0\n\n", false, State::Complete,
       Failure::None, "", "ab", 200, -1},
      {"interim responses skipped",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n" + kOk +
           "Content-Length: 2\r\n\r\nok",
       false, State::Complete, Failure::None, "", "ok", 200, 2},
      {"close-delimited body", kOk + "\r\nuntil the end", true, State::Complete, Failure::None, "",
       "until the end", 200, -1},
      {"close-delimited body before the close", kOk + "\r\nso far", false, State::Body,
       Failure::None, "", "so far", 200, -1},
      {"no body for 204", "HTTP/1.1 204 No Content\r\nContent-Length: 7\r\n\r\n", false,
       State::Complete, Failure::None, "", "", 204, 7},
      {"error status keeps its body", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope",
       false, State::Complete, Failure::None, "", "nope", 404, 4},
      {"cut short with a content length", kOk + "Content-Length: 10\r\n\r\nabc", true,
       State::Failed, Failure::Malformed, "transfer closed with 7 bytes remaining to read", "abc",
       200, 10},
      {"chunked stream cut short", kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nab", true,
       State::Failed, Failure::Malformed, "transfer closed", "ab", 200, -1},
      {"chunked stream cut before its trailers end",
       kOk + "Transfer-Encoding: chunked\r\n\r\n0\r\nX: y\r\n", true, State::Failed,
       Failure::Malformed, "transfer closed", "", 200, -1},
      {"empty reply", "", true, State::Failed, Failure::Malformed, "Empty reply from server", "", 0,
       -1},
      {"closed inside the headers", kOk + "Content-Le", true, State::Failed, Failure::Malformed,
       "before the response headers ended", "", 0, -1},
      {"oversized header block",
       kOk + Repeat("X-Filler: " + std::string(1000, 'f') + "\r\n", 70) + "\r\n", false,
       State::Failed, Failure::Malformed, "Response headers larger than 65536 bytes", "", 0, -1},
      {"oversized interim blocks count too",
       Repeat("HTTP/1.1 100 Continue\r\nX: " + std::string(9000, 'c') + "\r\n\r\n", 8) + kOk +
           "\r\n",
       false, State::Failed, Failure::Malformed, "Response headers larger than", "", 0, -1},
      {"oversized chunk size line",
       kOk + "Transfer-Encoding: chunked\r\n\r\n1;" + std::string(70000, 'e') + "\r\n", false,
       State::Failed, Failure::Malformed, "chunked-encoded data", "", 200, -1},
      {"not an HTTP status line", "SSH-2.0-OpenSSH\r\n\r\n", false, State::Failed,
       Failure::Malformed, "status line", "", 0, -1},
      {"status code of two digits", "HTTP/1.1 20 OK\r\n\r\n", false, State::Failed,
       Failure::Malformed, "status line", "", 0, -1},
      {"HTTP/2 status line", "HTTP/2 200\r\n\r\n", false, State::Failed, Failure::Malformed,
       "status line", "", 0, -1},
      {"chunk size not hexadecimal", kOk + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", false,
       State::Failed, Failure::Malformed, "invalid chunk size", "", 200, -1},
      {"chunk size with garbage after it", kOk + "Transfer-Encoding: chunked\r\n\r\n5 x\r\n", false,
       State::Failed, Failure::Malformed, "invalid chunk size", "", 200, -1},
      {"chunk size overflowing 64 bits",
       kOk + "Transfer-Encoding: chunked\r\n\r\n10000000000000000\r\n", false, State::Failed,
       Failure::Malformed, "too large", "", 200, -1},
      {"chunk size just past the largest signed length",
       kOk + "Transfer-Encoding: chunked\r\n\r\n80000000000000000\r\n", false, State::Failed,
       Failure::Malformed, "too large", "", 200, -1},
      {"chunk data without its line end", kOk + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n",
       false, State::Failed, Failure::Malformed, "no line end", "ab", 200, -1},
      {"negative content length", kOk + "Content-Length: -1\r\n\r\n", false, State::Failed,
       Failure::Malformed, "Invalid Content-Length", "", 0, -1},
      {"content length with a sign", kOk + "Content-Length: +5\r\n\r\nhello", false, State::Failed,
       Failure::Malformed, "Invalid Content-Length", "", 0, -1},
      {"content length list", kOk + "Content-Length: 5, 5\r\n\r\nhello", false, State::Failed,
       Failure::Malformed, "Invalid Content-Length", "", 0, -1},
      {"content length overflowing", kOk + "Content-Length: 99999999999999999999\r\n\r\n", false,
       State::Failed, Failure::Malformed, "Invalid Content-Length", "", 0, -1},
      {"conflicting content lengths", kOk + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", false,
       State::Failed, Failure::Malformed, "Conflicting Content-Length", "", 0, 5},
      {"unsupported transfer coding", kOk + "Transfer-Encoding: gzip, chunked\r\n\r\n", false,
       State::Failed, Failure::UnsupportedCoding, "Unsupported transfer coding: gzip", "", 0, -1},
      {"content coding is passed through",
       kOk + "Content-Encoding: gzip\r\nContent-Length: 4\r\n\r\n\x1f\x8b\x08\x08", false,
       State::Complete, Failure::None, "", "\x1f\x8b\x08\x08", 200, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The input in one piece is checked against the table, and the other ways of feeding are then
    // checked against this result.
    Outcome whole = Read({c.input}, c.close);
    EXPECT_EQ(whole.state, c.state);
    EXPECT_EQ(whole.failure, c.failure);
    EXPECT_NE(whole.message.find(c.messageHas), std::string::npos) << whole.message;
    EXPECT_EQ(whole.seen.body, c.body);
    EXPECT_EQ(whole.seen.headCode, c.code);
    EXPECT_EQ(whole.seen.heads, c.code ? 1 : 0);
    EXPECT_EQ(whole.declared, c.declared);
    if (c.state != State::Failed) {
      // Every header line reached the listener, with its line end; the body did not.
      std::string lines;
      for (const auto& line : whole.seen.lines) lines += line;
      // The joined lines must be a prefix of the input, so none may be skipped or out of order.
      // Trailer lines follow the body, so reporting them would break the prefix.
      EXPECT_EQ(c.input.compare(0, lines.size(), lines), 0);
      for (const auto& line : whole.seen.lines) EXPECT_EQ(line.back(), '\n');
    }

    std::vector<std::string> bytes;
    for (char b : c.input) bytes.emplace_back(1, b);
    EXPECT_TRUE(Read(bytes, c.close) == whole) << "one byte at a time";
    // Large inputs split at a sample of boundaries, small ones at every boundary.
    size_t step = c.input.size() > 4096 ? 997 : 1;
    // Starts at 1 and ends before the size, so both pieces hold something. An empty input has no
    // split and runs through FeedEnd alone.
    for (size_t at = 1; at < c.input.size(); at += step) {
      if (!(Read({c.input.substr(0, at), c.input.substr(at)}, c.close) == whole)) {
        ADD_FAILURE() << "split at " << at;
        break;
      }
    }
  }
}

// A listener ends the reading by returning false, from the head or from the body, and both must
// lead to Stopped and not to Failed.
TEST(PlainHttpResponseTest, ARefusedBodyOrHeadStopsReading) {
  struct RefuseHead : Seen {
    bool OnHead(const PlainHttpResponse::Head& head) override {
      Seen::OnHead(head);
      return false;
    }
  };
  std::string input = kOk + "Location: /next\r\nContent-Length: 6\r\n\r\nbodyxx";
  RefuseHead refuseHead;
  PlainHttpResponse redirect(refuseHead);
  redirect.Feed(input.data(), input.size());
  EXPECT_EQ(redirect.GetState(), State::Stopped);
  // The head stays readable after the stop, so the location can still be followed.
  EXPECT_EQ(redirect.GetHead().location, "/next");
  // The body came in the same Feed call, yet none of it may be passed on once the head is refused.
  EXPECT_EQ(refuseHead.body, "");

  Seen refuseBody;
  // With 0 the empty body has already reached the limit, so the first OnBody returns false.
  refuseBody.stopAfterBody = 0;
  PlainHttpResponse stopped(refuseBody);
  stopped.Feed(input.data(), input.size());
  EXPECT_EQ(stopped.GetState(), State::Stopped);
  // Once ended, more bytes and the close change nothing.
  stopped.Feed("more", 4);
  stopped.FeedEnd();
  EXPECT_EQ(stopped.GetState(), State::Stopped);
}

TEST(PlainHttpResponseTest, HeadersUpToTheLimitAreTaken) {
  std::string head = kOk + "Content-Length: 1\r\n";
  std::string filler = "X: ";
  // The whole block, its closing empty line included, exactly at the limit.
  size_t room = PlainHttpResponse::kMaxHeaderBytes - head.size() - filler.size() - 4;
  std::string input = head + filler + std::string(room, 'f') + "\r\n\r\nb";
  // The extra byte is the body's "b", which does not count towards the header limit.
  ASSERT_EQ(input.size(), PlainHttpResponse::kMaxHeaderBytes + 1);
  EXPECT_EQ(Read({input}, false).state, State::Complete);
  // One more filler byte brings the block to 65,537, and the outcome turns from Complete to
  // Failed.
  std::string over = head + filler + std::string(room + 1, 'f') + "\r\n\r\nb";
  EXPECT_EQ(Read({over}, false).state, State::Failed);
}

}  // namespace
}  // namespace platform
