#pragma once
// Writes the loading bar's fill as a whole percentage ("42 %"), only when the number changes.
namespace platform {
class Text;
}

namespace UI::UIStates::FakeLoadingScripts {

class PercentTextController {
 public:
  explicit PercentTextController(platform::Text* percentText) : _percentText(percentText) {}
  void SetPercentsToText(int percentage);

 private:
  int _previousPercents = -1;  // so that the first value is always written
  platform::Text* const _percentText;
};

}  // namespace UI::UIStates::FakeLoadingScripts
