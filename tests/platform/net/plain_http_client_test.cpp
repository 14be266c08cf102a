// Transfers to an address, which the plain client runs, against the real test server: framings,
// redirects among addresses and out to libcurl, and that libcurl is never opened for them.
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/http_transfer.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/self_command.h"
#include "tests/fixtures/temp_dir.h"

namespace platform {
namespace {

using tessary_test::HttpRoute;
using tessary_test::HttpTestServer;
using Kind = HttpRoute::Kind;
using namespace std::chrono_literals;

// Guards the waits below against a hung transfer; never a measure of speed.
constexpr auto kGiveUpAfter = 60s;
constexpr const char* kChildVariable = "TESSARY_PLAIN_HTTP_TEST_CHILD";
constexpr const char* kCurlSoname = "libcurl.so.4";

// Polls once a millisecond until the transfer ends. A fatal assertion needs a void function and
// leaves this one only, so the calling test still runs on with the unfinished transfer.
void WaitDone(const HttpTransfer& transfer) {
  auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
  while (!transfer.IsDone()) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "transfer never finished";
    std::this_thread::sleep_for(1ms);
  }
}

std::shared_ptr<HttpTransfer> GetText(const std::string& url) {
  auto transfer = HttpTransfer::Get(url);
  transfer->Send();
  WaitDone(*transfer);
  return transfer;
}

std::string Redirect(int status, const std::string& location) {
  return "HTTP/1.1 " + std::to_string(status) + " Moved\r\nLocation: " + location +
         "\r\nContent-Length: 5\r\n\r\nmoved";
}

// GoogleTest builds a new fixture for each test, so routes, request counts and files from one test
// do not reach the next.
class PlainHttpClientTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  tessary_test::TempDir folder;
};

TEST_F(PlainHttpClientTest, AChunkedBodyGoesIntoAFileWhole) {
  constexpr size_t kSize = 3 << 20;
  server.Route("/chunked", {.kind = Kind::Chunked, .size = kSize, .sendBytes = 70001});
  auto transfer = HttpTransfer::Get(server.Url("/chunked"));
  transfer->SetFileTarget(folder / "addon.mcaddon", true);
  transfer->Send();
  WaitDone(*transfer);
  ASSERT_EQ(transfer->Result(), HttpResult::Success) << transfer->Error();
  EXPECT_EQ(tessary_test::ReadFile(folder / "addon.mcaddon"), HttpTestServer::GeneratedBody(kSize));
  EXPECT_EQ(transfer->BytesReceived(), kSize);
  EXPECT_EQ(transfer->DownloadProgress(), 1.0f);
  EXPECT_EQ(transfer->ResponseCode(), 200);
}

TEST_F(PlainHttpClientTest, ResponsesTheServerWouldNotMakeEndAsCurlWouldEndThem) {
  struct Case {
    const char* name;
    std::string response;
    HttpResult result;
    std::string errorHas;  // or the body on Success
    long code;
  };
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  // The rows hold whole responses. In the stream cut short, the chunk size 10 is hexadecimal, so
  // 16 bytes are promised and three arrive.
  const std::vector<Case> cases = {
      {"interim responses, then the body",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" + ok +
           "Content-Length: 4\r\n\r\nbody",
       HttpResult::Success, "body", 200},
      {"body until the close", ok + "\r\nto the end", HttpResult::Success, "to the end", 200},
      {"chunked with a trailer",
       ok + "Transfer-Encoding: chunked\r\n\r\n3;e=1\r\nabc\r\n0\r\nT: x\r\n\r\n",
       HttpResult::Success, "abc", 200},
      {"unsupported transfer coding", ok + "Transfer-Encoding: gzip\r\n\r\nxxxx",
       HttpResult::DataProcessingError, "Unsupported transfer coding: gzip", 200},
      {"oversized headers", ok + "X: " + std::string(70000, 'h') + "\r\n\r\n",
       HttpResult::ConnectionError, "Response headers larger than 65536 bytes", 200},
      {"chunked stream cut short", ok + "Transfer-Encoding: chunked\r\n\r\n10\r\nabc",
       HttpResult::ConnectionError, "transfer closed", 200},
      {"bad chunk size", ok + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\n",
       HttpResult::ConnectionError, "chunked-encoded data", 200},
      {"conflicting lengths", ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
       HttpResult::ConnectionError, "Conflicting Content-Length", 200},
      {"nothing at all", "", HttpResult::ConnectionError, "Empty reply from server", 0},
      {"not HTTP", "hello\r\n\r\n", HttpResult::ConnectionError, "status line", 0},
      {"redirect without a location is the answer",
       "HTTP/1.1 302 Found\r\nContent-Length: 2\r\n\r\nhi", HttpResult::Success, "hi", 302},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("/raw", {.kind = Kind::Raw, .body = c.response});
    auto transfer = GetText(server.Url("/raw"));
    EXPECT_EQ(HttpResultName(transfer->Result()), std::string(HttpResultName(c.result)));
    if (c.result == HttpResult::Success) {
      EXPECT_EQ(transfer->Text(), c.errorHas);
    } else {
      EXPECT_NE(transfer->Error().find(c.errorHas), std::string::npos) << transfer->Error();
    }
    // The code survives a failure that comes after the status line, as with the oversized headers.
    // It is 0 where no valid status line came, and the interim 100 and 102 give way to 200.
    EXPECT_EQ(transfer->ResponseCode(), c.code);
  }
}

TEST_F(PlainHttpClientTest, RedirectsAmongAddressesAreFollowed) {
  HttpTestServer other;
  server.Route("/start", {.kind = Kind::Raw, .body = Redirect(301, other.Url("/a/b"))});
  other.Route("/a/b", {.kind = Kind::Raw, .body = Redirect(307, "../c/d")});
  other.Route("/c/d", {.kind = Kind::Raw, .body = Redirect(308, "/e?x=1")});
  other.Route("/e",
              {.kind = Kind::Raw,
               .body = Redirect(303, "//127.0.0.1:" + std::to_string(server.Port()) + "/end")});
  server.Route("/end", {.body = "arrived"});
  auto transfer = GetText(server.Url("/start"));
  ASSERT_EQ(transfer->Result(), HttpResult::Success) << transfer->Error();
  EXPECT_EQ(transfer->Text(), "arrived");
  EXPECT_EQ(transfer->ResponseCode(), 200);
  for (const char* path : {"/a/b", "/c/d", "/e"}) EXPECT_EQ(other.RequestCount(path), 1) << path;
  EXPECT_EQ(server.RequestCount("/end"), 1);
}

TEST_F(PlainHttpClientTest, RedirectLimitsCountEveryHopOnBothClients) {
  // The name instead of the literal address is what sends a hop to libcurl. It is the same server
  // and port, so its counters see the requests of both clients.
  const std::string localhost = "http://localhost:" + std::to_string(server.Port());
  server.Route("/loop", {.kind = Kind::Raw, .body = Redirect(302, "/loop")});
  // Five hops here, then a loop that libcurl follows with the five that are left.
  for (int i = 0; i < 5; ++i) {
    // /hop0 to /hop3 point to the next one and /hop4 points to the name, which makes five
    // redirects before libcurl takes over.
    std::string next = i < 4 ? "/hop" + std::to_string(i + 1) : localhost + "/curl-loop";
    server.Route("/hop" + std::to_string(i), {.kind = Kind::Raw, .body = Redirect(302, next)});
  }
  server.Route("/curl-loop", {.kind = Kind::Raw, .body = Redirect(302, "/curl-loop")});
  server.Route("/ftp", {.kind = Kind::Raw, .body = Redirect(302, "ftp://127.0.0.1/x")});
  server.Route("/file", {.kind = Kind::Raw, .body = Redirect(302, "file:///etc/hostname")});

  auto loop = GetText(server.Url("/loop"));
  EXPECT_EQ(loop->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(loop->Error(), "Maximum (10) redirects followed");
  // Ten redirects are followed, and the first request comes on top of them: 1 + 10 = 11.
  EXPECT_EQ(server.RequestCount("/loop"), 11);

  auto mixed = GetText(server.Url("/hop0"));
  EXPECT_EQ(mixed->Result(), HttpResult::ConnectionError);
  EXPECT_NE(mixed->Error().find("redirects followed"), std::string::npos) << mixed->Error();
  // Five of the ten redirects are used up on arrival. The first request for /curl-loop plus the
  // five still allowed make 6; a limit that started afresh would give 11.
  EXPECT_EQ(server.RequestCount("/curl-loop"), 6);

  for (const char* path : {"/ftp", "/file"}) {
    auto refused = GetText(server.Url(path));
    EXPECT_EQ(refused->Result(), HttpResult::ConnectionError) << path;
    EXPECT_NE(refused->Error().find("Protocol"), std::string::npos) << refused->Error();
  }
}

TEST_F(PlainHttpClientTest, ARedirectToAHostNameGoesOnInLibcurl) {
  server.Route("/named", {.kind = Kind::Raw,
                          .body = Redirect(
                              302, "http://localhost:" + std::to_string(server.Port()) + "/big")});
  server.Route("/big", {.kind = Kind::Chunked, .size = 500000});
  auto transfer = HttpTransfer::Get(server.Url("/named"));
  transfer->SetFileTarget(folder / "big.bin", true);
  transfer->Send();
  WaitDone(*transfer);
  ASSERT_EQ(transfer->Result(), HttpResult::Success) << transfer->Error();
  // The file must hold the final body alone: the five bytes of the redirect's own body would show
  // up here as a mismatch.
  EXPECT_EQ(tessary_test::ReadFile(folder / "big.bin"), HttpTestServer::GeneratedBody(500000));
  EXPECT_EQ(server.RequestCount("/big"), 1);
}

TEST_F(PlainHttpClientTest, AnAbortAfterTheHandOverStillEndsTheTransfer) {
  server.Route(
      "/named",
      {.kind = Kind::Raw,
       .body = Redirect(302, "http://localhost:" + std::to_string(server.Port()) + "/stall")});
  server.Route("/stall", {.kind = Kind::Stall, .size = 100000, .sendBytes = 1000});
  auto transfer = HttpTransfer::Get(server.Url("/named"));
  transfer->SetFileTarget(folder / "x.bin", true);
  transfer->Send();
  auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
  // The redirect's body is five bytes long, so 1000 received bytes mean that /stall is being read,
  // after the hand-over. The other 99,000 are held back, so the transfer cannot finish by itself
  // before the abort.
  while (transfer->BytesReceived() < 1000) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(transfer->RequestAbort());
  WaitDone(*transfer);
  EXPECT_EQ(transfer->Error(), "Request aborted");
  // Released after the transfer has ended, so the server letting go cannot be what ended it.
  server.ReleaseStalls();
}

TEST_F(PlainHttpClientTest, ConnectFailuresNameTheAddressAndPort) {
  // A port bound but never listening refuses; IPv6 goes through its own socket family.
  int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
  // Zero-initialised, so the port is 0 and the kernel picks a free one at bind; getsockname reads
  // it back below.
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    GTEST_SKIP() << "no IPv6 loopback here";
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  std::string port = std::to_string(ntohs(address.sin6_port));
  // The descriptor stays open until both transfers are done, which keeps the port bound and out of
  // other hands.
  auto transfer = GetText("http://[::1]:" + port + "/x");
  auto labelled = HttpTransfer::Get("http://[::1]:" + port + "/x");
  labelled->SetLogLabel("the ad server");
  labelled->Send();
  WaitDone(*labelled);
  ::close(fd);
  EXPECT_EQ(transfer->Result(), HttpResult::ConnectionError);
  EXPECT_EQ(transfer->Error(), "Failed to connect to ::1 port " + port + ": Connection refused");
  EXPECT_EQ(transfer->ResponseCode(), 0);
  // A label hides the literal in the message too.
  EXPECT_EQ(labelled->Error(),
            "Failed to connect to the ad server port " + port + ": Connection refused");
}

// libcurl is not linked into this program, so whether it is mapped tells whether anything
// opened it; a fresh process of this program starts without it.
bool CurlMapped() {
  // RTLD_NOLOAD asks for the library without loading it, so the probe does not itself cause what
  // it looks for. A handle comes back only if the library is already mapped.
  void* handle = ::dlopen(kCurlSoname, RTLD_NOW | RTLD_NOLOAD);
  // A successful dlopen adds a reference even with RTLD_NOLOAD, and dlclose gives it back.
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

TEST_F(PlainHttpClientTest, TransfersToAnAddressNeverOpenLibcurl) {
  if (std::getenv(kChildVariable)) {
    ASSERT_FALSE(CurlMapped()) << "libcurl is linked into the test program; the probe cannot work";
    server.Route("/start", {.kind = Kind::Raw, .body = Redirect(302, "/file")});
    server.Route("/file", {.kind = Kind::Chunked, .size = 100000});
    auto transfer = HttpTransfer::Get(server.Url("/start"));
    transfer->SetFileTarget(folder / "file.bin", true);
    transfer->Send();
    WaitDone(*transfer);
    EXPECT_EQ(transfer->Result(), HttpResult::Success) << transfer->Error();
    EXPECT_FALSE(CurlMapped()) << "a transfer to an address opened libcurl";
    // The probe sees libcurl once a transfer that needs it ran.
    tessary_test::WriteFile(folder / "local.txt", "local");
    auto local = GetText("file://" + folder / "local.txt");
    EXPECT_EQ(local->Text(), "local");
    EXPECT_TRUE(CurlMapped());
    return;
  }
  std::string command = std::string(kChildVariable) + "=1 " + tessary_test::SelfCommand() +
                        " --gtest_filter=PlainHttpClientTest.TransfersToAnAddressNeverOpenLibcurl "
                        "2>&1";
  std::string output;
  FILE* child = ::popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, child)) output.append(buffer, got);
  EXPECT_EQ(::pclose(child), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace platform
