/*
 * Sends a text to a Java message object through the platform's bridge. Show first runs
 * InitialiseOnce, which builds the object or throws, and only then calls it. Both get their state
 * through State(), which asks the running context's slots each time.
 */
#include "app/ui/native_message_box/native_message_box_wrapper.h"

#include <memory>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/run_context.h"
#include "platform/core/run_slots.h"
#include "platform/device/java_bridge.h"

namespace UI::NativeMessageBox {

namespace {

constexpr const char* kMessageBoxClass = "com.velthorn.tessary.MessageBox";

struct WrapperState {
  bool initialised = false;
  bool failed = false;
  std::string failure;  // what the first use failed with
  std::shared_ptr<platform::JavaObject> _androidMessageBoxObject;
};

WrapperState& State() {
  return platform::RunContext::RunningSlots().Get<WrapperState>();
}

void InitialiseOnce() {
  auto& state = State();
  if (state.initialised) {
    // Repeats the stored failure without touching Java again.
    if (state.failed) {
      throw platform::TypeInitializationError(
          "The type initializer for 'NativeMessageBoxWrapper' threw an exception: " +
          state.failure);
    }
    return;
  }
  // Set before the attempt, so a failed one counts as done and is not retried.
  state.initialised = true;
  std::unique_ptr<platform::JavaClass> player;
  try {
    player = std::make_unique<platform::JavaClass>(platform::kPlayerClassName);
    auto activity = player->GetStaticObjectField("currentActivity");
    state._androidMessageBoxObject = platform::NewJavaObject(kMessageBoxClass, {activity});
    player->Dispose();
  } catch (...) {
    // The class handle is released on failure as on success; it is null if creating it was what
    // threw.
    if (player) player->Dispose();
    state.failed = true;
    // Rethrows the caught exception to read its text; anything not derived from std::exception is
    // stored as "unknown error".
    try {
      throw;
    } catch (const std::exception& e) {
      state.failure = e.what();
    } catch (...) {
      state.failure = "unknown error";
    }
    throw platform::TypeInitializationError(
        "The type initializer for 'NativeMessageBoxWrapper' threw an exception: " + state.failure);
  }
}

}  // namespace

void NativeMessageBoxWrapper::Show(const std::string& message) {
  InitialiseOnce();
  // Relies on the line above, which returns normally only once the object has been built.
  State()._androidMessageBoxObject->CallVoid("Show", {message});
  platform::Log::Info(message);
}

}  // namespace UI::NativeMessageBox
