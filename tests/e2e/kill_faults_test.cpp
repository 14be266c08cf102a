// The tessary binary killed at random moments, on a full disk and on a read-only data folder:
// what is on disk afterwards. Each run is driven by a script and watched through its event log
// on a file; the test waits for events there, never for a guessed time, except for the random
// moment of each kill.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "platform/storage/key_value_store.h"
#include "tests/fixtures/http_test_server.h"
#include "tests/fixtures/mount_namespace.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/zip_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tessary_test::HttpRoute;
using tessary_test::HttpTestServer;
using tessary_test::ReadFile;
using tessary_test::WriteFile;

// How long any one awaited event may take, even on a loaded machine.
constexpr double kEventTimeoutSeconds = 30;

// The whole lines of an event log; a last line torn by a kill is left out.
std::vector<json> Records(const std::string& path) {
  std::vector<json> records;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    if (end > from) records.push_back(json::parse(text.substr(from, end - from)));
  return records;
}

std::vector<json> Of(const std::vector<json>& records, const std::string& event) {
  std::vector<json> out;
  for (auto& r : records)
    if (r["event"] == event) out.push_back(r);
  return out;
}

// Temporary download files in a folder, and the resume states beside them.
std::vector<std::string> PartFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename();
    if (name.find(".part-") != std::string::npos || name.ends_with(".resume"))
      names.push_back(name);
  }
  return names;
}

// What the event log says of the end of the load: the `http` record that is not InProgress.
json LoadEnd(const std::string& events) {
  for (auto& r : Of(Records(events), "http"))
    if (r["state"] != "InProgress") return r;
  return json();
}

// SQLite's own check of the store file, read-only, through the library the app links: "ok",
// or what it found.
std::string IntegrityCheck(const std::string& store) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::string error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return error;
  }
  std::string out;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
    out = sqlite3_errmsg(db);
  } else {
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      if (!out.empty()) out += '\n';
      out += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    if (step != SQLITE_DONE) out += (out.empty() ? "" : "\n") + std::string(sqlite3_errmsg(db));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return out;
}

// One tessary process, headless on the real clock, in its own folder (data, assets, game),
// with its event log on a file there.
class Host {
 public:
  explicit Host(std::string folder) : _folder(std::move(folder)) {
    for (const char* sub : {"data", "assets", "game"}) fs::create_directories(File(sub));
  }
  ~Host() { Kill(); }

  void Start(const std::string& script, const std::string& language = "en_US.UTF-8") {
    WriteFile(File("script.txt"), script);
    fs::remove(Events());
    std::vector<std::string> args = {TESSARY_EXE,         "--headless",
                                     "--clock",           "real",
                                     "--scene",           kScene,
                                     "--script",          File("script.txt"),
                                     "--events",          Events(),
                                     "--data-dir",        File("data"),
                                     "--assets-dir",      File("assets"),
                                     "--game-dir",        File("game"),
                                     "--open-with",       "",
                                     "--device-language", language};
    std::string output = File("stderr.txt");
    _pid = ::fork();
    if (_pid == 0) {
      int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }

  // Waits until a record of the event log satisfies `match`; false when the host ended first
  // or the time ran out.
  bool WaitFor(const std::function<bool(const json&)>& match) {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kEventTimeoutSeconds);
    auto found = [&] {
      for (auto& r : Records(Events()))
        if (match(r)) return true;
      return false;
    };
    while (std::chrono::steady_clock::now() < deadline) {
      if (found()) return true;
      if (_pid > 0 && ::waitpid(_pid, &_status, WNOHANG) == _pid) {
        _pid = -1;
        return found();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool WaitForEvent(const std::string& event) {
    return WaitFor([&](const json& r) { return r["event"] == event; });
  }
  void Kill() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, &_status, 0);
    _pid = -1;
  }
  // Waits for the host to end by itself; its exit code.
  int Wait() {
    if (_pid > 0) ::waitpid(_pid, &_status, 0);
    _pid = -1;
    return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
  }

  std::string File(const std::string& name) const { return _folder + "/" + name; }
  std::string Events() const { return File("events.jsonl"); }
  std::string Data(const std::string& name) const { return File("data/" + name); }
  std::string Said() const { return ReadFile(File("stderr.txt")); }

  static inline const std::string kScene =
      std::string(TESSARY_SOURCE_DIR) + "/tests/e2e/scenes/loader.json";

 private:
  std::string _folder;
  pid_t _pid = -1;
  int _status = 0;
};

std::string LoadScript(const std::string& url) {
  return "set /Canvas/Loader IsLoadFromServer true\nset /Canvas/Loader ServerPathToMod " + url +
         "\ncall /Canvas/Loader AddonLoad\nwait 60s\nquit\n";
}

class KillFaultsTest : public ::testing::Test {
 protected:
  tessary_test::TempDir dir;
  Host host{dir.File("host")};
  std::mt19937 random{20261223};
};

TEST_F(KillFaultsTest, KillsDuringADownloadNeverLeaveAPartialAddonOrATemporaryFile) {
  HttpTestServer server;
  // About a quarter of a second a transfer, so the kills land all over it. No validator: what a
  // kill leaves cannot be resumed and is removed at the next start.
  HttpRoute slow{.kind = HttpRoute::Kind::Slow,
                 .body = tessary_test::AddonArchiveBytes(1 << 20),
                 .sendBytes = 32 * 1024,
                 .pauseMilliseconds = 8};
  server.Route("/pack.mcaddon", slow);
  const std::string full = HttpTestServer::FullBody(slow);
  const std::string load = LoadScript(server.Url("/pack.mcaddon"));
  auto sent = [](const json& r) { return r["event"] == "http" && r["state"] == "InProgress"; };
  auto done = [](const json& r) { return r["event"] == "http" && r["state"] == "Success"; };
  // Lanes of their own data folder run side by side: 25 kills in all.
  constexpr int kLanes = 5;
  constexpr int kKillsPerLane = 5;
  std::atomic<int> leftBehind{0};
  std::vector<std::thread> lanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    lanes.emplace_back([&, lane] {
      Host runs(dir.File("lane-" + std::to_string(lane)));
      std::mt19937 moments(20261223 + lane);
      std::uniform_int_distribution<int> moment(0, 300);
      for (int kill = 0; kill < kKillsPerLane; ++kill) {
        SCOPED_TRACE("lane " + std::to_string(lane) + " kill " + std::to_string(kill));
        runs.Start(load);
        if (!runs.WaitFor(sent)) {
          ADD_FAILURE() << runs.Said();
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(moments)));
        runs.Kill();
        if (fs::exists(runs.Data("pack.mcaddon"))) {
          EXPECT_EQ(ReadFile(runs.Data("pack.mcaddon")), full)
              << "the final name holds only a whole file";
        }
      }
      leftBehind += static_cast<int>(PartFiles(runs.File("data")).size());
      // The next start tidies them before anything runs.
      runs.Start("quit\n");
      EXPECT_EQ(runs.Wait(), 0) << runs.Said();
      EXPECT_EQ(PartFiles(runs.File("data")), std::vector<std::string>{});
      EXPECT_EQ(IntegrityCheck(runs.Data("prefs.sqlite")), "ok");
      // And a later load succeeds.
      runs.Start(load);
      EXPECT_TRUE(runs.WaitFor(done)) << runs.Said();
      runs.Kill();
      EXPECT_EQ(ReadFile(runs.Data("pack.mcaddon")), full);
    });
  }
  for (auto& lane : lanes) lane.join();
  std::cout << "[ kills ] temporary files left by the kills before the next start: " << leftBehind
            << "\n";
}

// A server that names a strong validator and serves ranges: what a kill leaves is resumed by
// the next load, a kill during the resumed part too, and the final name only ever holds the
// whole file.
TEST_F(KillFaultsTest, AKilledLoadIsResumedAndAKillDuringTheResumedPartResumesAgain) {
  HttpTestServer server;
  // About a second a transfer, so each kill lands inside one.
  HttpRoute slow{.kind = HttpRoute::Kind::Slow,
                 .body = tessary_test::AddonArchiveBytes(4 << 20),
                 .sendBytes = 64 * 1024,
                 .pauseMilliseconds = 15,
                 .etag = "\"pack-1\"",
                 .ranges = true};
  server.Route("/pack.mcaddon", slow);
  const std::string full = HttpTestServer::FullBody(slow);
  const std::string load = LoadScript(server.Url("/pack.mcaddon"));
  auto sent = [](const json& r) { return r["event"] == "http" && r["state"] == "InProgress"; };
  for (int kill = 0; kill < 2; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    size_t before = server.BodyBytesSent("/pack.mcaddon");
    host.Start(load);
    ASSERT_TRUE(host.WaitFor(sent)) << host.Said();
    // The file takes the body in 1 MiB writes: past one of them, so the kill leaves bytes.
    ASSERT_TRUE(host.WaitFor(
        [&](const json&) { return server.BodyBytesSent("/pack.mcaddon") > before + (5u << 18); }));
    host.Kill();
    EXPECT_FALSE(fs::exists(host.Data("pack.mcaddon"))) << "the final name holds no partial file";
    EXPECT_EQ(PartFiles(host.File("data")).size(), 2u) << "a partial file and its resume state";
  }
  // A start in between keeps what can be resumed.
  host.Start("quit\n");
  EXPECT_EQ(host.Wait(), 0) << host.Said();
  EXPECT_EQ(PartFiles(host.File("data")).size(), 2u);

  host.Start(load);
  ASSERT_TRUE(host.WaitFor([](const json& r) {
    return r["event"] == "http" && r["state"] != "InProgress";
  })) << host.Said();
  host.Kill();
  EXPECT_EQ(LoadEnd(host.Events())["state"], "Success");
  EXPECT_EQ(LoadEnd(host.Events())["code"], 206) << "the rest, not the whole file again";
  EXPECT_EQ(ReadFile(host.Data("pack.mcaddon")), full);
  EXPECT_EQ(PartFiles(host.File("data")), std::vector<std::string>{});
  EXPECT_EQ(server.RequestCount("/pack.mcaddon"), 3);
  // Each kill loses at most what had not been written yet (under 1 MiB and the socket's share).
  EXPECT_LT(server.BodyBytesSent("/pack.mcaddon"), full.size() * 2)
      << "three loads of one file sent far less than three files";
  std::cout << "[ kills ] three loads of " << full.size() << " bytes sent "
            << server.BodyBytesSent("/pack.mcaddon") << " bytes in all\n";
}

// The same against a real nginx (Debian's nginx-light, run as the user): its ETag, Range and
// If-Range answers are what the resume meets in the field.
TEST_F(KillFaultsTest, AKilledLoadFromNginxIsResumed) {
  const char* nginx = "/usr/sbin/nginx";
  if (::access(nginx, X_OK) != 0) GTEST_SKIP() << "nginx is not installed";
  const std::string work = dir.File("nginx");
  for (const char* sub : {"www", "logs", "temp"}) fs::create_directories(work + "/" + sub);
  // nginx's workers may run as another user: the served folder must be readable by them.
  for (std::string path = work + "/www"; path.size() > 1; path = fs::path(path).parent_path())
    if (path.starts_with(dir.Path())) fs::permissions(path, fs::perms(0755));
  const std::string full = tessary_test::AddonArchiveBytes(12 << 20);
  WriteFile(work + "/www/pack.mcaddon", full);
  fs::permissions(work + "/www/pack.mcaddon", fs::perms(0644));
  int port = 0;
  {
    HttpTestServer probe;  // an ephemeral port that is free right now
    port = probe.Port();
  }
  WriteFile(work + "/nginx.conf", "daemon off;\nmaster_process on;\nworker_processes 1;\npid " +
                                      work +
                                      "/nginx.pid;\nerror_log stderr warn;\n"
                                      "events { worker_connections 16; }\nhttp {\n"
                                      "  log_format sent '$status $body_bytes_sent';\n"
                                      "  access_log " +
                                      work +
                                      "/logs/access.log sent;\n"
                                      "  client_body_temp_path " +
                                      work +
                                      "/temp/body;\n"
                                      "  proxy_temp_path " +
                                      work +
                                      "/temp/proxy;\n"
                                      "  fastcgi_temp_path " +
                                      work +
                                      "/temp/fastcgi;\n"
                                      "  uwsgi_temp_path " +
                                      work +
                                      "/temp/uwsgi;\n"
                                      "  scgi_temp_path " +
                                      work +
                                      "/temp/scgi;\n"
                                      "  server {\n    listen 127.0.0.1:" +
                                      std::to_string(port) + ";\n    root " + work +
                                      "/www;\n    limit_rate 4m;\n  }\n}\n");
  pid_t server = ::fork();
  if (server == 0) {
    int fd = ::open((work + "/logs/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(nginx, nginx, "-p", work.c_str(), "-c", (work + "/nginx.conf").c_str(), "-e", "stderr",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  struct Stop {
    pid_t pid;
    ~Stop() {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  } stop{server};
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/pack.mcaddon";
  auto sent = [](const json& r) { return r["event"] == "http" && r["state"] == "InProgress"; };
  // The first load is killed a good way in: at 4 MiB/s, after about a second.
  host.Start(LoadScript(url));
  ASSERT_TRUE(host.WaitFor(sent)) << host.Said() << ReadFile(work + "/logs/stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  host.Kill();
  ASSERT_EQ(PartFiles(host.File("data")).size(), 2u) << ReadFile(work + "/logs/stderr.txt");
  size_t kept = 0;
  for (auto& name : PartFiles(host.File("data")))
    if (name.find(".part-") != std::string::npos) kept = fs::file_size(host.Data(name));
  EXPECT_GT(kept, 0u);

  host.Start(LoadScript(url));
  ASSERT_TRUE(host.WaitFor([](const json& r) {
    return r["event"] == "http" && r["state"] != "InProgress";
  })) << host.Said();
  host.Kill();
  EXPECT_EQ(LoadEnd(host.Events())["state"], "Success") << LoadEnd(host.Events()).dump();
  EXPECT_EQ(LoadEnd(host.Events())["code"], 206);
  EXPECT_EQ(ReadFile(host.Data("pack.mcaddon")), full);
  EXPECT_EQ(PartFiles(host.File("data")), std::vector<std::string>{});
  // nginx logs each request when it ends: the killed one's bytes, then the rest's.
  std::istringstream log(ReadFile(work + "/logs/access.log"));
  std::vector<std::pair<int, size_t>> requests;
  for (int status; log >> status;) {
    size_t bytes = 0;
    log >> bytes;
    requests.emplace_back(status, bytes);
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].first, 206);
  // What the killed run had written is not sent again.
  EXPECT_EQ(requests[1].second, full.size() - kept);
  std::cout << "[ nginx ] the killed load kept " << kept << " bytes (nginx sent "
            << requests[0].second << "), the resumed one took " << requests[1].second << " of "
            << full.size() << "\n";
}

TEST_F(KillFaultsTest, KillsDuringSettingsWritesLoseNoLoggedValue) {
  // Each run shows a message in its first frame (a refused name), and showing one stores the
  // device's language: one settings write a run, each run a different value.
  const char* languages[] = {"ru_RU.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8",
                             "pt_BR.UTF-8", "id_ID.UTF-8", "en_US.UTF-8"};
  const std::string script =
      "set /Canvas/Loader ModName ../refused.mcaddon\ncall /Canvas/Loader AddonLoad\nwait 60s\n";
  // Lanes of their own data folder run side by side, so fifty starts take a few seconds.
  constexpr int kLanes = 5;
  constexpr int kKillsPerLane = 10;
  std::atomic<int> logged{0};
  std::vector<std::thread> lanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    lanes.emplace_back([&, lane] {
      Host runs(dir.File("lane-" + std::to_string(lane)));
      std::mt19937 moments(20261223 + lane);
      // From just before the write to well after it (a write syncs the disk several times).
      std::uniform_int_distribution<int> moment(0, 40000);
      for (int kill = 0; kill < kKillsPerLane; ++kill) {
        SCOPED_TRACE("lane " + std::to_string(lane) + " kill " + std::to_string(kill));
        runs.Start(script, languages[(lane + kill) % std::size(languages)]);
        // The crash report comes just before the message and its settings write.
        if (!runs.WaitForEvent("crash_report")) {
          ADD_FAILURE() << runs.Said();
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(moments)));
        runs.Kill();
        auto sets = Of(Records(runs.Events()), "prefs_set");
        EXPECT_LE(sets.size(), 1u);
        platform::KeyValueStore store(runs.Data("prefs.sqlite"));  // opens, passes its check
        if (!sets.empty()) {
          ++logged;
          EXPECT_EQ(store.GetInt(sets[0]["key"]), sets[0]["value"].get<int>());
        }
      }
      EXPECT_EQ(IntegrityCheck(runs.Data("prefs.sqlite")), "ok");
    });
  }
  for (auto& lane : lanes) lane.join();
  std::cout << "[ kills ] runs whose settings write reached the event log: " << logged << " of "
            << kLanes * kKillsPerLane << "\n";
}

TEST_F(KillFaultsTest, ALoadRefusedInTheFirstFrameShowsItsMessage) {
  host.Start(
      "set /Canvas/Loader ModName ../../escape.mcaddon\ncall /Canvas/Loader AddonLoad\n"
      "frames 2\nquit\n");
  ASSERT_EQ(host.Wait(), 0) << host.Said();
  auto records = Records(host.Events());
  auto messages = Of(records, "native_message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["text"], "unknown error");
  EXPECT_EQ(messages[0]["frame"], 1) << "shown in the frame of the call";
  EXPECT_EQ(Of(records, "crash_report").size(), 1u);
  EXPECT_TRUE(Of(records, "http").empty());
  EXPECT_FALSE(fs::exists(dir.File("escape.mcaddon")));
}

TEST_F(KillFaultsTest, AFullDiskShowsItsMessageAndKeepsTheEarlierCopy) {
  if (!tessary_test::InPrivateMountNamespace()) return tessary_test::RerunInPrivateMountNamespace();
  tessary_test::MountTmpfs(host.File("data"), "512k", false);
  WriteFile(host.Data("pack.mcaddon"), "earlier copy");
  HttpTestServer server;
  server.Route("/pack.mcaddon", {.body = tessary_test::AddonArchiveBytes(2 << 20)});
  host.Start(LoadScript(server.Url("/pack.mcaddon")));
  ASSERT_TRUE(host.WaitForEvent("native_message")) << host.Said();
  host.Kill();
  auto messages = Of(Records(host.Events()), "native_message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["text"], "disk is full");
  EXPECT_EQ(ReadFile(host.Data("pack.mcaddon")), "earlier copy");
  EXPECT_EQ(PartFiles(host.File("data")), std::vector<std::string>{});
  EXPECT_EQ(IntegrityCheck(host.Data("prefs.sqlite")), "ok");
}

TEST_F(KillFaultsTest, AReadOnlyDataFolderIsToldAtStartAndNothingIsChanged) {
  if (!tessary_test::InPrivateMountNamespace()) return tessary_test::RerunInPrivateMountNamespace();
  // A store and an add-on from an earlier run, then the folder turns read-only.
  host.Start("quit\n");
  ASSERT_EQ(host.Wait(), 0) << host.Said();
  WriteFile(host.Data("pack.mcaddon"), "earlier copy");
  const std::string store = ReadFile(host.Data("prefs.sqlite"));
  const std::string folder = host.File("data");
  ASSERT_EQ(::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0);
  ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
            0);

  HttpTestServer server;
  server.Route("/pack.mcaddon", {.body = tessary_test::AddonArchiveBytes(1000)});
  host.Start(LoadScript(server.Url("/pack.mcaddon")));
  EXPECT_EQ(host.Wait(), 1);
  std::string said = host.Said();
  EXPECT_NE(said.find(host.Data("prefs.sqlite")), std::string::npos) << said;
  EXPECT_NE(said.find("read-only"), std::string::npos) << said;
  EXPECT_EQ(server.RequestCount("/pack.mcaddon"), 0);
  EXPECT_EQ(ReadFile(host.Data("pack.mcaddon")), "earlier copy");
  EXPECT_EQ(ReadFile(host.Data("prefs.sqlite")), store);
  ::umount2(folder.c_str(), 0);
}

}  // namespace
