#pragma once
// Keeps the event-log records of some events as they are written, on whatever thread writes them
// (the HTTP worker, the ad SDKs' threads), for `wait-for`: a record written before the wait began
// still counts. It is the event log's observer while it lives.
//
// Threads: the observer runs on the writing thread under the event log's lock and only appends
// under `_mutex`; the main thread takes records under `_mutex` and never writes to the log while
// holding it.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

class EventWatch {
 public:
  // Keeps the records of `events` from now on.
  explicit EventWatch(std::set<std::string> events);
  ~EventWatch();
  EventWatch(const EventWatch&) = delete;
  EventWatch& operator=(const EventWatch&) = delete;

  // The first kept record that `matches`; it and every record before it are dropped.
  std::optional<nlohmann::json> TakeFirst(
      const std::function<bool(const nlohmann::json&)>& matches);
  // Drops every record kept so far.
  void DropAll();

 private:
  void Keep(const nlohmann::json& record);

  const std::set<std::string> _events;
  std::mutex _mutex;
  std::deque<nlohmann::json> _records;  // under _mutex
};
