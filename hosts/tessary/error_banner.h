#pragma once
// A scene that could not be reloaded, told over the run that goes on: a band across the top of
// the screen with the error (the file, the JSON pointer and what was expected there), drawn over
// the app and letting every tap through to it. Sized in density-independent units, as the
// device's message box is. It belongs to the run it is shown in; main thread only.
//
//   /ReloadError             Canvas, the last child of the scene's root while shown
//     Band                   Image across the top of the screen, as tall as its text needs
//       Message              Text 13 dp
#include <string>

namespace platform {
class Scene;
class ScreenObject;
class Text;
}  // namespace platform

class ErrorBanner {
 public:
  explicit ErrorBanner(platform::Scene& scene) : _scene(scene) {}

  // Shows `message` in place of any message shown before.
  void Show(const std::string& message);

  static constexpr const char* kRootName = "ReloadError";

 private:
  void Build();

  platform::Scene& _scene;
  platform::ScreenObject* _root = nullptr;
  platform::ScreenObject* _band = nullptr;
  platform::Text* _message = nullptr;
};
