/*
 * Offers OpenLink to the scene by name and hands its argument to the device.
 */
#include "app/services/link_opener.h"

#include "platform/device/device.h"

void LinkOpener::Describe(platform::Describer& d) {
  d.Method("OpenLink", &LinkOpener::OpenLink);
}

void LinkOpener::OpenLink(std::string link) {
  platform::Device::OpenUrl(link);
}
