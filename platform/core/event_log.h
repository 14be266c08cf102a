#pragma once
// The event log: one JSON object a line, written at every boundary with the outside world
// (messages, files opened, HTTP, prefs, logs, errors). Tests and reviewers read it. Only the JSON
// library's declarations are seen here; a writer that builds fields includes <nlohmann/json.hpp>.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class EventLog {
 public:
  // The process-wide log. Writes nowhere until a sink is opened.
  static EventLog& Instance();

  // "-" is standard output; anything else is a file path, truncated.
  void Open(const std::string& target);
  void OpenStream(std::ostream* stream);  // not owned
  void Close();
  bool IsOpen() const;

  // Writes {"frame":..., "t":..., "event": name, ...fields}. Thread-safe.
  void Write(const std::string& event);
  void Write(const std::string& event, nlohmann::json fields);

  // Where `frame` and `t` come from; the runtime installs its clock here.
  void SetFrameSource(std::function<std::pair<int64_t, double>()> source);

  // Tests can observe every record as it is written.
  using Observer = std::function<void(const nlohmann::json&)>;
  void SetObserver(Observer observer);

 private:
  EventLog() = default;
  mutable std::mutex _mutex;
  std::unique_ptr<std::ostream> _owned;
  std::ostream* _out = nullptr;
  std::function<std::pair<int64_t, double>()> _frameSource;
  Observer _observer;
};

}  // namespace platform
