#pragma once
// The bridge to the app's Java class com.velthorn.tessary.MessageBox. The Java object is built on
// first use, with the current activity, and kept for the rest of the run (in the running
// runtime's slots). If building it fails, that first Show and every later one of the run fail.
#include <string>

namespace UI::NativeMessageBox {

class NativeMessageBoxWrapper {
 public:
  // Shows the text on the device, then logs it.
  static void Show(const std::string& message);
};

}  // namespace UI::NativeMessageBox
