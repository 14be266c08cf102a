// The HTTP client against a real server on localhost (plain and TLS), real files and real
// file-system faults.
#include <dirent.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/fixtures/mount_namespace.h"
#include "tests/fixtures/temp_dir.h"

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/net/http_transfer.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/self_command.h"

namespace platform {
namespace {

using tessary_test::HttpRoute;
using tessary_test::HttpTestServer;
using Kind = HttpRoute::Kind;
using namespace std::chrono_literals;

// Guards the waits below against a hung transfer; never a measure of speed.
constexpr auto kGiveUpAfter = 60s;
// RunSelf sets this to 1 for the child it starts. InsideChild only asks whether it is present, so
// the value carries no meaning.
constexpr const char* kChildVariable = "TESSARY_NET_TEST_CHILD";

using TempFolder = tessary_test::TempDir;

// Returns the names in a folder as a set, so a test can compare the whole content whatever order
// readdir gives. Only "." and ".." are dropped. Other names that start with a dot stay in, so a
// hidden leftover would show up too. A folder that cannot be opened gives an empty set, the same
// as an empty folder.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(dir);
  }
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  // For an empty file, or one that could not be opened, this inserts nothing and only sets the
  // stream's failbit, so the result is an empty string. A missing file therefore shows up as a
  // failed content comparison, not as an exception.
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  // Opening truncates what was there. The unnamed stream is destroyed at the end of this
  // statement, which flushes and closes the file before the function returns.
  std::ofstream(path, std::ios::binary) << content;
}

// Polls the condition on the calling thread about every millisecond. The condition is tried before
// the clock is read, so one that already holds returns at once without a sleep. It may run many
// times, and some callers use that to take a sample on each call.
bool WaitFor(const std::function<bool()>& condition) {
  auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

using Cause = TransferEnd::Cause;

// A failed ASSERT leaves only this function, not the test that called it. Callers carry on after a
// give-up, so code behind it must cope with a transfer that has not finished.
void WaitDone(const HttpTransfer& transfer) {
  ASSERT_TRUE(WaitFor([&] { return transfer.IsDone(); })) << "transfer never finished";
}

// Waits for the transfer's end and returns it.
TransferEnd EndOf(const HttpTransfer& transfer) {
  WaitDone(transfer);
  auto end = transfer.End();
  if (!end) ADD_FAILURE() << "no end to read";
  // Reached with an empty end after a give-up. The stand-by value lets the caller's expectations
  // fail with readable text instead of reading an empty optional.
  return end.value_or(TransferEnd{.cause = Cause::Aborted, .error = "never finished"});
}

// Starts a transfer into a file and returns without waiting for it. Everything is configured
// before Send(). The default stall limit of 30 s lies below the 60 s that WaitFor allows, so a
// stalled transfer ends by its own timeout before the waiting test gives up.
std::shared_ptr<HttpTransfer> Download(const std::string& url, const std::string& path,
                                       std::chrono::seconds stall = 30s) {
  auto transfer = HttpTransfer::Get(url);
  transfer->SetFileTarget(path, true);
  transfer->SetStallTimeout(stall);
  // Needed because the test server's certificate is signed by its own CA, which TLS would
  // otherwise refuse. Plain http and file locations go without it.
  if (url.starts_with("https:")) transfer->SetCaFile(HttpTestServer::CaFile());
  transfer->Send();
  return transfer;
}

// Unmounts when it goes, before the folder under it is removed.
class Unmount {
 public:
  explicit Unmount(std::string path) : _path(std::move(path)) {}
  ~Unmount() { ::umount(_path.c_str()); }

 private:
  std::string _path;
};

// A port on which nothing listens: bound but never listening, so a connect is refused.
class RefusingPort {
 public:
  RefusingPort() {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The address starts zeroed, so the port is 0 and bind picks a free one. getsockname then
    // reads back which port that was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
  }
  // The socket stays open for the object's whole life. That keeps the port taken, so no other
  // program can start to listen on it while a test counts on a refusal.
  ~RefusingPort() { ::close(_fd); }
  // The scheme changes only the text of the URL. With https the connect is refused before any TLS
  // handshake could begin.
  std::string Url(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + "/x";
  }

 private:
  int _fd = -1;
  int _port = 0;
};

// GoogleTest builds a new fixture object for each test, so routes, request counts and folder
// contents do not carry over from one test to the next.
class HttpTransferTest : public ::testing::Test {
 protected:
  HttpTestServer server;
  TempFolder folder;
};

// ---- server behaviours into a file, over http and https ----

using Scheme = HttpTestServer::Scheme;

// The same pair of server and folder as in HttpTransferTest, but the server speaks the scheme that
// the suite is instantiated with.
class ServerBehaviourTest : public ::testing::TestWithParam<Scheme> {
 protected:
  HttpTestServer server{GetParam()};
  TempFolder folder;
};

// One row of the table in IntoAFile: what the server does, and how a transfer of it must end.
struct ServerCase {
  const char* name;
  HttpRoute route;
  HttpResult result;
  const char* errorHas;   // a part of the error text, the same over both; empty on Success
  std::string body = {};  // what a Success leaves when not the route's full body
  // Passed to Download. Only the stall case shortens it, to 1 s, so that the test does not sit
  // through the full 30 s.
  std::chrono::seconds stall = 30s;
};

HttpRoute Redirect(const std::string& to) {
  return {.status = 302, .body = "moved", .headers = {{"Location", to}}};
}

// Every case runs over plain http and over TLS with the same expectations: the texts differ
// between the two (curl names TLS reads), the results may not.
TEST_P(ServerBehaviourTest, IntoAFile) {
  RefusingPort refusing;
  server.Route("/target", {.body = "redirected body"});
  // The chain case passes through four redirects: its own path to /hop1, then /hop2, /hop3 and
  // /target. That is below the ten at which the loop case gives up, so it must succeed.
  server.Route("/hop1", Redirect(server.Url("/hop2")));
  server.Route("/hop2", Redirect("/hop3"));  // relative
  server.Route("/hop3", Redirect(server.Url("/target")));
  // Points at itself, so only the limit on redirects can end it.
  server.Route("/loop", Redirect(server.Url("/loop")));
  const std::string html = "<!DOCTYPE html><html><body>Sign in to the network</body></html>";
  // A single header name of 70000 bytes exceeds the 65536 byte limit. The length and the body "ok"
  // are otherwise correct, so the size of the head is the only reason to fail.
  const std::string bigHead =
      "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n" + std::string(70000, 'X') + ": y\r\n\r\nok";
  // On a failure the last text must occur in the error. An empty one, as for "truncated" and
  // "reset", is found in any string, so those cases only require that some error is given.
  // "onnect" matches both "Connect" and "connect". A success with an empty body column is compared
  // with the route's full body.
  const std::vector<ServerCase> cases = {
      {"whole body", {.size = 300000}, HttpResult::Success, ""},
      {"empty body", {}, HttpResult::Success, ""},
      {"redirect", Redirect(server.Url("/target")), HttpResult::Success, "", "redirected body"},
      {"redirect chain", Redirect(server.Url("/hop1")), HttpResult::Success, "", "redirected body"},
      {"redirect loop", Redirect(server.Url("/loop")), HttpResult::ConnectionError,
       "Maximum (10) redirects"},
      {"html page with 200",
       {.body = html, .headers = {{"Content-Type", "text/html"}}},
       HttpResult::Success,
       ""},
      {"body longer than its length",
       {.kind = Kind::Raw, .body = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more"},
       HttpResult::Success,
       "",
       "hello"},
      {"headers over 64 KiB",
       {.kind = Kind::Raw, .body = bigHead},
       HttpResult::ConnectionError,
       "Response headers larger than 65536 bytes"},
      {"404", {.kind = Kind::Status, .status = 404}, HttpResult::ProtocolError, "404 Not Found"},
      {"500 with a long body",
       {.kind = Kind::Status, .status = 500, .size = 200000},
       HttpResult::ProtocolError,
       "500"},
      {"truncated",
       {.kind = Kind::Truncated, .size = 200000, .sendBytes = 50000},
       HttpResult::ConnectionError,
       ""},
      {"reset",
       {.kind = Kind::Reset, .size = 200000, .sendBytes = 50000},
       HttpResult::ConnectionError,
       ""},
      {"short content length",
       {.kind = Kind::ShortContentLength, .size = 200000},
       HttpResult::ConnectionError,
       "199990 of 200000"},
      {"stall",
       {.kind = Kind::Stall, .size = 200000, .sendBytes = 1000},
       HttpResult::ConnectionError,
       "stalled",
       {},
       1s},
      {"refused", {}, HttpResult::ConnectionError, "onnect"},
  };
  for (const auto& c : cases) {
    // The two passes prove different things about a failure: without an earlier copy the folder
    // must end up empty, and with one that copy must survive unchanged. On success the new body
    // must be there either way.
    for (bool earlierCopy : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (earlierCopy ? ", earlier copy" : ", no earlier copy"));
      // The index is the distance of c from the start of the table, so each case gets a path of
      // its own, such as /case0. This works only while c is a reference into the vector; a copy
      // would have an unrelated address.
      std::string path = "/case" + std::to_string(&c - cases.data());
      server.Route(path, c.route);
      // The refused case ignores its route and goes to the port that nobody listens on, with the
      // scheme under test.
      std::string url = std::string(c.name) == "refused"
                            ? refusing.Url(HttpTestServer::SchemeName(GetParam()))
                            : server.Url(path);
      // A successful case leaves its file behind, and the next pass has to start from an empty
      // folder. When there is no file, the failing unlink does no harm.
      std::string destination = folder / "addon.mcaddon";
      ::unlink(destination.c_str());
      if (earlierCopy) WriteFile(destination, "earlier copy");

      // The temporary shared pointer lives until the end of this statement, so the transfer is
      // kept alive while EndOf waits for it and copies its end out.
      auto end = EndOf(*Download(url, destination, c.stall));

      // Names are compared instead of enum values so that a failure prints readable words.
      EXPECT_EQ(HttpResultName(end.Result()), std::string(HttpResultName(c.result))) << end.error;
      bool success = c.result == HttpResult::Success;
      if (success) {
        std::string expected = c.body.empty() ? HttpTestServer::FullBody(c.route) : c.body;
        EXPECT_EQ(ReadFile(destination), expected);
        EXPECT_EQ(end.error, "");
      } else {
        EXPECT_FALSE(end.error.empty());
        EXPECT_NE(end.error.find(c.errorHas), std::string::npos) << end.error;
        if (earlierCopy) {
          EXPECT_EQ(ReadFile(destination), "earlier copy");
        }
      }
      // None of these cases is a file-system fault, so even the failures must not carry a file
      // exception.
      EXPECT_EQ(end.fileError, nullptr);
      // Nothing but the destination (when there is one): no temporary file is left behind.
      std::set<std::string> expected;
      if (success || earlierCopy) expected.insert("addon.mcaddon");
      EXPECT_EQ(Entries(folder.Path()), expected);
    }
  }
}

TEST_P(ServerBehaviourTest, AbortDuringAStallEndsAsAbortedAndLeavesNoFile) {
  server.Route("/stall", {.kind = Kind::Stall, .size = 100000, .sendBytes = 5000});
  WriteFile(folder / "addon.mcaddon", "earlier copy");
  auto transfer = Download(server.Url("/stall"), folder / "addon.mcaddon");
  // Waits until the held-back server has delivered its 5000 bytes, so the abort meets a transfer
  // in the middle of its body and not one that is still connecting.
  ASSERT_TRUE(WaitFor([&] { return transfer->BytesReceived() == 5000; }));

  EXPECT_TRUE(transfer->RequestAbort());
  auto end = EndOf(*transfer);
  EXPECT_EQ(end.Result(), HttpResult::ConnectionError);
  // Not the stall timeout (30 s) but the abort ended it.
  EXPECT_EQ(end.cause, Cause::Aborted);
  EXPECT_EQ(end.error, "Request aborted");
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"addon.mcaddon"});
  EXPECT_EQ(ReadFile(folder / "addon.mcaddon"), "earlier copy");

  // Once done, an abort changes nothing.
  EXPECT_FALSE(transfer->RequestAbort());
  EXPECT_EQ(EndOf(*transfer).cause, Cause::Aborted);
}

// Runs every test of the suite once per scheme. The lambda puts the scheme's name into the test
// name in place of an index.
INSTANTIATE_TEST_SUITE_P(Schemes, ServerBehaviourTest,
                         ::testing::Values(Scheme::Http, Scheme::Https),
                         [](const auto& info) { return HttpTestServer::SchemeName(info.param); });

// Without the test CA the server's certificate is refused, with curl's reason in the log; with it
// the same server is trusted, and the CA file only adds to what is trusted.
// A minimal system without the CA bundle libcurl was built to read (no ca-certificates) still
// trusts the CA file: the bundle's folder is hidden under an empty tmpfs here.
TEST(HttpsTrustTest, WithoutASystemBundleTheCaFileAloneIsTrusted) {
  // Outside the private namespace this only starts the test again inside one and returns.
  // Everything below runs in the rerun, where the mount cannot reach the rest of the machine.
  if (!tessary_test::InPrivateMountNamespace()) {
    tessary_test::RerunInPrivateMountNamespace();
    return;
  }
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (!info || !info->cainfo) GTEST_SKIP() << "libcurl has no default CA bundle";
  const std::string bundle = info->cainfo;
  HttpTestServer server(Scheme::Https);  // its CA is made before the bundle's folder is hidden
  server.Route("/doc", {.body = "trusted"});
  const std::string caFile = HttpTestServer::CaFile();
  // Mounts over the folder part of the bundle's path: for /a/b/bundle.crt that is /a/b. The files
  // under it become unreachable but are not changed.
  tessary_test::MountTmpfs(bundle.substr(0, bundle.rfind('/')), "64k", true);
  // Shows that the bundle is really hidden. If it were still readable, the success below would not
  // prove that the CA file is enough alone.
  ASSERT_NE(::access(bundle.c_str(), R_OK), 0);
  auto trusted = HttpTransfer::Get(server.Url("/doc"));
  trusted->SetCaFile(caFile);
  trusted->Send();
  auto end = EndOf(*trusted);
  EXPECT_EQ(end.Result(), HttpResult::Success) << end.error;
  EXPECT_EQ(end.text, "trusted");
}

TEST(HttpsTrustTest, TheServerIsTrustedOnlyThroughTheCaFile) {
  HttpTestServer server(Scheme::Https);
  server.Route("/doc", {.body = "trusted"});
  std::vector<nlohmann::json> records;
  std::mutex mutex;
  // The observer refers to locals of this test, so it must be taken off before they go out of
  // scope. The mutex is there because records may arrive from a thread other than the one running
  // the test.
  EventLog::Instance().SetObserver([&](const nlohmann::json& record) {
    std::lock_guard lock(mutex);
    if (record["event"] == "http") records.push_back(record);
  });
  // No CA file is set here, although the server and the route are the same as for the trusted
  // transfer below. The CA file is the only difference between the two.
  auto untrusted = HttpTransfer::Get(server.Url("/doc"));
  untrusted->Send();
  WaitDone(*untrusted);
  auto trusted = HttpTransfer::Get(server.Url("/doc"));
  trusted->SetCaFile(HttpTestServer::CaFile());
  trusted->Send();
  WaitDone(*trusted);
  // A CA file that holds no certificate fails as a TLS set-up error, never as trust.
  TempFolder folder;
  WriteFile(folder / "empty.pem", "");
  auto broken = HttpTransfer::Get(server.Url("/doc"));
  broken->SetCaFile(folder / "empty.pem");
  broken->Send();
  WaitDone(*broken);
  EventLog::Instance().SetObserver(nullptr);

  auto untrustedEnd = EndOf(*untrusted), trustedEnd = EndOf(*trusted);
  EXPECT_EQ(untrustedEnd.Result(), HttpResult::ConnectionError);
  EXPECT_NE(untrustedEnd.error.find("certificate"), std::string::npos) << untrustedEnd.error;
  EXPECT_EQ(trustedEnd.Result(), HttpResult::Success) << trustedEnd.error;
  EXPECT_EQ(trustedEnd.text, "trusted");
  EXPECT_EQ(EndOf(*broken).Result(), HttpResult::ConnectionError);
  bool logged = false;
  // The log holds records of all three transfers, so this looks for one that has both the failed
  // state and exactly the untrusted transfer's error. The state is tested first, so the error is
  // read as a string only from a record with that state.
  for (auto& record : records)
    logged = logged || (record["state"] == "ConnectionError" &&
                        record["error"].get<std::string>() == untrustedEnd.error);
  EXPECT_TRUE(logged) << "the certificate failure is in the event log";
}

TEST_F(HttpTransferTest, ProgressRisesAndEndsAtOne) {
  // 4 << 20 is 4194304 bytes. The server stops after half of it, 2097152 bytes, which gives an
  // exact progress of 0.5 to check while it waits.
  constexpr size_t kSize = 4 << 20;
  server.Route("/big", {.kind = Kind::Stall, .size = kSize, .sendBytes = kSize / 2});
  auto transfer = Download(server.Url("/big"), folder / "big.bin");
  EXPECT_EQ(transfer->DownloadProgress(), 0.0f);

  std::vector<float> seen;
  // Each poll also records the progress, so the samples cover the whole first half. The second
  // loop below adds to the same list.
  ASSERT_TRUE(WaitFor([&] {
    seen.push_back(transfer->DownloadProgress());
    return transfer->BytesReceived() == kSize / 2;
  }));
  // Held by the server mid-body: the worker has drained all there is without any polling.
  EXPECT_FLOAT_EQ(transfer->DownloadProgress(), 0.5f);
  EXPECT_FALSE(transfer->IsDone());
  EXPECT_FALSE(transfer->End());

  server.ReleaseStalls();
  ASSERT_TRUE(WaitFor([&] {
    seen.push_back(transfer->DownloadProgress());
    return transfer->IsDone();
  }));
  EXPECT_EQ(EndOf(*transfer).Result(), HttpResult::Success);
  EXPECT_EQ(transfer->DownloadProgress(), 1.0f);
  // Equal neighbours count as sorted, so repeated samples between two arrivals are fine. Only a
  // progress that falls fails here.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(ReadFile(folder / "big.bin"), HttpTestServer::GeneratedBody(kSize));
}

// ---- abort ----

// The HTTP worker serves every run of the process, but a transfer belongs to the run that sent
// it: when that runtime ends, whatever of it still runs is aborted, and a transfer sent with no
// runtime running is nobody's to end.
TEST_F(HttpTransferTest, TheEndOfItsRunAbortsARunningTransfer) {
  server.Route("/stall", {.kind = Kind::Stall, .size = 100000, .sendBytes = 5000});
  ManualClock clock{60};
  // Declared outside the block so that the transfers can still be examined after the runtime has
  // been destroyed at its closing brace.
  std::shared_ptr<HttpTransfer> ofTheRun, finished;
  {
    Runtime run(clock);
    server.Route("/small", {.size = 100});
    finished = Download(server.Url("/small"), folder / "small.bin");
    WaitDone(*finished);
    // Sent while the runtime exists, which ties it to this run. The wait below makes sure it is in
    // mid-body when the run ends.
    ofTheRun = Download(server.Url("/stall"), folder / "addon.mcaddon");
    ASSERT_TRUE(WaitFor([&] { return ofTheRun->BytesReceived() == 5000; }));
  }
  EXPECT_EQ(EndOf(*ofTheRun).error, "Request aborted");
  EXPECT_EQ(EndOf(*finished).Result(), HttpResult::Success) << "a finished one keeps its result";
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"small.bin"});

  // Sent between two runtimes, so it belongs to neither. The runtime that starts and ends next
  // must leave it running, and it completes once the server lets go.
  auto ofNoRun = Download(server.Url("/stall"), folder / "none.mcaddon");
  ASSERT_TRUE(WaitFor([&] { return ofNoRun->BytesReceived() == 5000; }));
  { Runtime later(clock); }
  EXPECT_FALSE(ofNoRun->IsDone());
  server.ReleaseStalls();
  EXPECT_EQ(EndOf(*ofNoRun).Result(), HttpResult::Success);
}

// ---- the file check before the rename ----

TEST_F(HttpTransferTest, TheFileCheckReadsTheWholeBodyOnTheWorkerAndDecidesTheEnd) {
  struct Case {
    const char* name;
    // Gets the body as the check read it from the file. An empty string means the file is
    // accepted; other text becomes the transfer's error.
    std::function<std::string(const std::string& body)> verdict;  // throws for "throws"
    HttpResult result;
    const char* error;
  };
  const Case cases[] = {
      {"passes", [](const std::string&) { return std::string(); }, HttpResult::Success, ""},
      {"fails", [](const std::string&) { return std::string("not an archive"); },
       HttpResult::DataProcessingError, "not an archive"},
      {"throws", [](const std::string&) -> std::string { throw std::runtime_error("out of luck"); },
       HttpResult::DataProcessingError, "The file check could not run: out of luck"},
  };
  // Larger than the write buffer, so the check sees what was still buffered too.
  const HttpRoute route{.size = 3 * 1024 * 1024 + 17};
  server.Route("/body", route);
  // Each case downloads the same 3145745 bytes over an earlier copy of its own destination. Only
  // the verdict differs, so it alone decides whether the copy is replaced.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string destination = folder / (std::string(c.name) + ".mcaddon");
    WriteFile(destination, "earlier copy");
    std::string seen;
    std::thread::id checkThread;
    auto transfer = HttpTransfer::Get(server.Url("/body"));
    transfer->SetFileTarget(destination, true);
    // The check records what it saw in locals of this loop round. EndOf below waits for the
    // transfer to finish before they are looked at and go out of scope.
    transfer->SetFileCheck([&](const std::string& path) {
      checkThread = std::this_thread::get_id();
      seen = ReadFile(path);
      EXPECT_NE(path, destination) << "the check sees the temporary file";
      return c.verdict(seen);
    });
    transfer->Send();
    auto end = EndOf(*transfer);
    EXPECT_EQ(seen, HttpTestServer::FullBody(route));
    // The check ran on another thread than the one that sent the transfer and waits for it.
    EXPECT_NE(checkThread, std::this_thread::get_id());
    EXPECT_EQ(end.Result(), c.result);
    EXPECT_EQ(end.error, c.error);
    bool passed = c.result == HttpResult::Success;
    EXPECT_EQ(end.cause, passed ? Cause::None : Cause::Check);
    // A rejected file and a failed write both give DataProcessingError. The empty fileError and
    // the cause tell the rejection apart from a file-system fault.
    EXPECT_EQ(end.fileError, nullptr);
    EXPECT_EQ(ReadFile(destination), passed ? seen : "earlier copy");
  }
  EXPECT_EQ(Entries(folder.Path()),
            (std::set<std::string>{"passes.mcaddon", "fails.mcaddon", "throws.mcaddon"}))
      << "no temporary file is left";
}

TEST_F(HttpTransferTest, AnAbortDuringTheFileCheckWinsAndPollsNeverWaitForIt) {
  server.Route("/body", {.size = 5000});
  WriteFile(folder / "addon.mcaddon", "earlier copy");
  std::mutex mutex;
  std::condition_variable changed;
  // A handshake between the two threads: checking tells the test that the check has been reached,
  // and release lets the check return. The mutex guards both.
  bool checking = false, release = false;
  auto transfer = HttpTransfer::Get(server.Url("/body"));
  transfer->SetFileTarget(folder / "addon.mcaddon", true);
  transfer->SetFileCheck([&](const std::string&) {
    std::unique_lock lock(mutex);
    checking = true;
    changed.notify_all();
    // Waiting gives up the mutex, so the test can take it to see checking and later set release.
    // The predicate covers spurious wake-ups and a release that was set before the wait began.
    changed.wait(lock, [&] { return release; });
    // The verdict is a pass, which would normally end in Success. An aborted end can therefore
    // come only from the request made while the check was running.
    return std::string();
  });
  transfer->Send();
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, kGiveUpAfter, [&] { return checking; }));
  }
  // The check holds the worker, not the transfer's lock.
  EXPECT_FALSE(transfer->End());
  EXPECT_FALSE(transfer->IsDone());
  // True means that the abort will decide the end, even though the whole body has already arrived
  // and the transfer is not yet done.
  EXPECT_TRUE(transfer->RequestAbort());
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  auto end = EndOf(*transfer);
  EXPECT_EQ(end.Result(), HttpResult::ConnectionError);
  EXPECT_EQ(end.error, "Request aborted");
  EXPECT_EQ(end.cause, Cause::Aborted) << "the abort, not the check, decided the end";
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"addon.mcaddon"});
  EXPECT_EQ(ReadFile(folder / "addon.mcaddon"), "earlier copy");
}

TEST_F(HttpTransferTest, AbortAfterSuccessChangesNothing) {
  server.Route("/ok", {.body = "content"});
  auto transfer = Download(server.Url("/ok"), folder / "ok.bin");
  WaitDone(*transfer);
  transfer->Abort();
  auto end = EndOf(*transfer);
  EXPECT_EQ(end.Result(), HttpResult::Success);
  EXPECT_EQ(end.error, "");
  EXPECT_EQ(ReadFile(folder / "ok.bin"), "content");
}

TEST_F(HttpTransferTest, AbortBeforeSendEndsItWithoutTouchingTheFolder) {
  auto transfer = HttpTransfer::Get(server.Url("/never"));
  transfer->SetFileTarget(folder / "x.bin", true);
  // Without a Send() before it, the abort ends the transfer at once, so the next line needs no
  // waiting.
  transfer->Abort();
  EXPECT_TRUE(transfer->IsDone());
  // Sending an already ended transfer does not throw and does not revive it. The request count and
  // the empty folder show that neither the server nor the disk was touched.
  transfer->Send();
  EXPECT_EQ(EndOf(*transfer).Result(), HttpResult::ConnectionError);
  EXPECT_EQ(server.RequestCount("/never"), 0);
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

// An abort that races with the end of the transfer: RequestAbort() says true exactly when the
// transfer then ends aborted, and a transfer that was not aborted ends whole.
TEST_F(HttpTransferTest, AbortRacingTheEndIsDecidedOneWay) {
  constexpr int kRounds = 40;
  server.Route("/small", {.size = 64 * 1024});
  const std::string expected = HttpTestServer::GeneratedBody(64 * 1024);
  // Spread the aborts over twice the time one whole transfer takes in this build.
  auto started = std::chrono::steady_clock::now();
  WaitDone(*Download(server.Url("/small"), folder / "small"));
  // If one transfer takes 10 ms, the span is 20 ms and the rounds sleep from 0.5 ms up to 20 ms.
  // Early rounds tend to abort a running transfer and late ones to come after its end.
  auto span = 2 * (std::chrono::steady_clock::now() - started);
  int aborted = 0;
  for (int i = 1; i <= kRounds; ++i) {
    SCOPED_TRACE(i);
    std::string destination = folder / ("small" + std::to_string(i));
    auto transfer = Download(server.Url("/small"), destination);
    // The multiplication has to come first. i / kRounds alone is an integer division, which would
    // give 0 for every round but the last.
    std::this_thread::sleep_for(span * i / kRounds);
    bool tookEffect = transfer->RequestAbort();
    auto end = EndOf(*transfer);
    // Either outcome is accepted, since timing decides it. What must hold is that the return
    // value, the end and the file on disk agree with each other.
    if (tookEffect) {
      ++aborted;
      EXPECT_EQ(end.Result(), HttpResult::ConnectionError);
      EXPECT_EQ(end.error, "Request aborted");
      EXPECT_FALSE(Entries(folder.Path()).count("small" + std::to_string(i)));
    } else {
      EXPECT_EQ(end.Result(), HttpResult::Success);
      EXPECT_EQ(ReadFile(destination), expected);
    }
  }
  // Only the destinations of transfers that succeeded, no temporary files.
  EXPECT_EQ(Entries(folder.Path()).size(), static_cast<size_t>(1 + kRounds - aborted));
  // Goes into the test report, so a reader can see whether the rounds really hit both sides of the
  // race.
  RecordProperty("aborted", aborted);
}

// ---- several at once ----

TEST_F(HttpTransferTest, AStalledTransferDoesNotHoldUpOthers) {
  server.Route("/stall", {.kind = Kind::Stall, .size = 1000, .sendBytes = 10});
  server.Route("/file", {.size = 500000});
  // Sent first and held after 10 of its 1000 bytes, so it is already in the worker's hands when
  // the other six are sent.
  auto stalled = Download(server.Url("/stall"), folder / "stalled");
  std::vector<std::shared_ptr<HttpTransfer>> others;
  for (int i = 0; i < 6; ++i)
    others.push_back(Download(server.Url("/file"), folder / ("file" + std::to_string(i))));
  for (auto& transfer : others) EXPECT_EQ(EndOf(*transfer).Result(), HttpResult::Success);
  // Still running after the six have finished, which shows that they did not simply wait for it to
  // end.
  EXPECT_FALSE(stalled->IsDone());
  // Ends it now instead of letting the test wait for the 30 s stall limit.
  stalled->Abort();
  WaitDone(*stalled);
  EXPECT_EQ(server.RequestCount("/file"), 6);
}

// ---- file:// and text ----

TEST_F(HttpTransferTest, PackagedFilesAreReadThroughFileUrls) {
  // The space in the name is deliberate: it goes into the file URL below without being
  // percent-encoded and must still be found.
  WriteFile(folder / "my addon.mcaddon", "packaged bytes");
  struct Case {
    std::string url;
    HttpResult result;
  };
  const std::vector<Case> cases = {
      {"file://" + (folder / "my addon.mcaddon"), HttpResult::Success},
      {folder / "my addon.mcaddon", HttpResult::Success},  // a plain path is a file location
      {"file://" + (folder / "missing.mcaddon"), HttpResult::ConnectionError},
  };
  // A separate folder for the copies, so that the check for an empty folder after a failure does
  // not see the source file.
  TempFolder data;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto transfer = Download(c.url, data / "copy.mcaddon");
    auto end = EndOf(*transfer);
    EXPECT_EQ(end.Result(), c.result) << end.error;
    if (c.result == HttpResult::Success) {
      EXPECT_EQ(ReadFile(data / "copy.mcaddon"), "packaged bytes");
      EXPECT_EQ(transfer->DownloadProgress(), 1.0f);
    } else {
      EXPECT_FALSE(end.error.empty());
      EXPECT_TRUE(Entries(data.Path()).empty());
    }
    ::unlink((data / "copy.mcaddon").c_str());
  }
}

TEST_F(HttpTransferTest, TextGetKeepsASmallBody) {
  server.Route("/doc.json", {.body = R"({"id":"x"})"});
  server.Route("/big.json", {.size = 5000});
  // No target is set, so the body is kept in memory and handed over as the text of the end.
  auto text = HttpTransfer::Get(server.Url("/doc.json"));
  text->Send();
  auto tooBig = HttpTransfer::Get(server.Url("/big.json"));
  // The limit of 4096 lies below the 5000 byte body, so this transfer must fail, and its error
  // must name the limit.
  tooBig->SetTextTarget(4096);
  tooBig->Send();
  auto textEnd = EndOf(*text), tooBigEnd = EndOf(*tooBig);
  EXPECT_EQ(textEnd.Result(), HttpResult::Success);
  EXPECT_EQ(textEnd.text, R"({"id":"x"})");
  EXPECT_EQ(textEnd.code, 200);
  EXPECT_EQ(tooBigEnd.Result(), HttpResult::DataProcessingError);
  EXPECT_EQ(tooBigEnd.cause, Cause::TextLimit);
  EXPECT_NE(tooBigEnd.error.find("4096"), std::string::npos);
}

// ---- limits ----

TEST_F(HttpTransferTest, TheCapAndTheLowSpeedDeadlineEndATransfer) {
  constexpr uint64_t kCap = 50000;
  struct Case {
    const char* name;
    HttpRoute route;
    HttpResult result;
    const char* error;
    // Checks how early a transfer stops, not just that it does.
    uint64_t mostReceived;  // body bytes the client may have taken in
  };
  // A declared length of 50001 must be refused before any body byte is taken. Without a length the
  // excess shows only on arrival, so one more piece of 1000 is allowed: 51000 at most. The trickle
  // sends 50 bytes every 100 ms, about 500 a second. That is under the limit of 1024 for 2 s,
  // while the whole body would take about 100 s.
  const Case cases[] = {
      {"declared over the cap",
       {.size = kCap + 1},
       HttpResult::DataProcessingError,
       "larger than the cap of 50000 bytes",
       0},
      {"at the cap", {.size = kCap}, HttpResult::Success, "", kCap},
      {"endless without a length",
       {.kind = Kind::Chunked, .size = 100 * kCap, .sendBytes = 1000},
       HttpResult::DataProcessingError,
       "larger than the cap of 50000 bytes",
       kCap + 1000},
      {"a trickle below the low speed",
       {.kind = Kind::Slow, .size = kCap, .sendBytes = 50, .pauseMilliseconds = 100},
       HttpResult::ConnectionError,
       "too slow",
       kCap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = "/limit" + std::to_string(&c - cases);
    server.Route(path, c.route);
    auto transfer = HttpTransfer::Get(server.Url(path));
    transfer->SetFileTarget(folder / "addon.mcaddon", true);
    transfer->SetMaxBytes(kCap);
    // Set for every case, so the transfers at and over the cap also show that a normal speed does
    // not trip it.
    transfer->SetLowSpeedLimit(1024, 2s);
    transfer->Send();
    auto end = EndOf(*transfer);
    EXPECT_EQ(end.Result(), c.result) << end.error;
    if (c.result == HttpResult::DataProcessingError) {
      EXPECT_EQ(end.cause, Cause::Cap);
    }
    EXPECT_NE(end.error.find(c.error), std::string::npos) << end.error;
    EXPECT_LE(transfer->BytesReceived(), c.mostReceived);
    std::set<std::string> left;
    if (c.result == HttpResult::Success) left.insert("addon.mcaddon");
    EXPECT_EQ(Entries(folder.Path()), left);
    ::unlink((folder / "addon.mcaddon").c_str());
  }
}

// ---- event log ----

TEST_F(HttpTransferTest, EventLogShowsTheLabelInsteadOfTheUrl) {
  server.Route("/secret-doc", {.body = "{}"});
  std::vector<nlohmann::json> records;
  std::mutex mutex;
  EventLog::Instance().SetObserver([&](const nlohmann::json& record) {
    std::lock_guard lock(mutex);
    if (record["event"] == "http") records.push_back(record);
  });
  auto transfer = HttpTransfer::Get(server.Url("/secret-doc"));
  transfer->SetLogLabel("ad id document");
  transfer->Send();
  WaitDone(*transfer);
  EventLog::Instance().SetObserver(nullptr);

  // Exactly two records: one for the start and one for the end.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["url"], "ad id document");
  EXPECT_EQ(records[0]["state"], "InProgress");
  EXPECT_EQ(records[1]["url"], "ad id document");
  EXPECT_EQ(records[1]["state"], "Success");
  EXPECT_EQ(records[1]["code"], 200);
  EXPECT_EQ(records[1]["error"], "");
  // Searches the whole record as text, so the address is caught in whichever field it might
  // appear.
  for (auto& record : records) EXPECT_EQ(record.dump().find("secret-doc"), std::string::npos);
}

TEST_F(HttpTransferTest, TheLogAndErrorsShowAnAddressWithoutUserInfoOrQuery) {
  server.Route("/gone", {.kind = Kind::Status, .status = 404});
  std::vector<nlohmann::json> records;
  std::mutex mutex;
  EventLog::Instance().SetObserver([&](const nlohmann::json& record) {
    std::lock_guard lock(mutex);
    if (record["event"] == "http") records.push_back(record);
  });
  std::string url = server.Url("/gone");
  url.insert(url.find("://") + 3, "user:PASSWORD@");
  auto transfer = HttpTransfer::Get(url + "?token=SECRET#part");
  transfer->Send();
  WaitDone(*transfer);
  EventLog::Instance().SetObserver(nullptr);

  EXPECT_EQ(EndOf(*transfer).Result(), HttpResult::ProtocolError);
  ASSERT_EQ(records.size(), 2u);
  // The user info is gone, and the query and fragment together are replaced by a question mark and
  // one ellipsis character. Scheme, host, port and path stay readable.
  EXPECT_EQ(records[0]["url"], server.Url("/gone") + "?\u2026");
  for (auto& record : records) {
    EXPECT_EQ(record.dump().find("PASSWORD"), std::string::npos) << record;
    EXPECT_EQ(record.dump().find("SECRET"), std::string::npos) << record;
  }
}

TEST_F(HttpTransferTest, ALabelledTransferNamesNeitherItsAddressNorItsHostInErrors) {
  RefusingPort port;
  std::vector<nlohmann::json> records;
  std::mutex mutex;
  EventLog::Instance().SetObserver([&](const nlohmann::json& record) {
    std::lock_guard lock(mutex);
    if (record["event"] == "http") records.push_back(record);
  });
  // A refused connect is used because curl's own message for it names the host and port. With a
  // label set, that text must reach neither the error nor the log.
  auto transfer = HttpTransfer::Get(port.Url());
  transfer->SetTextTarget();
  transfer->SetLogLabel("ad id document");
  transfer->Send();
  WaitDone(*transfer);
  EventLog::Instance().SetObserver(nullptr);

  auto end = EndOf(*transfer);
  EXPECT_EQ(end.Result(), HttpResult::ConnectionError);
  EXPECT_FALSE(end.error.empty());
  EXPECT_EQ(end.error.find("127.0.0.1"), std::string::npos) << end.error;
  ASSERT_EQ(records.size(), 2u);
  for (auto& record : records)
    EXPECT_EQ(record.dump().find("127.0.0.1"), std::string::npos) << record;
}

// ---- target folder faults at Send() ----

TEST_F(HttpTransferTest, SendIntoAMissingFolderThrowsDirectoryNotFound) {
  auto transfer = HttpTransfer::Get(server.Url("/x"));
  // Several levels are missing, and Send() is expected to report that instead of creating them.
  transfer->SetFileTarget(folder / "no/such/folder/x.bin", true);
  EXPECT_THROW(transfer->Send(), DirectoryNotFoundError);
  // It has ended, so whoever polls it sees a finished transfer.
  EXPECT_TRUE(transfer->IsDone());
  auto end = EndOf(*transfer);
  EXPECT_EQ(end.Result(), HttpResult::DataProcessingError);
  EXPECT_EQ(end.cause, Cause::File);
  // The exception thrown by Send() is also kept in the end, so code that only polls the transfer
  // can still learn the type of the fault.
  EXPECT_THROW(std::rethrow_exception(end.fileError), DirectoryNotFoundError);
  // The target is tried before the network is used, so the server never saw a request.
  EXPECT_EQ(server.RequestCount("/x"), 0);
}

TEST_F(HttpTransferTest, SendWithATooLongNameThrowsPathTooLong) {
  auto transfer = HttpTransfer::Get(server.Url("/x"));
  // 300 characters exceed the 255 that Linux file systems commonly allow for one name.
  transfer->SetFileTarget(folder / std::string(300, 'n'), true);
  EXPECT_THROW(transfer->Send(), PathTooLongError);
}

// ---- tests that run part of themselves in a child process ----

struct ChildRun {
  int status = -1;
  std::string output;
};

// Runs the current test again in a child process of this program, started through `launcher`
// (e.g. "unshare -m"), with `environment` ("NAME=value ...") and kChildVariable set.
ChildRun RunSelf(const std::string& launcher, const std::string& environment) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  // Builds a shell line of the form NAME=value, the child variable, launcher, program, filter.
  // Environment and launcher go in unquoted, so their values must not contain spaces or shell
  // characters. 2>&1 puts the child's error output into the same pipe, so failure messages can
  // quote it.
  std::string command = environment + " " + kChildVariable + "=1 " + launcher + " " +
                        tessary_test::SelfCommand() + " --gtest_filter=" + filter + " 2>&1";
  ChildRun run;
  FILE* child = ::popen(command.c_str(), "r");
  if (!child) return run;
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, child)) run.output.append(buffer, got);
  // Comes after the pipe has been read to its end, so a child with much output is not cut off or
  // blocked while writing.
  run.status = ::pclose(child);
  return run;
}

bool InsideChild() {
  return std::getenv(kChildVariable) != nullptr;
}

// Process exit with a transfer still running: the worker ends it, its temporary file goes, and
// the exit neither hangs nor leaks (the sanitizers check the child's exit).
TEST_F(HttpTransferTest, ExitWithARunningTransferLeavesNoTemporaryFile) {
  // This half runs in the child. The URL and file come from the parent, so the transfer talks to
  // the parent's server and not to the one in the child's own fixture.
  if (InsideChild()) {
    auto transfer = Download(std::getenv("NET_TEST_URL"), std::getenv("NET_TEST_FILE"));
    ASSERT_TRUE(WaitFor([&] { return transfer->BytesReceived() > 0; }));
    return;  // and exit while it runs
  }
  server.Route("/stall", {.kind = Kind::Stall, .size = 100000, .sendBytes = 1000});
  ChildRun run = RunSelf(
      "", "NET_TEST_URL=" + server.Url("/stall") + " NET_TEST_FILE=" + (folder / "addon.mcaddon"));
  EXPECT_EQ(run.status, 0) << run.output;
  // Proves that the child really reached the server. Without it, an empty folder could also mean
  // that nothing was ever sent.
  EXPECT_EQ(server.RequestCount("/stall"), 1);
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

// Faults that need a private mount namespace run in a child under `unshare -m`, where the test
// may mount a tiny tmpfs or a read-only bind mount without touching the machine's mounts.
void RunInMountNamespace() {
  // Tries unshare with a harmless command first, so a machine that forbids it skips the test with
  // a reason instead of failing it.
  if (std::system("unshare -m true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "unshare -m is not permitted here (needs CAP_SYS_ADMIN); "
                    "the file-system fault is not exercised";
  ChildRun run = RunSelf("unshare -m", "");
  // A skipped test exits with 0, just like a passed one, so the child's output has to be searched
  // and the skip passed on. GTEST_SKIP returns from this function, so the status is checked only
  // when nothing was skipped.
  if (run.output.find("[  SKIPPED ]") != std::string::npos)
    GTEST_SKIP() << "skipped in the namespace:\n" << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
}

class HttpTransferFileSystemFaults : public HttpTransferTest {};

TEST_F(HttpTransferFileSystemFaults, DiskFullDuringTheTransfer) {
  // The parent's part ends here with the result of the child. Only the child goes on to mount
  // anything.
  if (!InsideChild()) return RunInMountNamespace();
  TempFolder mountPoint;
  if (::mount("tessary-net-full", mountPoint.Path().c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  Unmount unmount(mountPoint.Path());
  std::string destination = mountPoint / "addon.mcaddon";
  WriteFile(destination, "earlier copy");
  // 4 MiB cannot fit into the 1 MiB tmpfs, so the disk fills up while the body is still being
  // written.
  server.Route("/big", {.size = 4 << 20});

  auto end = EndOf(*Download(server.Url("/big"), destination));

  EXPECT_EQ(end.Result(), HttpResult::DataProcessingError);
  ASSERT_NE(end.fileError, nullptr);
  EXPECT_THROW(std::rethrow_exception(end.fileError), DiskFullError);
  EXPECT_FALSE(end.error.empty());
  EXPECT_EQ(Entries(mountPoint.Path()), std::set<std::string>{"addon.mcaddon"});
  EXPECT_EQ(ReadFile(destination), "earlier copy");
}

TEST_F(HttpTransferFileSystemFaults, SendIntoAReadOnlyFolderThrowsAccessDenied) {
  if (!InsideChild()) return RunInMountNamespace();
  // Binds the folder onto itself and then remounts that bind read-only. It takes two calls because
  // Linux ignores the read-only flag when a bind mount is first made. A read-only mount also stops
  // root, for whom permission bits would not be enough.
  if (::mount(folder.Path().c_str(), folder.Path().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, folder.Path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
          0)
    GTEST_SKIP() << "cannot make a read-only bind mount: " << std::strerror(errno);
  Unmount unmount(folder.Path());
  auto transfer = HttpTransfer::Get(server.Url("/x"));
  transfer->SetFileTarget(folder / "x.bin", true);
  EXPECT_THROW(transfer->Send(), AccessDeniedError);
  // As with a missing folder, the exception leaves a transfer that has ended, so nobody who polls
  // it waits forever.
  EXPECT_TRUE(transfer->IsDone());
}

}  // namespace
}  // namespace platform
