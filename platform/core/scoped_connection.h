#pragma once
// The connection an event's Add returns: it removes the listener when it is destroyed or
// assigned over, and does nothing when the event went first. Movable, not copyable. A component
// that listens to something outliving it keeps one as a member; a listener that lives exactly as
// long as its event (the owner's own event, its own child's button) is detached explicitly.
#include <utility>

#include "platform/core/connection.h"

namespace platform {

class [[nodiscard]] ScopedConnection {
 public:
  ScopedConnection() = default;
  explicit ScopedConnection(Connection connection) : _connection(std::move(connection)) {}
  ~ScopedConnection() { _connection.Disconnect(); }
  ScopedConnection(ScopedConnection&& other) noexcept
      : _connection(std::exchange(other._connection, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      _connection.Disconnect();
      _connection = std::exchange(other._connection, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

  void Disconnect() { _connection.Disconnect(); }
  bool Connected() const { return _connection.Connected(); }
  // Leaves the listener to the event for the event's life; the plain connection returned can
  // still remove it.
  Connection Detach() { return std::exchange(_connection, {}); }

 private:
  Connection _connection;
};

}  // namespace platform
