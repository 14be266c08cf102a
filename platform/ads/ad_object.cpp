/*
 * Holds the state of one ad and lets a report through only when that state allows it. BeginLoad,
 * BeginShow and MarkDestroyed move the ad from the app's side; the Report methods answer them,
 * each checking the state and copying its handler under the lock. One mutex guards the state,
 * extras, reward flag, banner layout and handlers, while network, format and unit id are const and
 * read without it.
 */
#include "platform/ads/ad_object.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/applovin/error_info.h"

namespace platform::ads {

namespace {
// Formats with no show step: after loading they rest in Loaded, where further loaded, load-failed
// and clicked reports still fit.
bool StaysLoaded(AdFormat format) {
  return format == AdFormat::Banner || format == AdFormat::Native;
}
}  // namespace

const char* AdObjectStateName(AdObject::State state) {
  switch (state) {
    case AdObject::State::Idle:
      return "Idle";
    case AdObject::State::Loading:
      return "Loading";
    case AdObject::State::Loaded:
      return "Loaded";
    case AdObject::State::Failed:
      return "Failed";
    case AdObject::State::Showing:
      return "Showing";
    case AdObject::State::Finished:
      return "Finished";
    case AdObject::State::Destroyed:
      return "Destroyed";
  }
  return "Unknown";
}

AdObject::AdObject(AdNetwork network, AdFormat format, std::string adUnitId)
    : _network(network), _format(format), _adUnitId(std::move(adUnitId)) {}

void AdObject::SetHandlers(Handlers handlers) {
  std::lock_guard lock(_mutex);
  _handlers = std::move(handlers);
}

AdObject::State AdObject::GetState() const {
  std::lock_guard lock(_mutex);
  return _state;
}

AdObject::Extras AdObject::RequestExtras() const {
  std::lock_guard lock(_mutex);
  return _extras;
}

// A snapshot: the state may change before the caller acts on it, which is why BeginShow checks
// again under its own lock.
bool AdObject::IsShowable() const {
  return GetState() == State::Loaded;
}

bool AdObject::HasBeenRewarded() const {
  std::lock_guard lock(_mutex);
  return _rewarded;
}

AdObject::BannerLayout AdObject::GetBannerLayout() const {
  std::lock_guard lock(_mutex);
  return _bannerLayout;
}

void AdObject::SetBannerLayout(const BannerLayout& layout) {
  std::lock_guard lock(_mutex);
  _bannerLayout = layout;
}

void AdObject::BeginLoad(Extras extras) {
  std::lock_guard lock(_mutex);
  // Destroyed is final, so a late load must not bring the ad back; even the extras stay as they
  // were.
  if (_state == State::Destroyed) return;
  _extras = std::move(extras);
  // A banner keeps its creative on screen while the next one loads.
  if (!(StaysLoaded(_format) && _state == State::Loaded)) _state = State::Loading;
}

// The check and the move share one lock, so of two threads showing the same ad only one gets true.
// Banners and native ads are refused even when Loaded.
bool AdObject::BeginShow() {
  std::lock_guard lock(_mutex);
  if (_state != State::Loaded || !IsFullScreen(_format)) return false;
  _state = State::Showing;
  // An object may be loaded and shown again; without this reset ReportRewarded would drop the
  // reward of the second show.
  _rewarded = false;
  return true;
}

void AdObject::MarkDestroyed() {
  std::lock_guard lock(_mutex);
  _state = State::Destroyed;
}

void AdObject::LogEvent(const char* what, const AdFailure* failure) const {
  nlohmann::json fields = nlohmann::json::object();
  if (failure) {
    // AppLovin failures are logged by the name of their code, AdMob failures by the number itself.
    if (_network == AdNetwork::Applovin)
      fields["code"] = applovin::ErrorCodeName(static_cast<applovin::ErrorCode>(failure->code));
    else
      fields["code"] = failure->code;
    fields["message"] = failure->message;
  }
  AdLog::Event(_network, _format, what, std::move(fields));
}

// Each report checks and moves the state under the lock, then logs and runs the handler outside
// it: a handler may call back into the ad (a new load, a show).

bool AdObject::ReportLoaded(const NativeAssets& assets) {
  std::function<void(const NativeAssets&)> handler;
  {
    std::lock_guard lock(_mutex);
    // Loaded accepts another loaded report only for a banner or native ad, as a refresh; a
    // full-screen ad drops the repeat.
    bool fits = _state == State::Loading || (StaysLoaded(_format) && _state == State::Loaded);
    if (!fits) return false;
    _state = State::Loaded;
    // Copied rather than referenced, because SetHandlers may replace it once the lock is released.
    handler = _handlers.loaded;
  }
  LogEvent("loaded", nullptr);
  if (handler) handler(assets);
  return true;
}

bool AdObject::ReportLoadFailed(const AdFailure& failure) {
  std::function<void(const AdFailure&)> handler;
  {
    std::lock_guard lock(_mutex);
    // A failed refresh is reported but does not cost the ad its earlier creative. A Loaded banner
    // stays Loaded through BeginLoad, so refresh is true and the state is kept; an interstitial is
    // in Loading, so refresh is false and it becomes Failed.
    bool refresh = StaysLoaded(_format) && _state == State::Loaded;
    if (_state != State::Loading && !refresh) return false;
    if (!refresh) _state = State::Failed;
    handler = _handlers.loadFailed;
  }
  LogEvent("load-failed", &failure);
  if (handler) handler(failure);
  return true;
}

bool AdObject::ReportOpened() {
  std::function<void()> handler;
  {
    std::lock_guard lock(_mutex);
    // Opening moves no state: BeginShow already set Showing, which lasts until a close or a
    // display failure.
    if (_state != State::Showing) return false;
    handler = _handlers.opened;
  }
  LogEvent("opened", nullptr);
  if (handler) handler();
  return true;
}

bool AdObject::ReportClosed() {
  std::function<void()> handler;
  {
    std::lock_guard lock(_mutex);
    if (_state != State::Showing) return false;
    // Ends the show before the handler runs. A reward has to be reported earlier, since
    // ReportRewarded returns false once the ad is Finished.
    _state = State::Finished;
    handler = _handlers.closed;
  }
  LogEvent("closed", nullptr);
  if (handler) handler();
  return true;
}

bool AdObject::ReportDisplayFailed(const AdFailure& failure) {
  std::function<void(const AdFailure&)> handler;
  {
    std::lock_guard lock(_mutex);
    if (_state != State::Showing) return false;
    _state = State::Finished;
    handler = _handlers.displayFailed;
  }
  LogEvent("display-failed", &failure);
  if (handler) handler(failure);
  return true;
}

bool AdObject::ReportShowRefused(const AdFailure& failure) {
  std::function<void(const AdFailure&)> handler;
  {
    std::lock_guard lock(_mutex);
    // No state is changed here: refusing a second show of an ad that is on screen must not end the
    // first one.
    if (_state == State::Destroyed) return false;
    handler = _handlers.displayFailed;
  }
  LogEvent("display-failed", &failure);
  if (handler) handler(failure);
  return true;
}

bool AdObject::ReportRewarded() {
  std::function<void()> handler;
  {
    std::lock_guard lock(_mutex);
    // The flag stops a repeated reward report within one show from running the handler twice.
    if (_state != State::Showing || _rewarded) return false;
    _rewarded = true;
    handler = _handlers.rewarded;
  }
  LogEvent("rewarded", nullptr);
  if (handler) handler();
  return true;
}

bool AdObject::ReportClicked() {
  std::function<void()> handler;
  {
    std::lock_guard lock(_mutex);
    // BeginLoad leaves a loaded banner in Loaded, so clicks still count while its refresh is in
    // flight.
    if (_state != State::Loaded || !StaysLoaded(_format)) return false;
    handler = _handlers.clicked;
  }
  LogEvent("clicked", nullptr);
  if (handler) handler();
  return true;
}

}  // namespace platform::ads
