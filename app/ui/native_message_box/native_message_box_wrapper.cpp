#include "app/ui/native_message_box/native_message_box_wrapper.h"

#include <memory>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/device/java_bridge.h"

namespace UI::NativeMessageBox {

namespace {

constexpr const char* kMessageBoxClass = "com.velthorn.tessary.MessageBox";

struct WrapperState {
  bool initialised = false;
  std::string failure;  // set when the first use failed
  std::shared_ptr<platform::JavaObject> _androidMessageBoxObject;
};

WrapperState& State() {
  static WrapperState state;
  return state;
}

void InitialiseOnce() {
  auto& state = State();
  if (state.initialised) {
    if (!state.failure.empty()) {
      throw platform::TypeInitializationError(
          "The type initializer for 'NativeMessageBoxWrapper' threw an exception: " +
          state.failure);
    }
    return;
  }
  state.initialised = true;
  std::unique_ptr<platform::JavaClass> player;
  try {
    player = std::make_unique<platform::JavaClass>(platform::kPlayerClassName);
    auto activity = player->GetStaticObjectField("currentActivity");
    state._androidMessageBoxObject = platform::NewJavaObject(kMessageBoxClass, {activity});
    player->Dispose();
  } catch (const std::exception& e) {
    if (player) player->Dispose();
    state.failure = e.what();
    throw platform::TypeInitializationError(
        "The type initializer for 'NativeMessageBoxWrapper' threw an exception: " + state.failure);
  }
}

}  // namespace

void NativeMessageBoxWrapper::Show(const std::string& message) {
  InitialiseOnce();
  State()._androidMessageBoxObject->CallVoid("Show", {message});
  platform::Log::Info(message);
}

void NativeMessageBoxWrapper::ResetForTests() { State() = WrapperState{}; }

}  // namespace UI::NativeMessageBox
