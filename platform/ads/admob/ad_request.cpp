/*
 * Gathers request extras in a map; Build copies them, so changing the builder later leaves earlier
 * requests as they were.
 */
#include "platform/ads/admob/ad_request.h"

namespace platform::ads::admob {

AdRequest::Builder& AdRequest::Builder::AddExtra(const std::string& key, const std::string& value) {
  _extras[key] = value;
  return *this;
}

AdRequest AdRequest::Builder::Build() const {
  return AdRequest(_extras);
}

}  // namespace platform::ads::admob
