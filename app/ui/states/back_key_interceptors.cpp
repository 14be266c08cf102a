/*
 * Keeps a per-run list of callbacks and hands out registrations that remove their own entry by id.
 * A registration holds the list weakly, so either may go first. Intercept walks a copy from the
 * back while checking the live list, which lets callbacks change the list as they run.
 */
#include "app/ui/states/back_key_interceptors.h"

#include <algorithm>
#include <utility>

#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"

namespace UI::UIStates {

struct BackKeyInterceptors::Registration::List {
  struct Entry {
    uint64_t id;
    // Shared so that a snapshot keeps the callable alive even if it removes its own entry during
    // the call.
    std::shared_ptr<Interceptor> fn;
  };
  std::vector<Entry> entries;
  uint64_t nextId = 0;
};

namespace {

BackKeyInterceptors& Running() {
  return platform::RunContext::RunningSlots().Get<BackKeyInterceptors>();
}

}  // namespace

BackKeyInterceptors::Registration::Registration(Registration&& other) noexcept
    : _list(std::move(other._list)), _id(std::exchange(other._id, 0)) {}

BackKeyInterceptors::Registration& BackKeyInterceptors::Registration::operator=(
    Registration&& other) noexcept {
  if (this != &other) {
    // The old entry must go before its id is overwritten, or nothing could remove it any more.
    Reset();
    _list = std::move(other._list);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void BackKeyInterceptors::Registration::Reset() {
  if (auto list = _list.lock())
    std::erase_if(list->entries, [this](const List::Entry& e) { return e.id == _id; });
  _list.reset();
  _id = 0;
}

BackKeyInterceptors::Registration BackKeyInterceptors::Add(Interceptor interceptor) {
  BackKeyInterceptors& self = Running();
  if (!self._list) self._list = std::make_shared<Registration::List>();
  Registration registration;
  // Ids start at 1, so the 0 of an empty registration matches no entry.
  registration._id = ++self._list->nextId;
  registration._list = self._list;
  self._list->entries.push_back(
      {registration._id, std::make_shared<Interceptor>(std::move(interceptor))});
  return registration;
}

bool BackKeyInterceptors::Intercept() {
  platform::RunContext* run = platform::RunContext::Running();
  if (!run || !run->slots) return false;
  BackKeyInterceptors* self = run->slots->Find<BackKeyInterceptors>();
  if (!self || !self->_list) return false;
  // A snapshot, since an interceptor may register or remove others while it acts; one removed
  // meanwhile is skipped, as its owner may be gone.
  std::shared_ptr<Registration::List> list = self->_list;
  auto snapshot = list->entries;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    // With A, B and C added in that order, C is asked first; if it removes B and returns false, B
    // is skipped and A is next.
    bool registered = std::any_of(list->entries.begin(), list->entries.end(),
                                  [id = it->id](const auto& e) { return e.id == id; });
    if (registered && (*it->fn)()) return true;
  }
  return false;
}

}  // namespace UI::UIStates
