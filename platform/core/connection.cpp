/*
 * Removes or looks up a listener by id; after Disconnect, further calls find no table.
 */
#include "platform/core/connection.h"

namespace platform {

void Connection::Disconnect() {
  if (auto table = _table.lock()) table->Remove(_id);
  _table.reset();
}

bool Connection::Connected() const {
  auto table = _table.lock();
  return table && table->Holds(_id);
}

}  // namespace platform
