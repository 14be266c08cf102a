#pragma once
// Why a load or a show failed, as a network reports it: a numeric code and a text. AdMob hands
// the app the text (admob::AdError), AppLovin the code and its name (applovin::ErrorInfo).
#include <string>

#include "platform/ads/ad_kinds.h"

namespace platform::ads {

struct AdFailure {
  int code = 0;
  std::string message;
};

// The failures the networks of this build report, in each network's own terms.
AdFailure NoFillFailure(AdNetwork network);
// A show of an ad that is not loaded, already shown, or while another full-screen ad shows.
AdFailure NotReadyFailure(AdNetwork network);
AdFailure AlreadyShowingFailure(AdNetwork network);
AdFailure DisplayFailure(AdNetwork network);

}  // namespace platform::ads
