#pragma once
// The desktop's face of the device's message box: each message is a dialog over the app, its
// text and an OK button, as an alert dialog on a phone. Showing returns at once and the app goes
// on running behind it. A dialog takes every tap while it is up; OK or the back key closes it,
// and a message that came while it was up shows next. Sized in density-independent units
// (Screen::Density), as the system draws its dialogs. Main thread only.
//
//   /MessageBox              Canvas, the last child of the scene's root while a dialog is up
//     Scrim                  Image over the whole screen, dimming the app; takes every tap
//       Panel                Image 280 dp wide, as tall as its text needs
//         Message            Text 16 dp
//         Ok                 Image and Button 64 x 36 dp at the bottom right, Label "OK"
#include <deque>
#include <memory>
#include <string>

#include "platform/core/forward.h"

namespace platform {

class Runtime;

class MessageDialog {
 public:
  // Hooks into the runtime's frames (the back key); builds its objects on the first message.
  explicit MessageDialog(Runtime& runtime);
  ~MessageDialog();
  MessageDialog(const MessageDialog&) = delete;
  MessageDialog& operator=(const MessageDialog&) = delete;

  void Show(const std::string& message);
  // Closes the dialog on top; the next waiting message shows.
  void Close();
  bool IsShowing() const;
  // The message on screen, "" when none.
  std::string Showing() const;
  // Null until the first message.
  ScreenObject* RootObject() const;

  static constexpr const char* kRootName = "MessageBox";

 private:
  struct State;
  // Shared with the frame hook and the OK button, which the runtime and the scene may keep
  // after this is gone.
  std::shared_ptr<State> _state;
};

}  // namespace platform
