#pragma once
// State of one run that the app keeps under its own types (the language in use, the ads
// controller of the scene, the message box's Java object), so the platform names none of them:
// one value per type, made on first use, destroyed with the runtime, newest first.
//
// Main thread only.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class RunSlots {
 public:
  RunSlots() = default;
  ~RunSlots() { Clear(); }
  RunSlots(const RunSlots&) = delete;
  RunSlots& operator=(const RunSlots&) = delete;

  // The run's `T`, made with `make()` (returning std::unique_ptr<T>) the first time.
  template <class T, class Make>
  T& GetOrMake(Make&& make) {
    if (T* found = Find<T>()) return *found;
    std::unique_ptr<T> made = std::forward<Make>(make)();
    T* raw = made.get();
    _slots.push_back({typeid(T), std::shared_ptr<void>(std::move(made))});
    return *raw;
  }
  template <class T>
  T& Get() {
    return GetOrMake<T>([] { return std::make_unique<T>(); });
  }
  // The run's `T`, or null before its first use.
  template <class T>
  T* Find() const {
    for (const auto& slot : _slots)
      if (slot.type == typeid(T)) return static_cast<T*>(slot.value.get());
    return nullptr;
  }
  // Destroys every value, newest first, so the next use makes each afresh (a relaunch of the
  // app inside one run, as the tests do it; the runtime's end does the same).
  void Clear() {
    while (!_slots.empty()) {
      // Taken out first: a value's destructor may look at the table.
      auto last = std::move(_slots.back().value);
      _slots.pop_back();
      last.reset();
    }
  }

 private:
  struct Slot {
    std::type_index type;
    std::shared_ptr<void> value;  // keeps T's deleter
  };
  std::vector<Slot> _slots;
};

}  // namespace platform
