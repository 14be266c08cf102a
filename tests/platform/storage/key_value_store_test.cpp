// The settings store against real SQLite files: types, reopening, SIGKILL in the middle of use,
// unwritable and damaged files, a full disk.
#include "platform/storage/key_value_store.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "tests/fixtures/temp_dir.h"

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/runtime/runtime.h"
#include "platform/time/clock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Serves as both the user id and the group id in BecomeNobody.
constexpr uid_t kNobody = 65534;

using TempFolder = tessary_test::TempDir;

// A file that does not exist reads as an empty string, so a before-and-after comparison also works
// for a store that was never created.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without an offset the file is created or replaced as a whole. With one it must already exist,
// and only the bytes from that offset on are overwritten; the rest stays.
void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff offset = -1) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out |
                             (offset < 0 ? std::ios::trunc : std::ios::openmode{}));
  if (offset >= 0) out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `body` in a forked child (for privilege drops, private mounts and self-kills) and returns
// what it reported. The child never returns into the test framework.
struct ChildResult {
  // The raw value from waitpid, to be read with macros such as WIFSIGNALED.
  int status = 0;
  std::string output;
};

// The body's return value travels through a pipe, and an exception that escapes it is turned into
// text, so the caller compares one string for success and failure alike.
ChildResult RunInChild(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(pipeFds[0]);
    std::string output;
    try {
      output = body();
    } catch (const Error& error) {
      output = std::string("unexpected ") + error.TypeName() + ": " + error.what();
    } catch (const std::exception& error) {
      output = std::string("unexpected exception: ") + error.what();
    }
    ssize_t ignored = write(pipeFds[1], output.data(), output.size());
    (void)ignored;
    // _exit skips static destructors, exit handlers and stdio flushing, which would otherwise act
    // on the child's copy of the parent's state.
    _exit(0);
  }
  // The parent has to close its own write end, or the read loop would never see end of file.
  close(pipeFds[1]);
  ChildResult result;
  char buffer[4096];
  ssize_t count;
  while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, count);
  close(pipeFds[0]);
  // Waits only after the pipe is drained. In the other order, a child whose output exceeds the
  // pipe's capacity would block in write while the parent waited for it to exit.
  waitpid(pid, &result.status, 0);
  return result;
}

// The order matters: once the user id is dropped, the process may no longer change its groups.
// Real, effective and saved ids are all set, so there is no way back, and this belongs in a forked
// child only.
void BecomeNobody() {
  if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
      setresuid(kNobody, kNobody, kNobody) != 0) {
    throw std::runtime_error("cannot drop to an unprivileged user");
  }
}

// In a private mount namespace, so the rest of the machine never sees the mount.
std::string MakeReadOnly(const std::string& folder) {
  if (unshare(CLONE_NEWNS) != 0) return "unshare failed";
  // A new namespace can still share mount events with the old one; marking the whole tree private
  // stops the mounts below from spreading.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "make-private failed";
  // Binding the folder onto itself makes it a mount of its own, so the read-only flag can apply to
  // it alone. It takes a second call because a plain bind ignores that flag.
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return "bind failed";
  if (mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    return "read-only remount failed";
  }
  return "";
}

// How many of this process's open files are `path`.
int OpenHandles(const std::string& path) {
  int count = 0;
  std::error_code error;
  // The links under /proc name resolved paths, so the path is resolved first, or one that leads
  // through a symbolic link would never match. canonical throws if the file does not exist.
  const fs::path file = fs::canonical(path);
  for (const auto& fd : fs::directory_iterator("/proc/self/fd", error)) {
    std::error_code readError;
    // A descriptor can be gone by the time its link is read, the iterator's own for example; the
    // error code makes that a mismatch and not an exception.
    if (fs::read_symlink(fd.path(), readError) == file) ++count;
  }
  return count;
}

// Gives each test a folder of its own and collects the event records in `_events`. The tests open
// their stores themselves, often several in turn on the same path, because closing and reopening
// is much of what they check.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLog::Instance().SetObserver([this](const json& record) { _events.push_back(record); });
  }
  void TearDown() override { EventLog::Instance().SetObserver(nullptr); }

  std::vector<json> Events(const std::string& name) const {
    std::vector<json> found;
    for (const json& record : _events) {
      if (record["event"] == name) found.push_back(record);
    }
    return found;
  }

  TempFolder _folder;
  // Built from `_folder`, so it has to be declared after it.
  std::string _path = _folder.File("prefs.sqlite");
  std::vector<json> _events;
};

// ---------------------------------------------------------------------------------------------
// Types and persistence

TEST_F(KeyValueStoreTest, TypesAreKeptApartAndSurviveReopening) {
  // Neither default is a value that a case stores, so getting one back means the key holds nothing
  // of the requested type.
  constexpr int kNoInt = -999;
  const std::string kNoString = "<default>";
  // One step on a case's key. `number` counts only for Int and `text` only for String.
  struct Write {
    enum Kind { Int, String, Delete } kind;
    int number = 0;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Write> writes;
    bool has;
    int asInt;
    std::string asString;
  };
  // A key holds one value, and the last write decides its type: after "int then string", GetInt
  // gives -999 and GetString gives "x". The explicit length 10 in the bytes case keeps the NUL,
  // where a plain literal would end: a, NUL, b, space, two UTF-8 bytes, space, two quotes,
  // newline.
  const std::vector<Case> cases = {
      {"never set", {}, false, kNoInt, kNoString},
      {"int", {{Write::Int, 10}}, true, 10, kNoString},
      {"zero is a value, not absence", {{Write::Int, 0}}, true, 0, kNoString},
      {"smallest int", {{Write::Int, INT_MIN}}, true, INT_MIN, kNoString},
      {"largest int", {{Write::Int, INT_MAX}}, true, INT_MAX, kNoString},
      {"digits as a string are no int", {{Write::String, 0, "1"}}, true, kNoInt, "1"},
      {"empty string is a value", {{Write::String, 0, ""}}, true, kNoInt, ""},
      {"bytes kept exactly",
       {{Write::String, 0, std::string("a\0b \xc3\xbc '\"\n", 10)}},
       true,
       kNoInt,
       std::string("a\0b \xc3\xbc '\"\n", 10)},
      {"int then string", {{Write::Int, 1}, {Write::String, 0, "x"}}, true, kNoInt, "x"},
      {"string then int", {{Write::String, 0, "x"}, {Write::Int, 1}}, true, 1, kNoString},
      {"deleted", {{Write::Int, 3}, {Write::Delete}}, false, kNoInt, kNoString},
      {"set after delete",
       {{Write::String, 0, "a"}, {Write::Delete}, {Write::Int, 5}},
       true,
       5,
       kNoString},
  };
  // Each case has its own key, so all of them can share one store.
  auto key = [](size_t index) { return "key-" + std::to_string(index); };
  // The same expectations run before and after reopening, so a difference between the two passes
  // points to what was saved.
  auto expectAll = [&](const KeyValueStore& store, const char* when) {
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(std::string(cases[i].name) + ", " + when);
      EXPECT_EQ(store.HasKey(key(i)), cases[i].has);
      EXPECT_EQ(store.GetInt(key(i), kNoInt), cases[i].asInt);
      EXPECT_EQ(store.GetString(key(i), kNoString), cases[i].asString);
    }
  };

  {
    KeyValueStore store(_path);
    for (size_t i = 0; i < cases.size(); ++i) {
      for (const Write& write : cases[i].writes) {
        if (write.kind == Write::Int) store.SetInt(key(i), write.number);
        if (write.kind == Write::String) store.SetString(key(i), write.text);
        if (write.kind == Write::Delete) store.DeleteKey(key(i));
      }
    }
    expectAll(store, "same store");
  }
  KeyValueStore reopened(_path);
  expectAll(reopened, "reopened");
  EXPECT_EQ(reopened.IntegrityCheck(), "ok");
}

TEST_F(KeyValueStoreTest, EverySetIsInTheEventLogWithItsType) {
  KeyValueStore store(_path);
  store.SetInt("Language", 30);
  store.SetInt("Language", 30);  // no change, still a write
  store.SetString("IsAdmobNpa", "1");

  std::vector<json> sets = Events("prefs_set");
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0]["key"], "Language");
  EXPECT_EQ(sets[0]["value"], json(30));
  EXPECT_EQ(sets[1]["value"], json(30));
  EXPECT_EQ(sets[2]["key"], "IsAdmobNpa");
  EXPECT_EQ(sets[2]["value"], json("1"));  // a string, not the number 1
}

TEST_F(KeyValueStoreTest, EachRunOwnsItsStoreAndASecondRunOnAnotherFolderSeesItsOwn) {
  const std::string first = _path;
  const std::string second = _folder.File("other-prefs.sqlite");
  // With no runtime there is no run for a store to belong to.
  EXPECT_THROW(KeyValueStore::OpenForRun(first), std::logic_error);
  EXPECT_THROW(KeyValueStore::Instance(), InvalidOperationError);
  ManualClock clock{60};
  {
    Runtime run(clock);
    // Starting a runtime does not open a store; Instance keeps throwing until OpenForRun is called
    // in that run.
    EXPECT_THROW(KeyValueStore::Instance(), InvalidOperationError);
    // The reference is good only until the run ends or another OpenForRun replaces the store.
    KeyValueStore& store = KeyValueStore::OpenForRun(first);
    EXPECT_EQ(&KeyValueStore::Instance(), &store);
    store.SetInt("Language", 30);
  }
  {
    // The next run in the same process, on another data folder: nothing of the first run's.
    Runtime run(clock);
    // The first run's store went away with its run, so this throws instead of handing out the old
    // one.
    EXPECT_THROW(KeyValueStore::Instance(), InvalidOperationError);
    KeyValueStore::OpenForRun(second);
    EXPECT_FALSE(KeyValueStore::Instance().HasKey("Language"));
    KeyValueStore::Instance().SetInt("Language", 10);
    // Reopened within the run (a relaunch): the run's store is the new one, on the first file.
    KeyValueStore::OpenForRun(first);
    // The value tells the files apart: 30 was written to the first, 10 to the second.
    EXPECT_EQ(KeyValueStore::Instance().GetInt("Language"), 30);
    EXPECT_GT(OpenHandles(first), 0);
    EXPECT_EQ(OpenHandles(second), 0);  // the store it replaced is closed
  }
  // Each file holds what its own run wrote, and the runs closed them.
  EXPECT_EQ(KeyValueStore(first).GetInt("Language"), 30);
  EXPECT_EQ(KeyValueStore(second).GetInt("Language"), 10);
  // The temporary stores above are closed at the end of their statements, so a handle counted here
  // would be one that a run had left open.
  EXPECT_EQ(OpenHandles(first), 0);
  EXPECT_EQ(OpenHandles(second), 0);
}

TEST_F(KeyValueStoreTest, TwoThreadsDoNotDisturbEachOther) {
  constexpr int kWritesPerThread = 40;
  KeyValueStore store(_path);
  // One list per thread, so recording a failure needs no lock.
  std::vector<std::string> failures[2];
  // Each thread alone writes its own key, while both write "shared". Reading the own key back as
  // an int and as a string would show a value or type that leaked over from the other thread's
  // write.
  auto work = [&](int id) {
    const std::string own = "thread-" + std::to_string(id);
    for (int i = 1; i <= kWritesPerThread; ++i) {
      store.SetInt(own, i);
      store.SetString("shared", own);
      if (store.GetInt(own, -1) != i) failures[id].push_back(own + " lost " + std::to_string(i));
      if (store.GetString(own, "none") != "none") failures[id].push_back(own + " became a string");
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();

  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(failures[0].empty()) << failures[0].front();
  EXPECT_TRUE(failures[1].empty()) << failures[1].front();
  EXPECT_EQ(store.GetInt("thread-0"), kWritesPerThread);
  EXPECT_EQ(store.GetInt("thread-1"), kWritesPerThread);
  std::string shared = store.GetString("shared");
  // Which thread wrote last is not determined, but the value must be one of the two names in full.
  EXPECT_TRUE(shared == "thread-0" || shared == "thread-1") << shared;
  EXPECT_EQ(store.IntegrityCheck(), "ok");
}

// ---------------------------------------------------------------------------------------------
// Durability: the process dies without any chance to flush or close

TEST_F(KeyValueStoreTest, SigkillRightAfterASetLosesNothing) {
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Alternate the type too, so a type change is as durable as a value change.
    const bool asString = round % 2 == 1;
    // No store is open in the parent at this point, since each round's store is closed when the
    // round ends. An SQLite connection must not be carried across a fork.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        KeyValueStore store(_path);
        if (asString) {
          store.SetString("Language", "round " + std::to_string(round));
        } else {
          store.SetInt("Language", round);
        }
      } catch (...) {
        // The codes 3 and 4 appear in the status message below and tell an exception apart from a
        // kill that did not take effect.
        _exit(3);
      }
      raise(SIGKILL);
      _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    // The key is the same in each round but the value is not, so a lost write cannot pass: in
    // round 2 the store would still hold the string "round 1", and GetInt would give -1, not 2.
    KeyValueStore store(_path);
    if (asString) {
      EXPECT_EQ(store.GetString("Language"), "round " + std::to_string(round));
    } else {
      EXPECT_EQ(store.GetInt("Language", -1), round);
    }
    EXPECT_EQ(store.IntegrityCheck(), "ok");
  }
}

TEST_F(KeyValueStoreTest, SigkillInTheMiddleOfWritesKeepsTheLastConfirmedOne) {
  // The child confirms each value after its Set returns; the kill lands at an arbitrary point,
  // often inside a transaction. On reopening the store holds the last confirmed value, or the
  // one after it if that Set had finished but was not yet confirmed, and nothing is damaged.
  for (int confirmationsBeforeKill : {3, 17, 41}) {
    SCOPED_TRACE("killed after " + std::to_string(confirmationsBeforeKill) + " confirmations");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      try {
        KeyValueStore store(_path);
        // There is no normal way out of this loop: the child goes on until it is killed or a step
        // fails.
        for (int value = 1;; ++value) {
          store.SetInt("counter", value);
          // Writes this small are atomic on a pipe, so the parent never reads half a value. The
          // write comes after SetInt has returned, which is what makes the value a confirmed one.
          if (write(pipeFds[1], &value, sizeof value) != sizeof value) _exit(5);
        }
      } catch (...) {
        _exit(3);
      }
    }
    // Without this close, the draining loop after the kill would wait forever for an end of file.
    close(pipeFds[1]);
    int confirmed = 0;
    int value;
    while (confirmed < confirmationsBeforeKill &&
           read(pipeFds[0], &value, sizeof value) == sizeof value) {
      confirmed = value;
    }
    // The child may have confirmed more values before the signal reached it. The loop that follows
    // reads those out of the pipe, so `confirmed` ends as the last one sent.
    kill(pid, SIGKILL);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) confirmed = value;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(confirmed, confirmationsBeforeKill);

    KeyValueStore store(_path);
    int stored = store.GetInt("counter", -1);
    // If 20 was the last value sent, 20 and 21 are both right, the latter when the kill fell
    // between the commit and the pipe write; 19 would be a lost write.
    EXPECT_TRUE(stored == confirmed || stored == confirmed + 1)
        << "stored " << stored << ", last confirmed " << confirmed;
    EXPECT_EQ(store.IntegrityCheck(), "ok");
  }
}

// ---------------------------------------------------------------------------------------------
// Files that cannot be used

TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsAccessDenied) {
  enum class Denial { UnprivilegedUser, ReadOnlyMount };
  struct Case {
    const char* name;
    Denial denial;
    bool fileExists;
    mode_t fileMode;
    mode_t folderMode;
  };
  // Each row leaves one obstacle. With 0644 in a 0777 folder only the file refuses; with 0666 in a
  // 0755 folder the file would accept, but no journal can be created beside it. A file mode of 0
  // is a filler for the row without a file.
  const Case cases[] = {
      {"file write-protected from the user", Denial::UnprivilegedUser, true, 0644, 0777},
      {"no file, folder write-protected from the user", Denial::UnprivilegedUser, false, 0, 0755},
      {"file writable, but no room for its journal", Denial::UnprivilegedUser, true, 0666, 0755},
      {"read-only mount", Denial::ReadOnlyMount, true, 0644, 0755},
  };
  // The unprivileged user must reach the case folders.
  ASSERT_EQ(chmod(_folder.Path().c_str(), 0755), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string folder = _folder.File("case-" + std::to_string(i));
    const std::string path = folder + "/prefs.sqlite";
    fs::create_directory(folder);
    if (c.fileExists) {
      // The temporary store is closed at the end of the statement, so the file is complete before
      // its mode changes and its bytes are read.
      KeyValueStore(path).SetInt("Language", 10);
      ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
    }
    // Set by chmod because the umask does not affect it, and only after the file has been made.
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    const std::string before = ReadBytes(path);

    // Dropping privileges and changing mounts cannot be undone, so both happen in a child, and the
    // parent can still read the file afterwards.
    ChildResult child = RunInChild([&]() -> std::string {
      if (c.denial == Denial::UnprivilegedUser) BecomeNobody();
      if (c.denial == Denial::ReadOnlyMount) {
        std::string problem = MakeReadOnly(folder);
        if (!problem.empty()) return "cannot set up: " + problem;
      }
      try {
        // Opening and writing share one try block, so the refusal may come from either step.
        KeyValueStore store(path);
        store.SetInt("Language", 30);
        return "no error";
      } catch (const AccessDeniedError& error) {
        std::string message = error.what();
        return message.find(path) == std::string::npos ? "message lacks the path: " + message
                                                       : "denied";
      }
    });
    EXPECT_EQ(child.output, "denied");
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(ReadBytes(path), before) << "the store file changed";
  }
}

TEST_F(KeyValueStoreTest, ADamagedFileIsAnErrorNamingItAndIsLeftAsItIs) {
  // A store with enough rows to span several pages.
  auto makeStore = [](const std::string& path) {
    KeyValueStore store(path);
    for (int i = 0; i < 200; ++i)
      store.SetString("key-" + std::to_string(i), std::string(100, 'v'));
  };
  // The 200 values of 100 bytes take at least 20,000 bytes, nearly five pages of this size, so an
  // overwrite at 4096 and a cut at 8192 both fall inside the data.
  constexpr std::streamoff kPageSize = 4096;
  struct Case {
    const char* name;
    // Leaves a damaged file at the given path, with no store open on it.
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"not a database",
       [](const std::string& path) { WriteBytes(path, "Language=10\nIsMute=0\n"); }},
      {"header overwritten",
       [&](const std::string& path) {
         makeStore(path);
         // An SQLite file begins with a 100-byte header; exactly that is wiped, and the pages
         // behind it stay intact.
         WriteBytes(path, std::string(100, '\0'), 0);
       }},
      {"table page overwritten",
       [&](const std::string& path) {
         makeStore(path);
         // Spares the first page, so the header still looks valid and the damage lies deeper in
         // the file.
         WriteBytes(path, std::string(kPageSize, '\xa5'), kPageSize);
       }},
      {"truncated",
       [&](const std::string& path) {
         makeStore(path);
         fs::resize_file(path, 2 * kPageSize);
       }},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string path = _folder.File("damaged-" + std::to_string(i) + ".sqlite");
    cases[i].damage(path);
    const std::string before = ReadBytes(path);
    try {
      KeyValueStore store(path);
      // Damage may be noticed on opening or only on the first read, so the test does both before
      // it calls the lack of an error a failure.
      store.GetInt("Language");
      ADD_FAILURE() << "no error";
    } catch (const IOError& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes(path), before) << "the damaged file was changed";
  }
}

TEST_F(KeyValueStoreTest, ASymbolicLinkLoopIsToldAsALoopOnce) {
  const std::string path = _folder.File("prefs.sqlite");
  fs::create_symlink(_folder.File("other.sqlite"), path);
  // The two links point at each other. The first could be made before its target existed, because
  // creating a link does not check the target.
  fs::create_symlink(path, _folder.File("other.sqlite"));
  try {
    KeyValueStore store(path);
    ADD_FAILURE() << "no error";
  } catch (const IOError& error) {
    std::string what = error.what();
    const std::string loop = "Too many levels of symbolic links";
    EXPECT_NE(what.find(path), std::string::npos) << what;
    // Has to stop the test: if the text were absent, find and rfind would both return npos and the
    // next check would pass.
    ASSERT_NE(what.find(loop), std::string::npos) << what;
    // The first and last occurrence coincide only if the text appears once.
    EXPECT_EQ(what.find(loop), what.rfind(loop)) << what;
    EXPECT_EQ(what.find("File exists"), std::string::npos) << what;
  }
  // is_symlink looks at the link itself without following it, so the loop does not make it fail.
  EXPECT_TRUE(fs::is_symlink(path)) << "the links are left as they are";
}

TEST_F(KeyValueStoreTest, AFullDiskIsDiskFullAndTheStoreStaysUsable) {
  const std::string mountPoint = _folder.File("small");
  fs::create_directory(mountPoint);
  ChildResult child = RunInChild([&]() -> std::string {
    // The small file system lives in the child's private namespace and disappears with it.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=128k") != 0) {
      return "cannot mount a small tmpfs";
    }
    KeyValueStore store(mountPoint + "/prefs.sqlite");
    store.SetString("IsAdmobNpa", "1");
    try {
      // 1 MiB is eight times the 128 KiB of the mount, so the write has to run out of space.
      store.SetString("big", std::string(1 << 20, 'x'));
      return "the big value fit";
    } catch (const DiskFullError&) {
    }
    // The failed write must be undone as a whole, and the same open store must go on serving reads
    // and small writes.
    if (store.HasKey("big")) return "a failed write left its key";
    if (store.GetString("IsAdmobNpa") != "1") return "an earlier value was lost";
    store.SetInt("Language", 30);
    if (store.GetInt("Language") != 30) return "a small write failed after the full disk";
    std::string integrity = store.IntegrityCheck();
    return integrity == "ok" ? "ok" : "damaged: " + integrity;
  });
  // The child returns a different text for each way to fail, so a mismatch here shows which step
  // broke.
  EXPECT_EQ(child.output, "ok");
}

}  // namespace
}  // namespace platform
