#pragma once
// Stacks the active children of its object from the top down, each at its own height, and (with
// `fitHeight`) makes the object as tall as the stack: paragraphs of different lengths, a list of
// cards. Children are anchored to the top edge; their horizontal anchors and widths are theirs.
// Runs in LateUpdate, after the frame's texts have been set and fitted, before layout; only in
// frames after some rectangle or activity of the scene changed (layout_stamp.h).
#include "platform/core/component.h"
#include "platform/ui/layout_stamp.h"

namespace platform {

class VerticalLayoutGroup : public Component {
 public:
  float paddingTop = 0;
  float paddingBottom = 0;
  float spacing = 0;
  bool fitHeight = true;

  void Describe(Describer& d) override;
  void LateUpdate() override;
  // Places the children now; writes only what changed, so a still stack costs no layout.
  void Arrange();

 private:
  // The layout right after the last Arrange from LateUpdate.
  LayoutStamp _arranged;
};

}  // namespace platform
