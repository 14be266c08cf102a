#pragma once
// The persistent key-value store of the app's settings: one SQLite file, one row per key with its
// type, every write durable before the setter returns.
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
 public:
  // Opens or creates the store file. Throws AccessDeniedError when it cannot be written,
  // DirectoryNotFoundError when its folder is missing, IOError (naming the file) when the file is
  // damaged or not a store; a damaged file is left as it is.
  explicit KeyValueStore(const std::string& path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The store the app uses: the running run's, which owns it (RunContext::store) and closes it
  // when it ends, so a later run on another data folder never reads this one's settings. Main
  // thread. OpenForRun opens `path` for the running run, closing the store it had first, and
  // throws std::logic_error with no runtime running (the store would belong to no run), or the
  // constructor's errors. Instance throws InvalidOperationError when the run has none or no
  // runtime runs.
  static KeyValueStore& OpenForRun(const std::string& path);
  static KeyValueStore& Instance();

  // Readers and writers throw IOError (or a more precise platform error) when SQLite fails.
  bool HasKey(const std::string& key) const;  // true whatever the stored type
  // The default when the key is absent or holds a string.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  // The default when the key is absent or holds an integer.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);

  const std::string& Path() const { return _path; }
  // SQLite's full integrity check: "ok", or its list of problems.
  std::string IntegrityCheck() const;

 private:
  void Open();
  int SchemaVersion();
  // Makes the table in a new file, or brings an older one to this schema, in one transaction.
  void CreateSchema();
  void Close() noexcept;
  sqlite3_stmt* Prepare(const char* sql);
  void Execute(const char* sql);
  void BindText(sqlite3_stmt* statement, int index, const std::string& text,
                const char* what) const;
  void StepToEnd(sqlite3_stmt* statement, const char* what) const;
  void Check(int code, const char* what) const;
  // Translates a SQLite failure into the platform error that names the file.
  [[noreturn]] void Fail(int code, const std::string& what) const;

  std::string _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _hasStatement = nullptr;
  sqlite3_stmt* _getStatement = nullptr;
  sqlite3_stmt* _setStatement = nullptr;
  sqlite3_stmt* _deleteStatement = nullptr;
  // Guards the cached statements, whose bind-step-reset sequences must not interleave.
  mutable std::mutex _mutex;
};

}  // namespace platform
