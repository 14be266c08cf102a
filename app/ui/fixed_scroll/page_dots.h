#pragma once
// A row of dots under a carousel: the dot of the current child in one colour, the others in
// another. Follows the carousel's OnNowChildChange from its start; dots beyond the carousel's
// children simply stay in the other colour.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scoped_connection.h"
#include "platform/ui/color.h"

namespace platform {
class Image;
}

namespace UI::FixedScroll {

class FixedScrollRect;

class PageDots : public platform::Component {
 public:
  FixedScrollRect* fixedScrollRect = nullptr;
  std::vector<platform::Image*> dots;
  platform::Color activeColor = platform::Color::White();
  platform::Color inactiveColor{1, 1, 1, 0.4f};

  void Describe(platform::Describer& d) override;
  void Start() override;

  void ShowPage(int page);

 private:
  // The carousel may go first when the scene is torn down.
  platform::ScopedConnection _pageChange;
};

}  // namespace UI::FixedScroll
