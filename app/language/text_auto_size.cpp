/*
 * Fits a box's height to its text, taking the width as given: the current width is read first,
 * then the preferred height for it is applied.
 */
#include "app/language/text_auto_size.h"

#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace Language {

void TextAutoSize::ReboundRectHeightFitText() {
  if (_textLabel->BestFit()) return;
  float width = platform::RectTransforms::Size(*_transform).x;
  float height = _textLabel->PreferredHeightForWidth(width);
  platform::RectTransforms::SetSizeWithCurrentAnchors(*_transform, platform::Axis::Vertical,
                                                      height);
}

}  // namespace Language
