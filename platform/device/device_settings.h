#pragma once
// How one run reaches the device (its context owns them; the host configures them).
#include <cstdint>
#include <string>

namespace platform {

struct DeviceSettings {
  std::string openWith = "xdg-open";     // command (split at blanks, no shell) given the file path
  std::string gameDir;                   // the installed-game test folder; empty: the Android path
  std::string deviceLanguage;            // an ISO code such as "de"; empty: from the locale
  std::string openUrlWith = "xdg-open";  // command (split at blanks, no shell) given a URL
  std::string packageId = "com.velthorn.tessary";  // what the platform reports for this app
  // The desktop stand-ins of the store's review and the analytics services.
  std::string review = "ok";            // ok, fail-request or fail-launch
  double reviewLatency = 0;             // seconds (unscaled frame time) each review operation takes
  std::string analytics = "available";  // or the name of the reason it is unavailable
  // The publisher's content server, which "{server}" in an add-on's address stands for; empty:
  // none is set, and such an address cannot be reached.
  std::string contentServer;
  // A PEM file of CAs that the app's transfers trust besides the system's; empty: none.
  std::string caFile;
  // The largest add-on a load accepts, in bytes.
  uint64_t maxAddonBytes = uint64_t{4} << 30;
};

}  // namespace platform
