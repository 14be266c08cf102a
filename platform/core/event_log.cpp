/*
 * Writes records as JSON lines to one current sink (standard output, a file or a caller's stream)
 * and hands each record to the observer if one is set. _out points at the sink in use, while
 * _owned holds a stream only when the log opened the file itself. A single mutex guards this
 * state, so records from several threads do not interleave.
 */
#include "platform/core/event_log.h"

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

namespace platform {

EventLog& EventLog::Instance() {
  static EventLog log;
  return log;
}

void EventLog::Open(const std::string& target) {
  std::lock_guard lock(_mutex);
  _owned.reset();
  if (target == "-") {
    _out = &std::cout;
    return;
  }
  auto file = std::make_unique<std::ofstream>(target, std::ios::trunc);
  if (!*file) throw std::runtime_error("cannot open event log '" + target + "'");
  _out = file.get();
  _owned = std::move(file);
}

void EventLog::OpenStream(std::ostream* stream) {
  std::lock_guard lock(_mutex);
  _owned.reset();
  _out = stream;
}

void EventLog::Close() {
  std::lock_guard lock(_mutex);
  if (_out) _out->flush();
  _owned.reset();
  _out = nullptr;
}

bool EventLog::IsOpen() const {
  std::lock_guard lock(_mutex);
  return _out != nullptr;
}

void EventLog::SetFrameSource(std::function<std::pair<int64_t, double>()> source) {
  std::lock_guard lock(_mutex);
  _frameSource = std::move(source);
}

void EventLog::SetObserver(Observer observer) {
  std::lock_guard lock(_mutex);
  _observer = std::move(observer);
}

void EventLog::Write(const std::string& event) {
  Write(event, nlohmann::json::object());
}

void EventLog::Write(const std::string& event, nlohmann::json fields) {
  std::lock_guard lock(_mutex);
  if (!_out && !_observer) return;
  nlohmann::json record = nlohmann::json::object();
  // The frame source and the observer both run with the mutex held, so neither may call back into
  // the log.
  auto [frame, t] = _frameSource ? _frameSource() : std::pair<int64_t, double>{0, 0.0};
  record["frame"] = frame;
  record["t"] = t;
  record["event"] = event;
  // Copied last, so a caller's field named "t" or "event" replaces the standard one.
  for (auto& [key, value] : fields.items()) record[key] = value;
  if (_observer) _observer(record);
  if (_out) {
    // Replace invalid UTF-8 rather than throw: the log must never take the app down.
    *_out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    _out->flush();
  }
}

}  // namespace platform
