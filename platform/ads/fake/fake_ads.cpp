/*
 * Stands in for the ad SDKs: it records what the app asks for and reports results only when a test
 * calls for them. Load and Initialize queue a request, which CompleteLoad, FailLoad or
 * CompleteStart then answers; Show opens the ad at once, and Close, Reward or FailDisplay act on
 * the ad that is showing. Reports go through Deliver, on the fake's own thread or the caller's.
 * The mutex guards the records and is released before Deliver, since handlers may call back into
 * the fake.
 */
#include "platform/ads/fake/fake_ads.h"

#include <algorithm>

#include "platform/ads/ad_object.h"
#include "platform/ads/native_element_registry.h"
#include "platform/ads/sdk_thread.h"

namespace platform::ads {

FakeAds::FakeAds(Delivery delivery) : _delivery(delivery), _testThread(std::this_thread::get_id()) {
  if (delivery == Delivery::OwnThread) _thread = std::make_unique<SdkThread>("fake ads");
  // Clears state left by an earlier user before this fake starts to receive calls.
  ResetSdkSurfaces();
  AdBackend::Install(this);
}

FakeAds::~FakeAds() {
  // Uninstalls only itself, so a backend installed later stays in place. This comes before the
  // thread stops, so that new calls no longer reach a fake that is shutting down.
  if (AdBackend::Current() == this) AdBackend::Install(nullptr);
  if (_thread) _thread->Stop();
  {
    std::lock_guard lock(_mutex);
    _pending.clear();
    _startsWaiting.clear();
  }
  ResetSdkSurfaces();
}

// Callers pass lambdas that capture their locals by reference and read the result afterwards, so
// `fn` has to finish before this returns.
void FakeAds::Deliver(const std::function<void()>& fn) {
  if (_thread)
    _thread->Run(fn);
  else
    fn();
}

std::thread::id FakeAds::EventThreadId() const {
  // With no thread of its own, the fake reports the thread that constructed it, which matches
  // inline delivery as long as the test drives it from there.
  return _thread ? _thread->Id() : _testThread;
}

// --- starts ---------------------------------------------------------------------------------

void FakeAds::Initialize(const SdkStart& start, std::function<void()> started) {
  std::lock_guard lock(_mutex);
  _startRequests[start.network] = start;
  // A second start of the same network replaces the callback still waiting, so one CompleteStart
  // answers only the latest.
  _startsWaiting[start.network] = std::move(started);
}

bool FakeAds::IsStartRequested(AdNetwork network) const {
  std::lock_guard lock(_mutex);
  return _startRequests.count(network) != 0;
}

std::optional<AdBackend::SdkStart> FakeAds::StartRequest(AdNetwork network) const {
  std::lock_guard lock(_mutex);
  auto it = _startRequests.find(network);
  if (it == _startRequests.end()) return std::nullopt;
  return it->second;
}

bool FakeAds::CompleteStart(AdNetwork network) {
  std::function<void()> started;
  {
    std::lock_guard lock(_mutex);
    auto it = _startsWaiting.find(network);
    if (it == _startsWaiting.end()) return false;
    // Moved out and erased under the lock, so a start completes once: a second CompleteStart
    // returns false unless Initialize was called again.
    started = std::move(it->second);
    _startsWaiting.erase(it);
  }
  if (started) Deliver(started);
  return true;
}

// --- loads ----------------------------------------------------------------------------------

void FakeAds::Load(const std::shared_ptr<AdObject>& ad) {
  std::lock_guard lock(_mutex);
  _loads.push_back({ad->Network(), ad->Format(), ad->AdUnitId(), ad->RequestExtras()});
  _pending.push_back(ad);
  // Only the ad pointer is changed, so visibility and auto-refresh set before the load are kept.
  if (ad->Format() == AdFormat::Banner) _banners[ad->Network()].ad = ad;
}

std::vector<FakeAds::LoadRecord> FakeAds::Loads() const {
  std::lock_guard lock(_mutex);
  return _loads;
}

size_t FakeAds::LoadCount(AdNetwork network, AdFormat format) const {
  std::lock_guard lock(_mutex);
  return std::count_if(_loads.begin(), _loads.end(), [&](const LoadRecord& r) {
    return r.network == network && r.format == format;
  });
}

size_t FakeAds::PendingLoadCount(AdNetwork network, AdFormat format) const {
  std::lock_guard lock(_mutex);
  return std::count_if(_pending.begin(), _pending.end(), [&](const std::shared_ptr<AdObject>& a) {
    // SDK resets mark ads destroyed without telling the backend, so such ads can still be in the
    // queue and must not count.
    return a->Network() == network && a->Format() == format &&
           a->GetState() != AdObject::State::Destroyed;
  });
}

// Removes and returns the oldest matching load. With a destroyed interstitial followed by a live
// one, the first is skipped and left in the queue, and the second is returned.
std::shared_ptr<AdObject> FakeAds::TakePending(AdNetwork network, AdFormat format) {
  std::lock_guard lock(_mutex);
  for (auto it = _pending.begin(); it != _pending.end(); ++it) {
    auto& a = *it;
    if (a->Network() != network || a->Format() != format) continue;
    if (a->GetState() == AdObject::State::Destroyed) continue;
    auto ad = a;
    _pending.erase(it);
    return ad;
  }
  return nullptr;
}

bool FakeAds::CompleteLoad(AdNetwork network, AdFormat format, const NativeAssets& assets) {
  auto ad = TakePending(network, format);
  if (!ad) return false;
  Deliver([&] { ad->ReportLoaded(assets); });
  return true;
}

bool FakeAds::FailLoad(AdNetwork network, AdFormat format, std::optional<AdFailure> failure) {
  auto ad = TakePending(network, format);
  if (!ad) return false;
  // Without a given failure, the network's own no-fill failure is reported.
  AdFailure f = failure.value_or(NoFillFailure(network));
  Deliver([&] { ad->ReportLoadFailed(f); });
  return true;
}

// --- full-screen ads --------------------------------------------------------------------------

void FakeAds::Show(const std::shared_ptr<AdObject>& ad) {
  AdNetwork network = ad->Network();
  // A refused show is reported to the ad but not recorded, so ShowCount does not include it.
  if (!ad->BeginShow()) {
    Deliver([&] { ad->ReportShowRefused(NotReadyFailure(network)); });
    return;
  }
  {
    std::lock_guard lock(_mutex);
    // Recorded before the opened report, so a handler that reacts to the opening can already find
    // the ad here.
    _shown.push_back(ad);
  }
  Deliver([&] { ad->ReportOpened(); });
}

// Counts shows that were accepted, including ads closed since, because closing does not remove
// them from the list.
size_t FakeAds::ShowCount(AdNetwork network, AdFormat format) const {
  std::lock_guard lock(_mutex);
  return std::count_if(_shown.begin(), _shown.end(), [&](const std::shared_ptr<AdObject>& a) {
    return a->Network() == network && a->Format() == format;
  });
}

std::shared_ptr<AdObject> FakeAds::Showing(AdNetwork network, AdFormat format) const {
  std::lock_guard lock(_mutex);
  // Searched from the newest show back, skipping ads that have already closed or failed.
  for (auto it = _shown.rbegin(); it != _shown.rend(); ++it) {
    auto& a = *it;
    if (a->Network() == network && a->Format() == format &&
        a->GetState() == AdObject::State::Showing)
      return a;
  }
  return nullptr;
}

bool FakeAds::IsShowing(AdNetwork network, AdFormat format) const {
  return Showing(network, format) != nullptr;
}

bool FakeAds::Close(AdNetwork network, AdFormat format) {
  auto ad = Showing(network, format);
  if (!ad) return false;
  bool done = false;
  // `done` carries the ad object's own answer back, so the test learns whether the close was
  // accepted and not merely delivered.
  Deliver([&] { done = ad->ReportClosed(); });
  return done;
}

bool FakeAds::Reward(AdNetwork network, AdFormat format) {
  auto ad = Showing(network, format);
  if (!ad) return false;
  bool done = false;
  Deliver([&] { done = ad->ReportRewarded(); });
  return done;
}

bool FakeAds::FailDisplay(AdNetwork network, AdFormat format, std::optional<AdFailure> failure) {
  auto ad = Showing(network, format);
  if (!ad) return false;
  AdFailure f = failure.value_or(DisplayFailure(network));
  bool done = false;
  Deliver([&] { done = ad->ReportDisplayFailed(f); });
  return done;
}

// --- banners ----------------------------------------------------------------------------------

void FakeAds::SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible) {
  std::lock_guard lock(_mutex);
  Banner& b = _banners[ad->Network()];
  // When the entry belongs to another banner, or to one that no longer exists, it starts afresh so
  // that old settings do not leak into this one.
  if (b.ad.lock() != ad) b = Banner{ad};
  b.visible = visible;
}

void FakeAds::SetBannerAutoRefresh(const std::shared_ptr<AdObject>& ad, bool enabled) {
  std::lock_guard lock(_mutex);
  Banner& b = _banners[ad->Network()];
  if (b.ad.lock() != ad) b = Banner{ad};
  b.autoRefresh = enabled;
}

bool FakeAds::IsBannerVisible(AdNetwork network) const {
  std::lock_guard lock(_mutex);
  auto it = _banners.find(network);
  if (it == _banners.end()) return false;
  auto ad = it->second.ad.lock();
  // Being switched on is not enough: the banner must still exist and be showable, so one shown
  // before its load completes does not count yet.
  return ad && it->second.visible && ad->IsShowable();
}

bool FakeAds::IsBannerAutoRefreshing(AdNetwork network) const {
  std::lock_guard lock(_mutex);
  auto it = _banners.find(network);
  return it != _banners.end() && it->second.autoRefresh && !it->second.ad.expired();
}

bool FakeAds::RefreshBanner(AdNetwork network) {
  std::shared_ptr<AdObject> ad;
  {
    std::lock_guard lock(_mutex);
    auto it = _banners.find(network);
    if (it != _banners.end()) ad = it->second.ad.lock();
  }
  if (!ad || !ad->IsShowable()) return false;
  bool done = false;
  // A refresh is reported as another load, so the same loaded handler runs again. Auto-refresh is
  // not consulted here: the test decides when to refresh.
  Deliver([&] { done = ad->ReportLoaded(); });
  return done;
}

// --- native ads -------------------------------------------------------------------------------

bool FakeAds::TapNativeElement(ScreenObject* element) {
  if (!NativeElementRegistry::IsTappable(element)) return false;
  return ClickNative(element);
}

bool FakeAds::ClickNative(ScreenObject* element) {
  // Skips the tappable check that TapNativeElement makes first, so a click can be raised on a
  // registered element that a tap would not reach.
  auto ad = NativeElementRegistry::AdOf(element);
  if (!ad) return false;
  bool done = false;
  Deliver([&] { done = ad->ReportClicked(); });
  return done;
}

void FakeAds::Destroy(const std::shared_ptr<AdObject>& ad) {
  std::lock_guard lock(_mutex);
  // Drops a load still waiting, so it can no longer be completed. The load and show records stay,
  // and an ad that is not pending changes nothing.
  std::erase(_pending, ad);
}

}  // namespace platform::ads
