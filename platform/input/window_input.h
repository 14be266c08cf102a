#pragma once
// Turns a window's pointer and key events into the platform's input: the left mouse button is the
// pointer (a press on a bar of the window is dropped; a press still held when the window loses the
// focus ends where the mouse was last seen), Escape or the Android back key is the back key.
// Listens to the window while it lives.
namespace platform {

class Window;
struct WindowEvent;

class WindowInput {
 public:
  explicit WindowInput(Window& window);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  void Take(const WindowEvent& e);

 private:
  Window& _window;
  bool _pointerDown = false;
};

}  // namespace platform
