#pragma once
// Opens the link a button passes to it, unchanged.
#include <string>

#include "platform/core/component.h"

class LinkOpener : public platform::Component {
 public:
  void Describe(platform::Describer& d) override;
  void OpenLink(std::string link);
};
