#pragma once
// A scroll view that always comes to rest with one child of its content centred: a picture
// carousel. A release pages one child by the sign of its movement alone; the content glides
// there on scaled time, slowing as it nears it. The event table: docs/scrolling.md.
#include <vector>

#include "platform/core/event.h"
#include "platform/core/vector2.h"
#include "platform/ui/scroll_rect.h"

namespace UI::FixedScroll {

class FixedScrollRectData;

class FixedScrollRect : public platform::ScrollRect {
 public:
  // Raised with the new index whenever the current child changes.
  platform::Event<int> OnNowChildChange;
  // Set to have the positions recalculated at the next frame; cleared then.
  bool NeedRecalculateChildPositions = true;

  void Describe(platform::Describer& d) override;
  void Update() override;
  void LateUpdate() override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  // Finds the glide constants on this object and forgets the positions.
  virtual void Initialize();
  void RecalculateImmediatly();
  // Makes `page` current and places the content at once (when it has a position).
  void SetPage(int page);
  // Makes `page` current and glides there; an index without a position does nothing.
  void SetPageWithLerp(int page);
  void PreviousImage();
  void NextImage();

  int NowChild() const { return _nowChild; }
  const std::vector<platform::Vector2>& ChildPositions() const { return _childPositions; }
  bool IsGliding() const { return _needLerp; }

 private:
  void SetNowChild(int value);
  bool HasPosition(int page) const;
  // Both axes, also one the view does not scroll: the positions centre a child on both.
  void MoveContentTo(platform::Vector2 position);
  float DecelerationRate() const;
  float MinLerpedMagnitude() const;

  FixedScrollRectData* _data = nullptr;
  std::vector<platform::Vector2> _childPositions;
  bool _needLerp = false;
  int _nowChild = 0;
};

}  // namespace UI::FixedScroll
