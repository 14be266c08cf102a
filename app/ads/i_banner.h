#pragma once
// A banner unit of either network. A banner that has loaded stays hidden until Show.
#include "platform/core/event.h"

namespace AD::AdsInterfaces {

class IBanner {
 public:
  virtual ~IBanner() = default;
  // Raised on the main thread, with the banner itself, when its banner has loaded.
  virtual platform::Event<IBanner*>& OnLoadedEvent() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The unit's full class name, for the log line of the banner that is shown.
  virtual const char* ClassName() const = 0;
};

}  // namespace AD::AdsInterfaces
