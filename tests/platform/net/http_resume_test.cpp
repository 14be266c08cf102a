// Resuming a cut-short download and checking the whole file against its record: the HTTP client
// against the test server on 127.0.0.1, real files in a real folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/net/download_file.h"
#include "platform/net/http_transfer.h"
#include "platform/net/sha256.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using tessary_test::HttpRoute;
using tessary_test::HttpTestServer;
using namespace std::chrono_literals;

// A set, because directory order is unspecified. Tests compare it with the complete expected
// content, so a leftover hidden file fails them as well.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Entries with the random part of a temporary name shown as "*".
std::set<std::string> Shapes(const std::string& folder) {
  // ".big.mcaddon.part-0123abcd" becomes ".big.mcaddon.part-*". Two partials of one destination
  // fold into a single element, so this shows which kinds of file exist, not how many.
  std::set<std::string> names;
  for (auto name : Entries(folder)) {
    auto at = name.find(".part-");
    if (at != std::string::npos) name = name.substr(0, at) + ".part-*";
    names.insert(name);
  }
  return names;
}

// A file that cannot be opened reads as empty text, so comparing it with a non-empty body fails
// instead of throwing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string DigestOf(const std::string& bytes) {
  Sha256 digest;
  digest.Update(bytes.data(), bytes.size());
  return digest.HexDigest();
}

using Cause = TransferEnd::Cause;

// Waits for the transfer's end, calling `each` meanwhile, and returns it.
TransferEnd EndOf(const HttpTransfer& transfer, const std::function<void()>& each = {}) {
  // The limit turns a transfer that hangs into a failed test instead of a blocked run. The steady
  // clock keeps changes of the system time out of it.
  auto giveUp = std::chrono::steady_clock::now() + 60s;
  while (!transfer.IsDone() && std::chrono::steady_clock::now() < giveUp) {
    if (each) each();
    std::this_thread::sleep_for(1ms);
  }
  // After a timeout the failure is recorded and a made-up end is returned, so callers can read its
  // fields without checking for an empty optional.
  auto end = transfer.End();
  if (!end) ADD_FAILURE() << "transfer never finished";
  return end.value_or(TransferEnd{.cause = Cause::Aborted, .error = "never finished"});
}

class HttpResumeTest : public ::testing::Test {
 protected:
  // Holds the transfer along with its end, so that a test can still ask for BytesReceived after
  // the load is over.
  struct Loaded {
    std::shared_ptr<HttpTransfer> transfer;
    TransferEnd end;
  };
  // Loads `path` into the file `name` to its end.
  Loaded Load(const std::string& path, const std::string& name, std::optional<uint64_t> size = {},
              std::string sha = {}) {
    auto transfer = HttpTransfer::Get(server.Url(path));
    transfer->SetFileTarget(Target(name), true);
    // A load given neither size nor digest sets no record at all, so those tests run without the
    // content check. The record has to be set before Send.
    if (size || !sha.empty()) transfer->SetExpectedContent(size, sha);
    transfer->Send();
    TransferEnd end = EndOf(*transfer);
    return {std::move(transfer), std::move(end)};
  }
  std::string Target(const std::string& name) const { return dir.Path() + "/" + name; }

  HttpTestServer server;
  tessary_test::TempDir dir;
};

TEST_F(HttpResumeTest, ACutAtNinetyPercentIsResumedAndTheRetryTransfersOnlyTheRest) {
  constexpr size_t kSize = size_t{64} << 20;
  // The cut comes after 67108864 / 10 * 9 = 60397974 bytes in integer arithmetic, which leaves
  // 6710890 bytes for the retry.
  HttpRoute route{.size = kSize, .etag = "\"v1\"", .ranges = true, .cutAt = kSize / 10 * 9};
  server.Route("/big.mcaddon", route);
  const std::string whole = HttpTestServer::FullBody(route);
  const std::string digest = DigestOf(whole);

  auto cut = Load("/big.mcaddon", "big.mcaddon", kSize, digest).end;
  EXPECT_EQ(cut.Result(), HttpResult::ConnectionError) << cut.error;
  EXPECT_EQ(Shapes(dir.Path()),
            (std::set<std::string>{".big.mcaddon.part-*", ".big.mcaddon.resume"}))
      << "the partial file and what resuming needs are kept, the final name holds nothing";

  // Only the cut is lifted. Size and ETag stay the same, so the kept bytes are still the beginning
  // of this file.
  route.cutAt = 0;
  server.Route("/big.mcaddon", route);
  // The server's count runs on over all requests for a path, so the retry's share is the
  // difference from this value.
  size_t before = server.BodyBytesSent("/big.mcaddon");
  auto retry = HttpTransfer::Get(server.Url("/big.mcaddon"));
  retry->SetFileTarget(Target("big.mcaddon"), true);
  retry->SetExpectedContent(kSize, digest);
  retry->Send();
  // Samples count only once body bytes have arrived, as progress before that says nothing about
  // the kept part. If the load ends before a sample is taken, the value stays 1 and the check
  // below passes.
  float lowest = 1;
  auto end = EndOf(*retry, [&] {
    if (retry->BytesReceived() > 0) lowest = std::min(lowest, retry->DownloadProgress());
  });
  size_t sent = server.BodyBytesSent("/big.mcaddon") - before;
  ASSERT_EQ(end.Result(), HttpResult::Success) << end.error;
  EXPECT_EQ(end.code, 206);
  // The rest is about 10 % of the file. The bound of 15 % leaves some slack but still rules out a
  // second full transfer.
  EXPECT_LE(sent, kSize * 15 / 100);
  EXPECT_EQ(retry->BytesReceived(), sent);
  EXPECT_GE(lowest, 0.89f) << "the resumed part counts as done";
  // Compared inside EXPECT_TRUE, so that a mismatch does not print two 64 MiB strings.
  EXPECT_TRUE(ReadAll(Target("big.mcaddon")) == whole) << "the whole file, in order";
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"big.mcaddon"});
  std::cout << "[ resume ] 64 MiB cut at 90 %: the retry transferred " << sent << " bytes ("
            << sent * 100.0 / kSize << " % of the file)\n";
}

TEST_F(HttpResumeTest, WhatTheServerAnswersDecidesBetweenAppendingAndStartingOver) {
  constexpr size_t kSize = 1 << 20;
  // Each case starts from this route, which leaves 524288 of 1048576 bytes behind.
  const HttpRoute first{.size = kSize, .etag = "\"v1\"", .ranges = true, .cutAt = kSize / 2};
  struct Case {
    const char* name;
    HttpRoute retry;
    bool appends;
  };
  // The seeds differ wherever the file is meant to have changed, so joining old and new bytes
  // could not give the expected body. In the shrunk case the kept 524288 bytes lie beyond the new
  // end at 1000. In the grown case a range can be served, but its total is 2097152 instead of the
  // remembered 1048576, and that alone has to make the client start over.
  const Case cases[] = {
      {"the same ETag: the rest is appended",
       {.size = kSize, .etag = "\"v1\"", .ranges = true},
       true},
      {"the file changed (new ETag, new bytes): the whole new file",
       {.size = kSize, .seed = 5, .etag = "\"v2\"", .ranges = true},
       false},
      {"the server ignores ranges: the whole file", {.size = kSize, .etag = "\"v1\""}, false},
      {"the file shrank under the same ETag (416): the whole file",
       {.size = 1000, .seed = 3, .etag = "\"v1\"", .ranges = true},
       false},
      {"the file grew under the same ETag (another Content-Range): the whole file",
       {.size = 2 * kSize, .seed = 7, .etag = "\"v1\"", .ranges = true},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so the partial that the retry finds comes from this case's own first
    // load.
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    // Set again on every pass, because the previous case left its retry route on the same path.
    server.Route("/pack.mcaddon", first);
    ASSERT_EQ(Load("/pack.mcaddon", "pack.mcaddon").end.Result(), HttpResult::ConnectionError);
    server.Route("/pack.mcaddon", c.retry);
    size_t before = server.BodyBytesSent("/pack.mcaddon");
    // With the digest of the new body as the record, a file pieced together from two versions
    // would end as a content error and not as Success.
    auto retry =
        Load("/pack.mcaddon", "pack.mcaddon", {}, DigestOf(HttpTestServer::FullBody(c.retry)));
    size_t sent = server.BodyBytesSent("/pack.mcaddon") - before;
    ASSERT_EQ(retry.end.Result(), HttpResult::Success) << retry.end.error;
    EXPECT_TRUE(ReadAll(Target("pack.mcaddon")) == HttpTestServer::FullBody(c.retry));
    // The server counts what it meant to send; the client, what the file took.
    EXPECT_EQ(retry.transfer->BytesReceived(), c.appends ? kSize / 2 : c.retry.size);
    // Checked only when appending. After a restart the server may also have counted an answer that
    // the client gave up, so its number need not equal the size of the file.
    if (c.appends) {
      EXPECT_EQ(sent, kSize / 2);
    }
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"pack.mcaddon"});
  }
}

TEST_F(HttpResumeTest, WithoutAStrongValidatorNothingIsKept) {
  // A weak ETag promises only equivalent content, not identical bytes, and the second route has no
  // validator. In neither case could a later request prove that the kept half belongs to the same
  // file.
  const HttpRoute cases[] = {
      {.size = 100000, .etag = "W/\"weak\"", .ranges = true, .cutAt = 50000},
      {.size = 100000, .ranges = true, .cutAt = 50000},
  };
  for (const auto& route : cases) {
    SCOPED_TRACE(route.etag);
    server.Route("/x.mcaddon", route);
    EXPECT_EQ(Load("/x.mcaddon", "x.mcaddon").end.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{});
  }
  // A Last-Modified date is a strong validator.
  server.Route("/x.mcaddon", {.size = 100000,
                              .lastModified = "Wed, 21 Oct 2026 07:28:00 GMT",
                              .ranges = true,
                              .cutAt = 50000});
  // The folder is empty at this point, so this load makes the partial that the next one continues:
  // 50000 bytes kept, 50000 still to come.
  EXPECT_EQ(Load("/x.mcaddon", "x.mcaddon").end.Result(), HttpResult::ConnectionError);
  server.Route("/x.mcaddon",
               {.size = 100000, .lastModified = "Wed, 21 Oct 2026 07:28:00 GMT", .ranges = true});
  size_t before = server.BodyBytesSent("/x.mcaddon");
  EXPECT_EQ(Load("/x.mcaddon", "x.mcaddon").end.code, 206);
  EXPECT_EQ(server.BodyBytesSent("/x.mcaddon") - before, 50000u);
}

TEST_F(HttpResumeTest, AStoppedLoadAndALoadFromAnotherAddressRemoveThePartial) {
  HttpRoute cut{.size = 400000, .etag = "\"v1\"", .ranges = true, .cutAt = 200000};
  server.Route("/a.mcaddon", cut);
  server.Route("/b.mcaddon", {.size = 300000, .etag = "\"b\"", .ranges = true});
  ASSERT_EQ(Load("/a.mcaddon", "x.mcaddon").end.Result(), HttpResult::ConnectionError);
  // These are the real names, random part included, so the new load's own temporary file is not
  // mistaken for the old one below.
  const auto kept = Entries(dir.Path());
  ASSERT_EQ(kept.size(), 2u);

  // Another address to the same name: the partial is not this one's.
  auto other = HttpTransfer::Get(server.Url("/b.mcaddon"));
  other->SetFileTarget(Target("x.mcaddon"), true);
  other->Send();
  for (const auto& name : kept)
    EXPECT_FALSE(fs::exists(dir.Path() + "/" + name)) << name << " is gone once the load starts";
  EXPECT_EQ(EndOf(*other).Result(), HttpResult::Success);
  // Continuing from the kept 200000 bytes would have sent only the last 100000.
  EXPECT_EQ(server.BodyBytesSent("/b.mcaddon"), 300000u) << "no range asked for";
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"x.mcaddon"});

  // Stopped by the user during the resumed part.
  ASSERT_EQ(Load("/a.mcaddon", "y.mcaddon").end.Result(), HttpResult::ConnectionError);
  server.Route("/a.mcaddon", {.kind = HttpRoute::Kind::Slow,
                              .size = 400000,
                              .sendBytes = 1000,
                              .pauseMilliseconds = 5,
                              .etag = "\"v1\"",
                              .ranges = true});
  auto stopped = HttpTransfer::Get(server.Url("/a.mcaddon"));
  stopped->SetFileTarget(Target("y.mcaddon"), true);
  stopped->Send();
  auto giveUp = std::chrono::steady_clock::now() + 60s;
  // Aborting before the first body byte could come ahead of the response, and the 206 checked
  // below would not be known yet.
  while (stopped->BytesReceived() == 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(1ms);
  stopped->Abort();
  auto stoppedEnd = EndOf(*stopped);
  EXPECT_EQ(stoppedEnd.code, 206) << "the body had begun as the rest of the kept part";
  EXPECT_EQ(stoppedEnd.error, "Request aborted");
  // Only the finished file from the first half is left. A lost connection keeps the partial and
  // its state, but an abort removes both, even when the part was itself a resumed one.
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"x.mcaddon"});
}

TEST_F(HttpResumeTest, TheStartUpTidyKeepsOnlyFreshResumablePartials) {
  HttpRoute cut{.size = 100000, .etag = "\"v1\"", .ranges = true, .cutAt = 50000};
  server.Route("/a.mcaddon", cut);
  ASSERT_EQ(Load("/a.mcaddon", "fresh.mcaddon").end.Result(), HttpResult::ConnectionError);
  ASSERT_EQ(Load("/a.mcaddon", "old.mcaddon").end.Result(), HttpResult::ConnectionError);
  ASSERT_EQ(Load("/a.mcaddon", "orphan.mcaddon").end.Result(), HttpResult::ConnectionError);
  // Entries returns a finished set, so deleting files inside the loop does not disturb the
  // iteration.
  for (const auto& name : Entries(dir.Path())) {
    std::string path = dir.Path() + "/" + name;
    // Last written eight days ago.
    if (name.starts_with(".old.mcaddon.part-")) {
      // Both the access and the modification time go back 8 * 86400 = 691200 seconds. Only the
      // partial is aged; its state file keeps a fresh time and still has to go with it.
      timespec times[2] = {{::time(nullptr) - 8 * 86400, 0}, {::time(nullptr) - 8 * 86400, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    // A partial whose state is gone, and a state whose partial is gone.
    if (name == ".orphan.mcaddon.resume") fs::remove(path);
  }
  // Well-formed state that names a partial which does not exist. The stream is a temporary, so the
  // file is written and closed at the end of the statement, before the tidy runs.
  std::ofstream(dir.Path() + "/.lost.mcaddon.resume")
      << R"({"version":1,"url":"http://127.0.0.1:1/x","validator":"\"v\"","total":9,"part":".lost.mcaddon.part-00000000"})";
  // JSON that breaks off inside its first key, once under the state's name and once with ".new"
  // added. Neither can be parsed, and both have to be removed.
  std::ofstream(dir.Path() + "/.torn.mcaddon.resume.new") << "{\"vers";
  std::ofstream(dir.Path() + "/.torn.mcaddon.resume") << "{\"vers";
  // A finished file beside its own partial: the tidy must leave it alone, and it must not stop the
  // resumed load from taking the name.
  std::ofstream(dir.Path() + "/fresh.mcaddon") << "an earlier copy";

  DownloadFile::RemoveStaleTemporaryFiles(dir.Path());
  EXPECT_EQ(Shapes(dir.Path()), (std::set<std::string>{".fresh.mcaddon.part-*",
                                                       ".fresh.mcaddon.resume", "fresh.mcaddon"}));
  // And what was kept is resumed.
  server.Route("/a.mcaddon", {.size = 100000, .etag = "\"v1\"", .ranges = true});
  auto resumed = Load("/a.mcaddon", "fresh.mcaddon");
  EXPECT_EQ(resumed.end.code, 206);
  EXPECT_EQ(resumed.transfer->BytesReceived(), 50000u);
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"fresh.mcaddon"});
}

TEST_F(HttpResumeTest, TheWholeFileIsCheckedAgainstItsRecordBeforeTheRename) {
  const std::string body = HttpTestServer::GeneratedBody(300000);
  const std::string digest = DigestOf(body);
  std::string wrong = digest;
  // Changing one hex digit keeps the length and form valid, so the content check rejects it and
  // not a format check. It is the first digit, so the 12-character prefixes looked for in the
  // message differ too.
  wrong[0] = wrong[0] == '0' ? '1' : '0';
  server.Route("/a.mcaddon", {.body = body});
  // Kept in a folder of its own, so that the listing of "out" shows only what the transfers leave
  // there.
  const std::string packaged = dir.Path() + "/packaged/a.mcaddon";
  fs::create_directories(dir.Path() + "/packaged");
  std::ofstream(packaged, std::ios::binary) << body;
  fs::create_directories(dir.Path() + "/out");
  struct Case {
    const char* name;
    std::optional<uint64_t> size;
    std::string sha;
    const char* errorHas;  // "" for Success
  };
  const Case cases[] = {
      {"both match", body.size(), digest, ""},
      {"the digest alone matches", {}, digest, ""},
      {"the size alone matches", body.size(), "", ""},
      {"another digest", body.size(), wrong, ""},
      {"another size", body.size() + 1, digest, "300000 bytes where the record says 300001"},
  };
  // Get is given a plain path as well as a URL, and the record has to be enforced in the same way
  // for both.
  for (const std::string& url : {server.Url("/a.mcaddon"), packaged}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(url + ": " + c.name);
      auto transfer = HttpTransfer::Get(url);
      transfer->SetFileTarget(dir.Path() + "/out/a.mcaddon", true);
      transfer->SetExpectedContent(c.size, c.sha);
      transfer->Send();
      auto end = EndOf(*transfer);
      // The wrong-digest case has an empty errorHas too, so it is recognised by its digest.
      // Searching for an empty string always succeeds, which is why that case checks its message
      // separately, by the beginnings of both digests.
      bool ok = c.sha != wrong && std::string(c.errorHas).empty();
      if (ok) {
        EXPECT_EQ(end.Result(), HttpResult::Success) << end.error;
        EXPECT_TRUE(ReadAll(dir.Path() + "/out/a.mcaddon") == body);
      } else {
        EXPECT_EQ(end.Result(), HttpResult::DataProcessingError);
        EXPECT_EQ(end.cause, Cause::Content) << "the record's mismatch, not the file check";
        EXPECT_NE(end.error.find(c.errorHas), std::string::npos) << end.error;
        if (c.sha == wrong) {
          EXPECT_NE(end.error.find(digest.substr(0, 12)), std::string::npos);
          EXPECT_NE(end.error.find(wrong.substr(0, 12)), std::string::npos);
        }
        // Unlike a cut connection, a mismatch leaves no partial or state either: all the bytes are
        // there, so continuing could not mend the file.
        EXPECT_EQ(Entries(dir.Path() + "/out"), std::set<std::string>{}) << "nothing handed over";
      }
      // Removes the copy of a case that succeeded, so the next case cannot pass on an old file.
      // After a failed case there is nothing to remove, which is not an error here.
      fs::remove(dir.Path() + "/out/a.mcaddon");
    }
  }
}

TEST_F(HttpResumeTest, AFolderWhereTheFileGoesIsToldApart) {
  fs::create_directories(Target("pack.mcaddon"));
  server.Route("/a.mcaddon", {.size = 1000});
  auto transfer = HttpTransfer::Get(server.Url("/a.mcaddon"));
  transfer->SetFileTarget(Target("pack.mcaddon"), true);
  // The folder is already there, so the error comes straight out of Send on the calling thread.
  EXPECT_THROW(transfer->Send(), IsDirectoryError);
  // Made while the body came: the rename fails the same way.
  server.Route(
      "/slow.mcaddon",
      {.kind = HttpRoute::Kind::Slow, .size = 20000, .sendBytes = 1000, .pauseMilliseconds = 5});
  auto late = HttpTransfer::Get(server.Url("/slow.mcaddon"));
  late->SetFileTarget(Target("late.mcaddon"), true);
  late->Send();
  // Made after Send has returned, while the slow body is still on its way, so a check at the start
  // cannot have seen it.
  fs::create_directories(Target("late.mcaddon"));
  auto end = EndOf(*late);
  EXPECT_EQ(end.Result(), HttpResult::DataProcessingError);
  EXPECT_EQ(end.cause, Cause::File);
  // Has to be an ASSERT: rethrowing a null exception_ptr is undefined behaviour. With no caller
  // left to throw to, the error is carried in the transfer's end and keeps its type.
  ASSERT_TRUE(end.fileError);
  EXPECT_THROW(std::rethrow_exception(end.fileError), IsDirectoryError);
}

}  // namespace
}  // namespace platform
