#pragma once
// Keeps a text box as tall as its text at the box's current width.
namespace platform {
class ScreenObject;
class Text;
}  // namespace platform

namespace Language {

class TextAutoSize {
 public:
  TextAutoSize(platform::ScreenObject* transform, platform::Text* textLabel)
      : _transform(transform), _textLabel(textLabel) {}
  // Sets the box's height to the text's preferred height; leaves it alone while the text sizes
  // its font by itself.
  void ReboundRectHeightFitText();

 private:
  platform::ScreenObject* const _transform;
  platform::Text* const _textLabel;
};

}  // namespace Language
