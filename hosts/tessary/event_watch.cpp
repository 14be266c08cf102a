/*
 * Filters event-log records by name into a queue, from which a waiter takes the earliest match.
 * Keep fills the queue between construction and destruction, while TakeFirst and DropAll empty it
 * from the other side.
 */
#include "hosts/tessary/event_watch.h"

#include "platform/core/event_log.h"

EventWatch::EventWatch(std::set<std::string> events) : _events(std::move(events)) {
  platform::EventLog::Instance().SetObserver(
      [this](const nlohmann::json& record) { Keep(record); });
}

EventWatch::~EventWatch() {
  // Once this returns no writer is inside Keep: the log calls its observer under its own lock.
  platform::EventLog::Instance().SetObserver(nullptr);
}

void EventWatch::Keep(const nlohmann::json& record) {
  auto event = record.find("event");
  // `_events` is const, so this test needs no lock.
  if (event == record.end() || !event->is_string() ||
      !_events.contains(event->get_ref<const std::string&>()))
    return;
  std::lock_guard lock(_mutex);
  _records.push_back(record);
}

std::optional<nlohmann::json> EventWatch::TakeFirst(
    const std::function<bool(const nlohmann::json&)>& matches) {
  // `matches` runs with `_mutex` held, so it must not call back into this object.
  std::lock_guard lock(_mutex);
  for (auto it = _records.begin(); it != _records.end(); ++it) {
    if (!matches(*it)) continue;
    nlohmann::json found = std::move(*it);
    // With A, B, C kept and B matching, only C stays.
    _records.erase(_records.begin(), it + 1);
    return found;
  }
  return std::nullopt;
}

void EventWatch::DropAll() {
  std::lock_guard lock(_mutex);
  _records.clear();
}
