/*
 * Remembers the last number written and returns early on a repeat, so calling it every frame with
 * an unchanged value leaves the text alone.
 */
#include "app/ui/states/fake_loading/percent_text_controller.h"

#include <string>

#include "platform/ui/text.h"

namespace UI::UIStates::FakeLoadingScripts {

void PercentTextController::SetPercentsToText(int percentage) {
  if (percentage == _previousPercents) return;
  _percentText->SetText(std::to_string(percentage) + " %");
  _previousPercents = percentage;
}

}  // namespace UI::UIStates::FakeLoadingScripts
