#pragma once
// A listener's registration on an event, held by whoever added the listener. Adding returns a
// ScopedConnection (platform/core/scoped_connection.h), which removes the listener when it goes;
// a plain Connection removes it only when told. Both reach the event's listener table through a
// weak reference, so either is safe to keep after the event is gone: it then does nothing.
// (EnTT's connection and scoped_connection are the model.)
#include <cstdint>
#include <memory>

namespace platform {

// What a connection reaches of an event: its listener table.
class ListenerTable {
 public:
  virtual ~ListenerTable() = default;
  virtual void Remove(uint64_t id) = 0;
  virtual bool Holds(uint64_t id) const = 0;
};

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<ListenerTable> table, uint64_t id) : _table(std::move(table)), _id(id) {}

  // Removes the listener if the event still lives and still holds it.
  void Disconnect();
  // The event still lives and still holds the listener.
  bool Connected() const;

 private:
  std::weak_ptr<ListenerTable> _table;
  uint64_t _id = 0;
};

}  // namespace platform
