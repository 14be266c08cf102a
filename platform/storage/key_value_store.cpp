#include "platform/storage/key_value_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/run_context.h"

namespace platform {

namespace {

constexpr int kSchemaVersion = 1;
// Another process (a second copy of the app on the same data folder) may hold the lock briefly.
constexpr int kBusyTimeoutMilliseconds = 5000;
constexpr const char* kIntType = "int";
constexpr const char* kStringType = "string";
constexpr const char* kOpenFailure = "cannot open settings store";
constexpr const char* kReadFailure = "cannot read settings store";
constexpr const char* kWriteFailure = "cannot write settings store";

using OwnedStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Leaves a cached statement reset and unbound however its use ends.
class ScopedStatement {
 public:
  explicit ScopedStatement(sqlite3_stmt* statement) : _statement(statement) {}
  ~ScopedStatement() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  ScopedStatement(const ScopedStatement&) = delete;
  ScopedStatement& operator=(const ScopedStatement&) = delete;
  operator sqlite3_stmt*() const { return _statement; }

 private:
  sqlite3_stmt* _statement;
};

// SQLite retries a failed read-write open read-only, so the errno it keeps for a file it could not
// create is the retry's ENOENT, even when the real reason is a folder the user may not write.
std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int OpenFailureReason(const std::string& path, int reported) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return reported;
  // A link loop or a name that is too long is the true reason; SQLite reports its own retry's.
  if (errno != ENOENT) return errno;
  std::string folder = FolderOf(path);
  if (stat(folder.c_str(), &info) != 0) return errno;
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
  return reported;
}

bool IsType(sqlite3_stmt* statement, int column, const char* type) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text && std::string(reinterpret_cast<const char*>(text)) == type;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& path) : _path(path) {
  // An empty name would make SQLite open a private temporary database that never persists.
  if (path.empty()) throw ArgumentError("the settings store needs a file path");
  try {
    Open();
  } catch (...) {
    Close();
    throw;
  }
}

KeyValueStore::~KeyValueStore() {
  Close();
}

KeyValueStore& KeyValueStore::OpenForRun(const std::string& path) {
  auto* context = RunContext::Running();
  if (!context) throw std::logic_error("a key-value store needs a running runtime");
  // The earlier store closes before the new one opens, as a relaunch of the app would.
  context->store.reset();
  context->store = std::make_shared<KeyValueStore>(path);
  return *context->store;
}

KeyValueStore& KeyValueStore::Instance() {
  auto* context = RunContext::Running();
  KeyValueStore* store = context ? context->store.get() : nullptr;
  if (!store) throw InvalidOperationError("no key-value store is open for this run");
  return *store;
}

void KeyValueStore::Open() {
  if (!sqlite3_threadsafe()) throw InvalidOperationError("SQLite is built without thread safety");
  // FULLMUTEX: serialized mode, so a stray call from another thread cannot corrupt the handle.
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_EXRESCODE;
  int code = sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr);
  if (code != SQLITE_OK) {
    if ((code & 0xff) == SQLITE_CANTOPEN) {
      int reason = OpenFailureReason(_path, sqlite3_system_errno(_db));
      if (reason != 0) ThrowFileError(reason, kOpenFailure, _path);
    }
    Fail(code, kOpenFailure);
  }
  sqlite3_busy_timeout(_db, kBusyTimeoutMilliseconds);
  // SQLite quietly falls back to reading when the file is write-protected; settings that cannot
  // be saved are an error the host must see at start, not at the first change.
  if (sqlite3_db_readonly(_db, "main") == 1) {
    throw AccessDeniedError(std::string(kOpenFailure) + " '" + _path + "': the file is read-only");
  }

  // A rollback journal keeps the store one file at rest. EXTRA adds the folder sync after the
  // journal is deleted, without which a power cut right after a commit could roll it back.
  Execute("PRAGMA journal_mode = DELETE");
  Execute("PRAGMA synchronous = EXTRA");

  {
    OwnedStatement check(Prepare("PRAGMA quick_check"), &sqlite3_finalize);
    std::string problem;
    int step;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check.get(), 0);
      std::string line = text ? reinterpret_cast<const char*>(text) : "";
      if (line != "ok" && problem.empty()) problem = line;
    }
    if (step != SQLITE_DONE) Fail(step, kOpenFailure);
    if (!problem.empty()) {
      throw IOError(std::string(kOpenFailure) + " '" + _path + "': the file is damaged (" +
                    problem + ")");
    }
  }

  // A store at this schema needs no write at start, and a durable one costs several syncs. The
  // file itself is known writable (not opened read-only above); the journal needs its folder.
  if (SchemaVersion() == kSchemaVersion) {
    std::string folder = FolderOf(_path);
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
      ThrowFileError(errno, std::string(kOpenFailure) + " (its journal's folder)", _path);
  } else {
    CreateSchema();
  }

  _hasStatement = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
  _getStatement = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
  _setStatement = Prepare(
      "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
      " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
  _deleteStatement = Prepare("DELETE FROM prefs WHERE key = ?1");
}

int KeyValueStore::SchemaVersion() {
  OwnedStatement version(Prepare("PRAGMA user_version"), &sqlite3_finalize);
  int step = sqlite3_step(version.get());
  if (step != SQLITE_ROW) Fail(step, kOpenFailure);
  return sqlite3_column_int(version.get(), 0);
}

void KeyValueStore::CreateSchema() {
  // Setting user_version always writes the header, so this also proves at start that the file
  // and its folder (for the journal) are writable.
  Execute("BEGIN IMMEDIATE");
  try {
    Execute(
        "CREATE TABLE IF NOT EXISTS prefs ("
        " key TEXT PRIMARY KEY NOT NULL,"
        " type TEXT NOT NULL CHECK (type IN ('int', 'string')),"
        " value NOT NULL"
        ") WITHOUT ROWID");
    int schema = SchemaVersion();
    if (schema > kSchemaVersion) {
      throw IOError(std::string(kOpenFailure) + " '" + _path +
                    "': it was written by a newer version (schema " + std::to_string(schema) + ")");
    }
    Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void KeyValueStore::Close() noexcept {
  for (sqlite3_stmt** statement :
       {&_hasStatement, &_getStatement, &_setStatement, &_deleteStatement}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  OwnedStatement statement(raw, &sqlite3_finalize);
  if (code != SQLITE_OK) Fail(code, kOpenFailure);
  return statement.release();
}

void KeyValueStore::Execute(const char* sql) {
  int code = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(code, kOpenFailure);
}

void KeyValueStore::BindText(sqlite3_stmt* statement, int index, const std::string& text,
                             const char* what) const {
  if (text.size() > static_cast<size_t>(INT_MAX)) {
    throw ArgumentError("a settings value of " + std::to_string(text.size()) +
                        " bytes is too large");
  }
  Check(sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT),
        what);
}

void KeyValueStore::StepToEnd(sqlite3_stmt* statement, const char* what) const {
  int code = sqlite3_step(statement);
  if (code != SQLITE_DONE) Fail(code, what);
}

void KeyValueStore::Check(int code, const char* what) const {
  if (code != SQLITE_OK) Fail(code, what);
}

void KeyValueStore::Fail(int code, const std::string& what) const {
  std::string detail = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
  std::string message = what + " '" + _path + "': " + detail;
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      throw IOError(what + " '" + _path + "': the file is damaged or not a settings store (" +
                    detail + ")");
    case SQLITE_FULL:
      throw DiskFullError(message);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      throw AccessDeniedError(message);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: {
      // The operating system's reason tells a missing folder from a denied one or a full disk.
      int systemError = _db ? sqlite3_system_errno(_db) : 0;
      if (systemError != 0) ThrowFileError(systemError, what, _path);
      throw IOError(message);
    }
    default:
      throw IOError(message);
  }
}

bool KeyValueStore::HasKey(const std::string& key) const {
  std::lock_guard lock(_mutex);
  ScopedStatement statement(_hasStatement);
  BindText(statement, 1, key, kReadFailure);
  int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) Fail(code, kReadFailure);
  return false;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(_mutex);
  ScopedStatement statement(_getStatement);
  BindText(statement, 1, key, kReadFailure);
  int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return defaultValue;
  if (code != SQLITE_ROW) Fail(code, kReadFailure);
  if (!IsType(statement, 0, kIntType) || sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
    return defaultValue;
  }
  // Only SetInt writes here, but the file is the user's: a wider number is not an int setting.
  int64_t value = sqlite3_column_int64(statement, 1);
  if (value < INT_MIN || value > INT_MAX) return defaultValue;
  return static_cast<int>(value);
}

std::string KeyValueStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  std::lock_guard lock(_mutex);
  ScopedStatement statement(_getStatement);
  BindText(statement, 1, key, kReadFailure);
  int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return defaultValue;
  if (code != SQLITE_ROW) Fail(code, kReadFailure);
  if (!IsType(statement, 0, kStringType)) return defaultValue;
  // Ask for the text before its length: the length then counts the text form.
  const unsigned char* text = sqlite3_column_text(statement, 1);
  int length = sqlite3_column_bytes(statement, 1);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
              : std::string();
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  {
    std::lock_guard lock(_mutex);
    ScopedStatement statement(_setStatement);
    BindText(statement, 1, key, kWriteFailure);
    Check(sqlite3_bind_text(statement, 2, kIntType, -1, SQLITE_STATIC), kWriteFailure);
    Check(sqlite3_bind_int(statement, 3, value), kWriteFailure);
    StepToEnd(statement, kWriteFailure);
  }
  // Outside the lock: an event-log observer may read the store.
  EventLog::Instance().Write("prefs_set", {{"key", key}, {"value", value}});
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  {
    std::lock_guard lock(_mutex);
    ScopedStatement statement(_setStatement);
    BindText(statement, 1, key, kWriteFailure);
    Check(sqlite3_bind_text(statement, 2, kStringType, -1, SQLITE_STATIC), kWriteFailure);
    BindText(statement, 3, value, kWriteFailure);
    StepToEnd(statement, kWriteFailure);
  }
  EventLog::Instance().Write("prefs_set", {{"key", key}, {"value", value}});
}

void KeyValueStore::DeleteKey(const std::string& key) {
  {
    std::lock_guard lock(_mutex);
    ScopedStatement statement(_deleteStatement);
    BindText(statement, 1, key, kWriteFailure);
    StepToEnd(statement, kWriteFailure);
  }
  EventLog::Instance().Write("prefs_delete", {{"key", key}});
}

std::string KeyValueStore::IntegrityCheck() const {
  std::lock_guard lock(_mutex);
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &raw, nullptr);
  OwnedStatement check(raw, &sqlite3_finalize);
  if (code != SQLITE_OK) Fail(code, kReadFailure);
  std::string result;
  while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check.get(), 0);
    if (!result.empty()) result += '\n';
    result += text ? reinterpret_cast<const char*>(text) : "";
  }
  if (code != SQLITE_DONE) Fail(code, kReadFailure);
  return result;
}

}  // namespace platform
