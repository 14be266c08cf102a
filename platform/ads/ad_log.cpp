/*
 * Stamps an ad record with its network, format and what, then hands it to the shared event log;
 * calls and events differ only in the record's name.
 */
#include "platform/ads/ad_log.h"

#include "platform/core/event_log.h"

namespace platform::ads {

namespace {
void Write(const char* event, AdNetwork network, AdFormat format, const char* what,
           nlohmann::json fields) {
  // Set after the caller's fields, so these three keys win over any of the same name.
  fields["network"] = AdNetworkName(network);
  fields["format"] = AdFormatName(format);
  fields["what"] = what;
  EventLog::Instance().Write(event, std::move(fields));
}
}  // namespace

void AdLog::Call(AdNetwork network, AdFormat format, const char* what, nlohmann::json fields) {
  Write("ad_call", network, format, what, std::move(fields));
}

void AdLog::Event(AdNetwork network, AdFormat format, const char* what, nlohmann::json fields) {
  Write("ad_event", network, format, what, std::move(fields));
}

}  // namespace platform::ads
