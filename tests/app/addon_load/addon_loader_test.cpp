// The add-on loader against a real HTTP server and the packaged assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/scene_loader.h"
#include "platform/device/device.h"
#include "platform/files/app_folders.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/loader_fixture.h"
#include "tests/fixtures/zip_files.h"

namespace {

using AddonLoad::AddonLoadResult;
using tessary_test::HttpRoute;
using Kind = tessary_test::HttpRoute::Kind;
using tessary_test::AddonArchiveBytes;

// GoogleTest builds a new fixture for each test, so routes and request counts do not carry over
// between tests.
class AddonLoaderTest : public tessary_test::LoaderFixture {
 protected:
  tessary_test::HttpTestServer server;
};

// Runs one load per server behaviour and checks the whole outcome: the single result, the message
// shown, the crash report, the log and the file on disk. HTTP error statuses are unknown errors
// and are reported; transfers that break off are connection errors and are not.
TEST_F(AddonLoaderTest, ServerBehavioursEndInOneResultAndKeepTheEarlierCopy) {
  struct Case {
    const char* name;
    HttpRoute route;
    AddonLoadResult result;
    const char* message;  // nullptr: none
    bool crashReport;
  };
  const size_t size = 300000;
  const Case cases[] = {
      {"file", {.body = AddonArchiveBytes(size)}, AddonLoadResult::Success, nullptr, false},
      {"missing",
       {.kind = Kind::Status, .status = 404},
       AddonLoadResult::UnknownError,
       "unknown",
       true},
      {"server error",
       {.kind = Kind::Status, .status = 500},
       AddonLoadResult::UnknownError,
       "unknown",
       true},
      {"truncated",
       {.kind = Kind::Truncated, .size = size, .sendBytes = 1000},
       AddonLoadResult::ConnectionError,
       "connection",
       false},
      {"reset",
       {.kind = Kind::Reset, .size = size, .sendBytes = 1000},
       AddonLoadResult::ConnectionError,
       "connection",
       false},
      {"short content length",
       {.kind = Kind::ShortContentLength, .size = size},
       AddonLoadResult::ConnectionError,
       "connection",
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file, so the files add up and can be counted after the loop.
    std::string path = "/addon" + std::to_string(n++) + ".mcaddon";
    // Drops the leading slash: "/addon0.mcaddon" is stored as "addon0.mcaddon".
    std::string mod = path.substr(1);
    // Planted before the load so that both outcomes show: success has to replace it and failure
    // has to leave it.
    tessary_test::WriteFile(DataFile(mod), "earlier copy");
    server.Route(path, c.route);
    events.clear();
    results.clear();
    StartLoad(server.Url(path), mod);
    RunUntilEnded(1);
    // Comparing the whole list also proves that the load ended once and not twice.
    EXPECT_EQ(results, std::vector<AddonLoadResult>{c.result});
    EXPECT_EQ(Messages(),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(CrashReports().size(), c.crashReport ? 1u : 0u);
    if (c.result == AddonLoadResult::Success) {
      EXPECT_EQ(tessary_test::ReadFile(DataFile(mod)),
                tessary_test::HttpTestServer::FullBody(c.route));
      EXPECT_FALSE(progress.empty());
    } else {
      EXPECT_EQ(tessary_test::ReadFile(DataFile(mod)), "earlier copy")
          << "a failed load keeps the good copy";
    }
    if (c.crashReport) {
      auto report = CrashReports()[0];
      auto logs = ErrorLogs();
      ASSERT_EQ(logs.size(), 1u);
      EXPECT_EQ(logs[0].rfind("ProtocolError ", 0), 0u) << logs[0];
      // The log line is the error's type, a space and the report's message, so the two records of
      // one failure can be matched word for word.
      EXPECT_EQ("ProtocolError " + report["message"].get<std::string>(), logs[0]);
    } else {
      // A broken connection is told to the user but leaves no error in the log.
      EXPECT_TRUE(ErrorLogs().empty());
    }
  }
  // Nothing partial is ever left beside the add-ons.
  EXPECT_EQ(DataFiles().size(), std::size(cases));
}

// A body that is no archive the game can import never ends as Success: from a server it is a
// connection error (a portal's page, a proxy that cut the file), from the packaged assets an
// unknown error; the earlier copy stays and nothing temporary is left.
TEST_F(AddonLoaderTest, ABodyThatFailsTheArchiveCheckIsNeverASuccess) {
  struct Case {
    const char* name;
    bool fromServer;
    std::string body;
    AddonLoadResult result;
    const char* message;      // nullptr: none
    // Also tells the loop which outcome to expect: when it is set, the earlier copy must survive
    // and one report must name this text.
    const char* failedCheck;  // nullptr: no report
  };
  const std::string good = AddonArchiveBytes(20000);
  // The half archive is the whole body of its response, so the transfer itself succeeds and only
  // the archive check can tell. A ZIP file's end record is its last part, so cutting the file
  // loses it. In the nested case the outer archive is sound and the fault is one level down.
  const Case cases[] = {
      {"portal page", true, "<!doctype html><html><body>Sign in to the network</body></html>",
       AddonLoadResult::ConnectionError, "connection", "'end record'"},
      {"cut short with a matching length", true, good.substr(0, good.size() / 2),
       AddonLoadResult::ConnectionError, "connection", "'end record'"},
      {"nested archive broken", true,
       tessary_test::ZipArchiveBytes({{"manifest.json", "{}"}, {"pack.mcpack", "<html>"}}),
       AddonLoadResult::ConnectionError, "connection", "in nested 'pack.mcpack'"},
      {"good nested archive", true, good, AddonLoadResult::Success, nullptr, nullptr},
      {"packaged non-archive", false, "not an archive at all", AddonLoadResult::UnknownError,
       "unknown", "'end record'"},
      {"packaged archive", false, good, AddonLoadResult::Success, nullptr, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string mod = "checked" + std::to_string(n++) + ".mcaddon";
    tessary_test::WriteFile(DataFile(mod), "earlier copy");
    if (c.fromServer) {
      server.Route("/" + mod, {.body = c.body});
    } else {
      // A packaged add-on is looked up in the assets under the name it will be stored as.
      tessary_test::WriteFile(assets + "/" + mod, c.body);
    }
    events.clear();
    results.clear();
    loader->SetModName(mod);
    loader->IsLoadFromServer = c.fromServer;
    // Set in the packaged cases too, where it has no route and must not be used.
    loader->ServerPathToMod = server.Url("/" + mod);
    loader->AddonLoad();
    RunUntilEnded(1);
    EXPECT_EQ(results, std::vector<AddonLoadResult>{c.result});
    EXPECT_EQ(Messages(),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // On success the stored file must equal the body byte for byte, not merely be a valid archive.
    EXPECT_EQ(tessary_test::ReadFile(DataFile(mod)), c.failedCheck ? "earlier copy" : c.body);
    if (c.failedCheck) {
      ASSERT_EQ(CrashReports().size(), 1u);
      auto report = CrashReports()[0];
      EXPECT_NE(report["message"].get<std::string>().find(c.failedCheck), std::string::npos)
          << report;
      // The file's name has to be in the report as well, so that it says which add-on failed.
      EXPECT_NE(report["message"].get<std::string>().find(mod), std::string::npos) << report;
    } else {
      EXPECT_TRUE(CrashReports().empty());
    }
  }
  // The add-ons only: no temporary file beside them.
  EXPECT_EQ(DataFiles().size(), std::size(cases));
}

// The size cap: a declared length above it fails before a byte is written, a body without a
// length fails as it passes the cap; either is an unknown error whose report names the cap.
TEST_F(AddonLoaderTest, AnAddonLargerThanTheCapIsRefusedAndReportedWithTheCap) {
  constexpr uint64_t kCap = 100000;
  platform::DeviceSettings settings{
      .openWith = "", .gameDir = data.File("game"), .deviceLanguage = "en"};
  // Configured before the loads start. The cap is small, so both cases pass it after little
  // traffic.
  settings.maxAddonBytes = kCap;
  platform::Device::Configure(settings);
  struct Case {
    const char* name;
    HttpRoute route;
  };
  // The first body is 100001 bytes, one over the cap, which pins the boundary. The second runs to
  // 5000000 bytes, and a chunked response declares no length, so only counting what arrives can
  // stop it.
  const Case cases[] = {
      {"declared length over the cap", {.size = kCap + 1}},
      {"endless body without a length",
       {.kind = Kind::Chunked, .size = 50 * kCap, .sendBytes = 4096}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string mod = "big" + std::to_string(n++) + ".mcaddon";
    tessary_test::WriteFile(DataFile(mod), "earlier copy");
    server.Route("/" + mod, c.route);
    events.clear();
    results.clear();
    StartLoad(server.Url("/" + mod), mod);
    RunUntilEnded(1);
    EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::UnknownError});
    EXPECT_EQ(Messages(), std::vector<std::string>{"unknown"});
    ASSERT_EQ(CrashReports().size(), 1u);
    // The cap is looked for as plain digits, "100000", so a message that rounds it or adds a unit
    // in its place fails here.
    EXPECT_NE(CrashReports()[0]["message"].get<std::string>().find(std::to_string(kCap)),
              std::string::npos)
        << CrashReports()[0];
    EXPECT_EQ(tessary_test::ReadFile(DataFile(mod)), "earlier copy");
  }
  // One earlier copy per case and nothing else: the part of the endless body that had arrived is
  // gone.
  EXPECT_EQ(DataFiles().size(), std::size(cases));
}

// User info and query strings carry accounts' secrets: no record, log line or crash report of a
// failed load shows them.
TEST_F(AddonLoaderTest, AnAddressIsWrittenWithoutItsUserInfoAndQuery) {
  // A page in place of an archive makes the load fail after a full transfer, so the address has
  // passed through the transfer's record as well as the crash report.
  server.Route("/portal.mcaddon", {.body = "<!doctype html><html>Sign in</html>"});
  std::string url = server.Url("/portal.mcaddon");
  url.insert(url.find("://") + 3, "user:PASSWORD@");
  url += "?token=SECRET";
  StartLoad(url, "portal.mcaddon");
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::ConnectionError});
  ASSERT_EQ(CrashReports().size(), 1u);
  // The question mark stays and an ellipsis replaces what followed it, so a reader can still see
  // that there was a query.
  std::string shown = "localhost:" + std::to_string(server.Port()) + "/portal.mcaddon?\u2026";
  EXPECT_NE(CrashReports()[0]["message"].get<std::string>().find(shown), std::string::npos)
      << CrashReports()[0];
  // Guards the call to back() below, which is undefined on an empty list.
  ASSERT_FALSE(Events("http").empty());
  EXPECT_EQ(Events("http").back()["url"], "http://" + shown);
  for (const auto& record : events) {
    // Searches the record's whole JSON text, so a leak in any field is found, not just in the
    // address.
    EXPECT_EQ(record.dump().find("PASSWORD"), std::string::npos) << record;
    EXPECT_EQ(record.dump().find("SECRET"), std::string::npos) << record;
  }
  for (const auto& line : ErrorLogs()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

// A packaged add-on that is not in the assets is the package's fault, not the connection's: an
// unknown error, said and reported, and the earlier copy stays.
TEST_F(AddonLoaderTest, AMissingPackagedAddonIsAnUnknownError) {
  // Only the data folder gets this file; the assets have none of that name, which is what makes
  // the load fail.
  tessary_test::WriteFile(DataFile("absent.mcaddon"), "earlier copy");
  loader->SetModName("absent.mcaddon");
  loader->IsLoadFromServer = false;
  loader->AddonLoad();
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::UnknownError});
  EXPECT_EQ(Messages(), std::vector<std::string>{"unknown"});
  EXPECT_EQ(CrashReports().size(), 1u);
  auto logs = ErrorLogs();
  ASSERT_EQ(logs.size(), 1u);
  // The log has to name the missing file, since the message shown to the user does not.
  EXPECT_NE(logs[0].find("absent.mcaddon"), std::string::npos) << logs[0];
  EXPECT_EQ(tessary_test::ReadFile(DataFile("absent.mcaddon")), "earlier copy");
}

TEST_F(AddonLoaderTest, ConnectionRefusedIsAConnectionError) {
  StartLoad("http://127.0.0.1:1/x.mcaddon", "x.mcaddon");  // nothing listens on port 1
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::ConnectionError});
  EXPECT_EQ(Messages(), std::vector<std::string>{"connection"});
  // No response ever came, so not even an empty file may appear under the add-on's name.
  EXPECT_TRUE(DataFiles().empty());
}

// "{server}" at the start of an address stands for the content server setting; without one the
// load ends as a connection error, its message shown, nothing requested or written.
TEST_F(AddonLoaderTest, TheServerTokenStandsForTheContentServerSetting) {
  // Both forms of the setting must lead to this one route, so the slash at the join may be neither
  // lost nor doubled.
  server.Route("/addons/x.mcaddon", {.body = AddonArchiveBytes()});
  struct Case {
    const char* what;
    std::string contentServer;
    AddonLoadResult result;
    std::vector<std::string> messages, files;
  } cases[] = {
      {"set", server.Url(""), AddonLoadResult::Success, {}, {"x.mcaddon"}},
      {"set with a trailing slash", server.Url("/"), AddonLoadResult::Success, {}, {"x.mcaddon"}},
      {"not set", "", AddonLoadResult::ConnectionError, {"connection"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file lists are compared exactly, so the copy from the case before has to go first.
    std::filesystem::remove(DataFile("x.mcaddon"));
    events.clear();
    results.clear();
    // Changed between loads of the same loader: the token has to be resolved at each load, not
    // once when the loader is created.
    runtime->GetDeviceSettings().contentServer = c.contentServer;
    StartLoad("{server}/addons/x.mcaddon", "x.mcaddon");
    RunUntilEnded(1);
    EXPECT_EQ(results, std::vector<AddonLoadResult>{c.result});
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(DataFiles(), c.files);
    if (c.contentServer.empty()) {
      EXPECT_TRUE(Events("http").empty());
    }
  }
}

// The server holds the transfer back partway, so the load spans several frames and the order of
// events can be checked frame by frame. Trace entries read name@frame.
TEST_F(AddonLoaderTest, SuccessRaisesStartProgressPerFrameFromTheStartFrameAndOneEnd) {
  server.Route("/slow.mcaddon",
               {.kind = Kind::Stall, .body = AddonArchiveBytes(200000), .sendBytes = 50000});
  StartLoad(server.Url("/slow.mcaddon"), "slow.mcaddon");
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "start@1");
  EXPECT_EQ(trace[1], "progress@1") << "the first progress comes in the start frame";
  // Progress must be raised in these frames too, although no new bytes arrive.
  Frames(5);
  server.ReleaseStalls();
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::Success});
  // One progress a frame, in consecutive frames, never after the end.
  int expectFrame = 1;
  // Starts behind the start entry and stops before the last one, which is the end. A skipped
  // frame, two progress events in one frame or another event in between breaks the match.
  for (size_t i = 1; i + 1 < trace.size(); ++i) {
    EXPECT_EQ(trace[i], "progress@" + std::to_string(expectFrame++));
  }
  // The 0 is Success. The frame is left open because it depends on when the transfer finishes.
  EXPECT_EQ(trace.back().rfind("end:0@", 0), 0u);
  // Equal neighbours pass, which a stalled transfer needs. As the values never fall, checking the
  // last one against 1 covers them all.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LE(progress.back(), 1.0f);
  EXPECT_TRUE(Messages().empty());
}

// Starting a load while another runs replaces it. The old load still reports its end, but after
// the new load's start, so listeners must not take the first end they hear for the new load's.
TEST_F(AddonLoaderTest, NewLoadAbortsTheRunningOneWhoseAbortEndComesAfterTheNewStart) {
  server.Route("/stall.mcaddon", {.kind = Kind::Stall, .size = 100000, .sendBytes = 10});
  server.Route("/good.mcaddon", {.body = AddonArchiveBytes(5000)});
  StartLoad(server.Url("/stall.mcaddon"), "first.mcaddon");
  Frames(3);
  StartLoad(server.Url("/good.mcaddon"), "second.mcaddon");
  // Waits for two ends, the abort of the first load and the success of the second.
  RunUntilEnded(2);
  std::vector<std::string> order;
  for (auto& t : trace)
    if (t.rfind("progress", 0) != 0) order.push_back(t.substr(0, t.find('@')));
  // Progress is left out and the frame cut off, so "end:5@4" would count as "end:5". The 5 belongs
  // to the aborted load and the 0 to the one that succeeded.
  EXPECT_EQ(order, (std::vector<std::string>{"start", "start", "end:5", "end:0"}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"second.mcaddon"})
      << "the aborted file is removed";
}

TEST_F(AddonLoaderTest, StopWhileRunningEndsInAbortWithoutMessage) {
  // Sends 10 of 100000 bytes and then holds, so the load cannot finish by itself before it is
  // stopped.
  server.Route("/stall.mcaddon", {.kind = Kind::Stall, .size = 100000, .sendBytes = 10});
  StartLoad(server.Url("/stall.mcaddon"), "stall.mcaddon");
  Frames(2);
  loader->StopLoadingAddon();
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::Abort});
  // The user asked for the stop, so there is nothing to tell them; the listeners still get their
  // one end.
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(DataFiles().empty());
}

// A stop request with no load running must not be remembered. If it were, the next load's failure
// would pass for an abort and its message would be lost.
TEST_F(AddonLoaderTest, StopAfterAFinishedLoadDoesNotSilenceTheNextConnectionError) {
  server.Route("/good.mcaddon", {.body = AddonArchiveBytes(1000)});
  server.Route("/cut.mcaddon", {.kind = Kind::Truncated, .size = 5000, .sendBytes = 10});
  StartLoad(server.Url("/good.mcaddon"), "good.mcaddon");
  RunUntilEnded(1);
  loader->StopLoadingAddon();  // the open-mod page is left after the load finished
  StartLoad(server.Url("/cut.mcaddon"), "cut.mcaddon");
  // The results were not cleared, so the first load's end counts towards the two.
  RunUntilEnded(2);
  EXPECT_EQ(results, (std::vector<AddonLoadResult>{AddonLoadResult::Success,
                                                   AddonLoadResult::ConnectionError}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"connection"});
}

// The listeners of a load are fixed when it starts: one added while it runs hears nothing of that
// load.
TEST_F(AddonLoaderTest, ProgressGoesOnlyToListenersRegisteredAtTheStart) {
  server.Route("/stall.mcaddon",
               {.kind = Kind::Stall, .body = AddonArchiveBytes(100000), .sendBytes = 10});
  StartLoad(server.Url("/stall.mcaddon"), "late.mcaddon");
  int late = 0;
  // Added after the start but before most of the load has run, while the server is still holding
  // the transfer.
  listening.push_back(loader->OnModProgressUpdate.Add([&](float) { ++late; }));
  Frames(3);
  server.ReleaseStalls();
  RunUntilEnded(1);
  EXPECT_EQ(late, 0);
  // The first progress came in the start frame, before the late listener was added. More than one
  // means that others followed which it could have heard.
  EXPECT_GT(progress.size(), 1u);
}

TEST_F(AddonLoaderTest, PackagedAssetComesThroughFileUrlUnderModName) {
  const std::string packaged = AddonArchiveBytes(70000);
  tessary_test::WriteFile(assets + "/pack.mcaddon", packaged);
  loader->SetModName("pack.mcaddon");
  loader->IsLoadFromServer = false;
  // A server address is given on purpose: with IsLoadFromServer off it must be ignored, which the
  // request count below confirms.
  loader->ServerPathToMod = server.Url("/never");
  loader->AddonLoad();
  RunUntilEnded(1);
  EXPECT_EQ(results, std::vector<AddonLoadResult>{AddonLoadResult::Success});
  EXPECT_EQ(tessary_test::ReadFile(DataFile("pack.mcaddon")), packaged);
  EXPECT_EQ(server.RequestCount("/never"), 0);

  // From the server the source is ServerPathToMod and the name is still ModName.
  const std::string remote = AddonArchiveBytes(1234);
  // The address ends in a kind the game does not import. That is allowed, because the name rules
  // apply to ModName and not to the source.
  server.Route("/remote.bin", {.body = remote});
  loader->IsLoadFromServer = true;
  loader->ServerPathToMod = server.Url("/remote.bin");
  loader->AddonLoad();
  RunUntilEnded(2);
  EXPECT_EQ(results.back(), AddonLoadResult::Success);
  // The second load has replaced the packaged copy under the same name.
  EXPECT_EQ(tessary_test::ReadFile(DataFile("pack.mcaddon")), remote);
}

TEST_F(AddonLoaderTest, ANameThatIsNotOnePlainFileNameIsRefusedBeforeAnythingIsTouched) {
  std::filesystem::create_directories(data.File("outside"));
  // Points into a folder that exists, so that a write there would succeed if the name were let
  // through.
  const std::string absolute = data.File("outside/abs.mcaddon");
  // The NUL name is built with its length, 12, because a plain literal would end at "nul". The
  // 256-character name is one over the usual limit of 255. "Prefs.SQLite.mcaddon" is refused
  // although its extension is fine and its case differs from the settings store's, while
  // "prefs.mcaddon" is among the names accepted further down.
  const std::string cases[] = {
      "",
      "../../escape.mcaddon",
      "../outside/up.mcaddon",
      absolute,
      "sub/dir.mcaddon",
      ".",
      "..",
      std::string("nul\0.mcaddon", 12),
      std::string(256, 'n'),
      // The data folder's own files: a download must not replace the settings store or the
      // crash reports (with their journals and trims), nor take a hidden name.
      "prefs.sqlite",
      "prefs.sqlite-journal",
      "Prefs.SQLite.mcaddon",
      "crash-reports.jsonl",
      "crash-reports.jsonl.trim-a1B2c3",
      ".hidden.mcaddon",
      ".mcpack",
      // Kinds the game does not import.
      "cosy.zip",
      "pack.mcaddon.zip",
      "pack",
      "pack.mcaddon.",
  };
  server.Route("/any.mcaddon", {.body = AddonArchiveBytes()});
  // The fixture's real settings store stays one: no refused load replaces it.
  const std::string kSqliteHeader("SQLite format 3\0", 16);
  // Both sources are tried, since the name decides where the file is written wherever it comes
  // from.
  for (bool fromServer : {true, false}) {
    for (const auto& name : cases) {
      SCOPED_TRACE((fromServer ? "server: " : "assets: ") + name);
      events.clear();
      results.clear();
      // The trace is compared as a whole below. No frame runs inside this loop, so both entries of
      // every refused load carry frame 1.
      trace.clear();
      loader->SetModName(name);
      loader->IsLoadFromServer = fromServer;
      loader->ServerPathToMod = server.Url("/any.mcaddon");
      loader->AddonLoad();
      // The load ends in the call itself: it never started.
      EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "end:2@1"}));
      EXPECT_EQ(Messages(), std::vector<std::string>{"unknown"});
      ASSERT_EQ(CrashReports().size(), 1u);
      EXPECT_EQ(CrashReports()[0]["type"], "ArgumentError");
      std::string shown = name;
      // The report must write a NUL as a backslash and a zero, so that the rest of the name stays
      // readable.
      if (auto nul = shown.find('\0'); nul != std::string::npos) shown.replace(nul, 1, "\\0");
      EXPECT_NE(CrashReports()[0]["message"].get<std::string>().find("'" + shown + "'"),
                std::string::npos)
          << CrashReports()[0]["message"];
      EXPECT_TRUE(Events("http").empty()) << "no transfer started";
      EXPECT_TRUE(unhandled.empty());
    }
  }
  // Counts over all the refused loads, so one stray request among them would show.
  EXPECT_EQ(server.RequestCount("/any.mcaddon"), 0);
  // The settings store does exist in the data folder, as the next check reads it; DataFiles leaves
  // it out and lists only what loads put there.
  EXPECT_TRUE(DataFiles().empty());
  EXPECT_EQ(tessary_test::ReadFile(DataFile("prefs.sqlite")).substr(0, 16), kSqliteHeader);
  EXPECT_TRUE(std::filesystem::is_empty(data.File("outside")));
  EXPECT_FALSE(std::filesystem::exists(
      std::filesystem::path(data.Path()).parent_path().parent_path() / "escape.mcaddon"));

  // Opening refuses the same names without looking outside.
  tessary_test::WriteFile(absolute, "x");
  // With the game folder present and both files on disk, the name is the only ground left for
  // refusing to open them.
  std::filesystem::create_directories(data.File("game"));
  for (const std::string& name : {absolute, std::string("prefs.sqlite")}) {
    SCOPED_TRACE("open: " + name);
    events.clear();
    // Both files exist; neither goes to the game.
    loader->SetModName(name);
    loader->OpenAddon();
    EXPECT_EQ(Messages(), std::vector<std::string>{"unknown"});
    EXPECT_TRUE(Events("open_file").empty());
  }

  // A plain name of each kind the game imports still loads, whatever the case of its extension.
  results.clear();
  const std::vector<std::string> good = {"Cosy.MCADDON",  "good.mcaddon", "p.mcpack",
                                         "prefs.mcaddon", "t.McTemplate", "w.mcworld"};
  for (size_t i = 0; i < good.size(); ++i) {
    StartLoad(server.Url("/any.mcaddon"), good[i]);
    // The results are cleared once before this loop, so the end awaited is the first, then the
    // second, and so on.
    RunUntilEnded(i + 1);
  }
  EXPECT_EQ(results, std::vector<AddonLoadResult>(good.size(), AddonLoadResult::Success));
  std::vector<std::string> expected = good;
  // Sorts by character code, upper case before lower case, which is the order DataFiles has to
  // return for the lists to match.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DataFiles(), expected);
}

// Loads can be asked for before the loader's Start has run, when messages cannot be shown yet.
// They have to be kept in order and shown once, while the end events still come at once.
TEST_F(AddonLoaderTest, LoadsThatFailBeforeTheSceneStartedShowTheirMessagesOnceItStarts) {
  // Builds a message list with a single English entry, in the form the scene's fields take.
  auto english = [](const char* text) {
    return nlohmann::json::array({{{"Language", "English"}, {"Item", text}}});
  };
  nlohmann::json scene = {
      {"format", 1},
      {"objects",
       {{{"name", "Early"},
         {"components",
          {{{"type", "AddonLoad.AddonLoader"},
            {"fields",
             {{"unknownErrorMessageBoxLocalizedStrings", english("early unknown")},
              {"diskIsFullMessageBoxLocalizedStrings", english("early disk")}}}}}}}}}};
  platform::SceneLoader::LoadJson(scene, "early.json", runtime->GetScene());
  auto* early = runtime->GetScene().Find("/Early")->GetComponent<AddonLoad::AddonLoader>();
  std::vector<AddonLoadResult> ended;
  listening.push_back(early->OnModLoadEnd.Add([&](AddonLoadResult r) { ended.push_back(r); }));
  // Both fail inside the call, before the loader's Start: a bad name, then a missing folder.
  early->SetModName("../bad.mcaddon");
  // This overload takes the address as its argument, so the scene does not need to set it.
  early->AddonLoad(server.Url("/x"));
  platform::AppFolders::Set(data.File("gone"), assets);
  // Makes sure the folder just set as the data folder does not exist. The load that follows must
  // then end as DiskIsFull.
  std::filesystem::remove_all(data.File("gone"));
  early->SetModName("late.mcaddon");
  early->AddonLoad(server.Url("/x"));
  // Back to the fixture's folder before any frame runs, so that Start and the rest of the test
  // find a real one.
  platform::AppFolders::Set(data.File("data"), assets);
  EXPECT_EQ(ended, (std::vector<AddonLoadResult>{AddonLoadResult::UnknownError,
                                                 AddonLoadResult::DiskIsFull}));
  EXPECT_TRUE(Messages().empty()) << "nothing can show before Start";
  Frames(1);
  // One frame is enough to show both, in the order in which the loads failed.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"early unknown", "early disk"}));
  Frames(2);
  EXPECT_EQ(Messages().size(), 2u) << "each is shown once";
}

TEST_F(AddonLoaderTest, OpenAddonChecksTheFileThenTheGame) {
  struct Case {
    bool file;
    bool game;
    const char* message;  // nullptr: handed over
  };
  // The first case lacks both file and game and must say "deleted", which fixes the order: the
  // file is checked before the game.
  const Case cases[] = {{false, false, "deleted"},
                        {false, true, "deleted"},
                        {true, false, "mine"},
                        {true, true, nullptr}};
  loader->SetModName("open.mcaddon");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.file) + std::to_string(c.game));
    // Both conditions are taken down and set up again for each case, so none depends on what the
    // one before left.
    std::filesystem::remove(DataFile("open.mcaddon"));
    std::filesystem::remove_all(data.File("game"));
    if (c.file) tessary_test::WriteFile(DataFile("open.mcaddon"), "x");
    if (c.game) std::filesystem::create_directories(data.File("game"));
    events.clear();
    loader->OpenAddon();
    if (c.message) {
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      EXPECT_TRUE(Events("open_file").empty());
    } else {
      EXPECT_TRUE(Messages().empty());
      // The handler gets the full path in the data folder, not just the name.
      EXPECT_EQ(Texts("open_file", "path"), std::vector<std::string>{DataFile("open.mcaddon")});
    }
    // A deleted file or an absent game is an ordinary situation for the user, not a fault to
    // report.
    EXPECT_TRUE(CrashReports().empty());
  }
}

// The handler is the system's: one that cannot start is the device's message, naming the file,
// and not the app's unknown error; the app's own failures of OpenAddon stay its own.
TEST_F(AddonLoaderTest, AHandlerThatCannotStartIsTheSystemsMessageNotTheApps) {
  platform::Device::Configure({"/nonexistent/handler", data.File("game"), "en"});
  // The game folder and the file are both there, so OpenAddon's own checks pass and the start of
  // the handler is the step that fails.
  std::filesystem::create_directories(data.File("game"));
  loader->SetModName("open.mcaddon");
  tessary_test::WriteFile(DataFile("open.mcaddon"), "x");
  loader->OpenAddon();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(CrashReports().empty());
  // The end of the opening is recorded once even though the program never ran.
  ASSERT_EQ(Events("opener_end").size(), 1u);
  // The add-on appears by its bare name and the handler by its full path, followed by the reason.
  EXPECT_EQ(Events("opener_end")[0]["message"],
            "Could not open “open.mcaddon”: the program “/nonexistent/handler” could not be "
            "started (not found).");
}

}  // namespace
