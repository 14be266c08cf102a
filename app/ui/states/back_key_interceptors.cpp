/*
 * Keeps one list of back-key callbacks for the running run and asks them in turn who takes the
 * key. Add creates the list on first use and returns a connection that holds the list weakly, so
 * the connection can outlast it. Intercept walks a copy from the newest entry to the oldest and
 * stops at the first callback that returns true.
 */
#include "app/ui/states/back_key_interceptors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"

namespace UI::UIStates {

struct BackKeyInterceptors::List final : platform::ListenerTable {
  struct Entry {
    uint64_t id;
    std::shared_ptr<Interceptor> fn;
  };
  void Remove(uint64_t id) override {
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
  }
  bool Holds(uint64_t id) const override {
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
  }
  std::vector<Entry> entries;
  uint64_t nextId = 0;
};

namespace {

BackKeyInterceptors& Running() {
  return platform::RunContext::RunningSlots().Get<BackKeyInterceptors>();
}

}  // namespace

platform::ScopedConnection BackKeyInterceptors::Add(Interceptor interceptor) {
  BackKeyInterceptors& self = Running();
  if (!self._list) self._list = std::make_shared<List>();
  // Ids start at 1 and only grow, so an old connection can never remove a later entry.
  uint64_t id = ++self._list->nextId;
  self._list->entries.push_back({id, std::make_shared<Interceptor>(std::move(interceptor))});
  std::weak_ptr<platform::ListenerTable> table = self._list;
  return platform::ScopedConnection(platform::Connection(table, id));
}

bool BackKeyInterceptors::Intercept() {
  platform::RunContext* run = platform::RunContext::Running();
  if (!run || !run->slots) return false;
  BackKeyInterceptors* self = run->slots->Find<BackKeyInterceptors>();
  if (!self || !self->_list) return false;
  // A snapshot, since an interceptor may register or remove others while it acts; one removed
  // meanwhile is skipped, as its owner may be gone.
  std::shared_ptr<List> list = self->_list;
  // The copy shares each function through its shared_ptr, so an interceptor that removes itself
  // while it runs is not destroyed under its own call.
  auto snapshot = list->entries;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    if (list->Holds(it->id) && (*it->fn)()) return true;
  return false;
}

}  // namespace UI::UIStates
