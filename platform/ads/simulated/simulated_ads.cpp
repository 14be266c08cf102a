#include "platform/ads/simulated/simulated_ads.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/ads/ad_object.h"
#include "platform/ads/native_element_registry.h"
#include "platform/ads/sdk_thread.h"
#include "platform/ads/simulated/ad_screens.h"
#include "platform/ads/simulated/native_creatives.h"
#include "platform/async/hand_off.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/run_context.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"

namespace platform::ads {

// Which thread touches what:
// - main thread: the screen objects, `showing`, the tap state, the runtime;
// - SDK threads and main thread, under `mutex`: the random draws, the creatives, the loads in
//   flight, the scripted outcomes and the banners' refresh state.
// No lock is held while an ad reports, since its handlers run app code that may call back in.
struct SimulatedAds::State : std::enable_shared_from_this<State> {
  using Key = std::pair<AdNetwork, AdFormat>;
  enum class Ending { Closed, DisplayFailed };

  // Holds the ad strongly, so it lives at least until its load ends. `fill` is drawn when the load
  // starts, so a format's latency does not change which load gets which draw.
  struct PendingLoad {
    std::shared_ptr<AdObject> ad;
    uint64_t id;
    bool fill;
  };
  // Holds the ad weakly, so an entry does not keep a view alive that the app has let go;
  // OnFrameStart drops such entries.
  struct Banner {
    std::weak_ptr<AdObject> ad;
    bool wanted = false;
    bool autoRefresh = true;
    uint64_t generation = 0;  // a refresh scheduled under an older one does nothing
    // Goes up by one with each filled refresh: after two of them the banner shows creative 3.
    int creative = 1;
  };

  // Takes one value from the running run's generator, so the fills follow from the run's own
  // random state; outside a run the seed is a fixed constant.
  static uint64_t RunSeed() {
    auto* run = RunContext::Running();
    return run && run->random ? run->random->Next() : Random::kDefaultSeed;
  }

  // The creatives are checked now; their pictures (2 MiB decoded) wait for the first native load.
  explicit State(SimulatedAdsSettings s)
      : settings(std::move(s)), random(settings.seed ? *settings.seed : RunSeed()) {
    NativeCreatives::Check(settings.contentDir, settings.language);
  }

  // Under `mutex`: starts decoding the creatives' pictures on a thread, once, while the load's
  // latency runs.
  void StartDecodingCreatives() {
    if (creativesStarted) return;
    creativesStarted = true;
    creativesLoading = std::async(std::launch::async,
                                  [folder = settings.contentDir, language = settings.language] {
                                    return NativeCreatives::Load(folder, language);
                                  });
  }

  // Under `mutex`. A picture that cannot be decoded leaves the network without native ads.
  NativeCreatives& Creatives() {
    StartDecodingCreatives();
    if (creativesLoading.valid()) {
      try {
        creatives = creativesLoading.get();
      } catch (const std::exception& e) {
        Log::Error(std::string("native ads: ") + e.what());
      }
    }
    return creatives;
  }

  // Has to stay declared before `random` and `creativesLoading`: members are initialised in
  // declaration order, and both are built from these settings.
  SimulatedAdsSettings settings;
  SdkThread admobThread{"admob"};
  SdkThread applovinThread{"applovin"};

  std::mutex mutex;
  // Our own generator and reduction, so a seed gives the same fills on every platform.
  Random random;
  bool creativesStarted = false;
  std::future<NativeCreatives> creativesLoading;
  NativeCreatives creatives;
  std::vector<PendingLoad> pending;
  uint64_t nextLoadId = 0;
  // One-shot outcomes by network and format. A second load command before the next load replaces
  // the first, while display-fail given twice still fails one show, since `nextShowFails` is a
  // set.
  std::map<Key, bool> nextLoadFills;
  std::set<Key> nextShowFails;
  std::map<const AdObject*, Banner> banners;

  Runtime* runtime = nullptr;
  // Set by Install. Until then it equals no running thread's id, so OnMain posts its work instead
  // of running it.
  std::thread::id mainThread;
  std::unique_ptr<AdScreens> screens;
  std::shared_ptr<AdObject> showing;
  std::atomic<bool> stopped{false};  // read by SDK-thread calls too
  // Made and destroyed on the main thread, after the SDK threads are joined (Stop); they only
  // post through it.
  HandOff handOff;
  bool pressed = false;
  Vector2 pressPosition;

  SdkThread& ThreadOf(AdNetwork network) {
    return network == AdNetwork::Admob ? admobThread : applovinThread;
  }
  static Key KeyOf(const AdObject& ad) { return {ad.Network(), ad.Format()}; }

  // Main-thread work from wherever the app called; dropped once stopped.
  void OnMain(std::function<void(State&)> fn) {
    // Runs at once on the main thread, so callers there see the effect on return. From other
    // threads `stopped` is tested when the posted work runs, not when it is posted, so work still
    // queued at Stop does nothing.
    if (std::this_thread::get_id() == mainThread) {
      if (!stopped) fn(*this);
      return;
    }
    handOff.GetLink().Post([this, fn = std::move(fn)] {
      if (!stopped) fn(*this);
    });
  }

  bool DrawFill(double fillRate) {  // under `mutex`
    // The comparison is strict: at a rate of 0.5 a draw of 0.25 fills and a draw of 0.5 does not.
    return static_cast<double>(random.Value()) < fillRate;
  }

  // --- loads ---------------------------------------------------------------------------------

  void Load(const std::shared_ptr<AdObject>& ad) {
    const auto& format = settings.Of(ad->Network(), ad->Format());
    uint64_t id;
    {
      std::lock_guard lock(mutex);
      bool fill;
      if (auto it = nextLoadFills.find(KeyOf(*ad)); it != nextLoadFills.end()) {
        fill = it->second;
        nextLoadFills.erase(it);
      } else {
        fill = DrawFill(format.fillRate);
      }
      id = ++nextLoadId;
      pending.push_back({ad, id, fill});
      if (ad->Format() == AdFormat::Native) StartDecodingCreatives();
      if (ad->Format() == AdFormat::Banner) banners[ad.get()].ad = ad;
    }
    auto& thread = ThreadOf(ad->Network());
    std::weak_ptr<State> weak = weak_from_this();
    thread.PostAt(thread.Now() + format.latency, [weak, id] {
      if (auto s = weak.lock()) s->FinishLoad(id, std::nullopt);
    });
  }

  // On the ad's SDK thread. `fill` overrides the outcome drawn at the load (the script's).
  void FinishLoad(uint64_t id, std::optional<bool> fill) {
    PendingLoad load;
    NativeAssets assets;
    {
      std::lock_guard lock(mutex);
      auto it = std::find_if(pending.begin(), pending.end(),
                             [id](const PendingLoad& p) { return p.id == id; });
      // Taking the entry out under the lock makes a load end once. If the script ends load 7
      // early, the timer for 7 still fires later, finds no entry and returns.
      if (it == pending.end()) return;  // ended by the script or destroyed
      load = std::move(*it);
      pending.erase(it);
      if (fill) load.fill = *fill;
      // Only a load that is going to fill takes a creative, so failed loads do not skip one in the
      // round. With no creatives a native load turns into a no-fill, even when the script asked
      // for load-ok.
      if (load.fill && load.ad->Format() == AdFormat::Native) {
        if (Creatives().Empty())
          load.fill = false;
        else
          assets = Creatives().Next();
      }
    }
    auto& ad = load.ad;
    if (load.fill)
      ad->ReportLoaded(assets);
    else
      ad->ReportLoadFailed(NoFillFailure(ad->Network()));
    // Also done after a failed load, since the ad may no longer be showable and then has to leave
    // the screen. Passing true restarts the refresh interval from this load.
    if (ad->Format() == AdFormat::Banner) OnMain([ad](State& s) { s.UpdateBanner(ad, true); });
  }

  // --- full-screen ads (main thread) ----------------------------------------------------------

  void Present(const std::shared_ptr<AdObject>& ad) {
    AdNetwork network = ad->Network();
    auto& thread = ThreadOf(network);
    if (!screens) {  // not installed: nowhere to show it
      thread.Run([ad, network] { ad->ReportShowRefused(NotReadyFailure(network)); });
      return;
    }
    if (showing) {
      thread.Run([ad, network] { ad->ReportShowRefused(AlreadyShowingFailure(network)); });
      return;
    }
    // Asked after the checks above, so an ad refused because another one is showing has not begun
    // its own show.
    if (!ad->BeginShow()) {
      thread.Run([ad, network] { ad->ReportShowRefused(NotReadyFailure(network)); });
      return;
    }
    bool fail;
    {
      std::lock_guard lock(mutex);
      // Reached only by a show that has begun, so a refused show does not use up a scripted
      // failure. erase() returns 1 when the key was set and removes it in the same step.
      fail = nextShowFails.erase(KeyOf(*ad)) > 0;
    }
    if (fail) {
      thread.Run([ad, network] { ad->ReportDisplayFailed(DisplayFailure(network)); });
      return;
    }
    // Set before the screen and the opened event, so a further Present is refused from here on;
    // the strong pointer keeps the ad alive while it is up.
    showing = ad;
    bool rewarded = ad->Format() == AdFormat::Rewarded;
    std::weak_ptr<State> weak = weak_from_this();
    screens->ShowFullScreen(network, ad->Format(), rewarded ? RewardPending() : "", [weak, ad] {
      if (auto s = weak.lock(); s && !s->stopped) s->EndShowing(ad, Ending::Closed);
    });
    thread.Run([ad] { ad->ReportOpened(); });
    if (rewarded) {
      // The wait starts at the show, on the SDK thread's clock. The task is not cancelled when the
      // ad closes early; GrantReward then stops at the ad's own refusal.
      thread.PostAt(thread.Now() + settings.rewardSeconds, [weak, ad] {
        if (auto s = weak.lock()) s->GrantReward(ad);
      });
    }
  }

  const TestAdTexts& Texts() const { return TestAdTexts::For(settings.language); }
  std::string RewardPending() const { return Texts().RewardPending(settings.rewardSeconds); }

  // On the SDK thread; a reward after the ad closed is dropped by the ad itself.
  void GrantReward(const std::shared_ptr<AdObject>& ad) {
    if (!ad->ReportRewarded()) return;
    OnMain([ad](State& s) {
      if (s.showing == ad) s.screens->SetFullScreenStatus(s.Texts().rewardGranted);
    });
  }

  bool EndShowing(std::shared_ptr<AdObject> ad, Ending ending) {  // a copy: `showing` is reset
    // Makes the end happen once: a close button and a script command may both ask for it, and the
    // second finds `showing` empty or holding another ad.
    if (!ad || showing != ad) return false;
    showing.reset();
    screens->HideFullScreen();
    AdNetwork network = ad->Network();
    ThreadOf(network).Run([ad, ending, network] {
      if (ending == Ending::Closed)
        ad->ReportClosed();
      else
        ad->ReportDisplayFailed(DisplayFailure(network));
    });
    return true;
  }

  // --- banners ---------------------------------------------------------------------------------

  // Main thread: puts the banner on screen or off it; `reschedule` starts a new refresh chain
  // when the banner is (still) on screen.
  void UpdateBanner(const std::shared_ptr<AdObject>& ad, bool reschedule) {
    bool visible, refresh;
    uint64_t generation;
    int creative;
    double interval = settings.Of(ad->Network()).bannerRefresh;
    {
      std::lock_guard lock(mutex);
      auto it = banners.find(ad.get());
      if (it == banners.end()) return;
      Banner& b = it->second;
      visible = b.wanted && ad->IsShowable();
      // Raising the generation cancels the chain already waiting: a refresh queued under 3 finds 4
      // and stops. Without this, each show or reload would add one more chain and the banner would
      // refresh several times per interval.
      if (reschedule) ++b.generation;
      generation = b.generation;
      // An interval of 0 turns refreshing off. A hidden banner gets no chain either; showing it
      // again calls this with `reschedule` set and starts one.
      refresh = reschedule && visible && b.autoRefresh && interval > 0;
      creative = b.creative;
    }
    if (!screens) return;
    if (visible)
      screens->ShowBanner(ad->Network(), ad.get(), ad->GetBannerLayout(), creative);
    else
      screens->HideBanner(ad->Network(), ad.get());
    if (refresh) ScheduleRefresh(ad, generation, interval);
  }

  // Queues one refresh, and Refresh queues the next. Both pointers are weak, so a waiting refresh
  // keeps neither the state nor a dropped banner alive.
  void ScheduleRefresh(const std::shared_ptr<AdObject>& ad, uint64_t generation, double interval) {
    auto& thread = ThreadOf(ad->Network());
    std::weak_ptr<State> weak = weak_from_this();
    std::weak_ptr<AdObject> weakAd = ad;
    thread.PostAt(thread.Now() + interval, [weak, weakAd, generation, interval] {
      auto s = weak.lock();
      auto ad = weakAd.lock();
      if (s && ad) s->Refresh(ad, generation, interval);
    });
  }

  // On the SDK thread: a new creative, or a failed refresh that leaves the old one showing.
  void Refresh(const std::shared_ptr<AdObject>& ad, uint64_t generation, double interval) {
    bool fill;
    {
      std::lock_guard lock(mutex);
      auto it = banners.find(ad.get());
      if (it == banners.end()) return;
      Banner& b = it->second;
      // Returning here ends the chain, because nothing queues the next refresh. It happens before
      // the draw, so a cancelled refresh does not use up a random value.
      if (b.generation != generation || !b.wanted || !b.autoRefresh) return;
      fill = DrawFill(settings.Of(ad->Network(), AdFormat::Banner).fillRate);
      if (fill) ++b.creative;
    }
    if (!ad->IsShowable()) return;
    if (fill)
      ad->ReportLoaded();
    else
      ad->ReportLoadFailed(NoFillFailure(ad->Network()));
    // Passes false because the next line carries the chain on under the same generation; true
    // would start a second chain and cancel this one.
    OnMain([ad](State& s) { s.UpdateBanner(ad, false); });
    ScheduleRefresh(ad, generation, interval);
  }

  // Creates the entry if there is none, so a banner can be asked for before its load; it appears
  // once the load makes it showable.
  void SetBannerWanted(const std::shared_ptr<AdObject>& ad, bool wanted) {
    {
      std::lock_guard lock(mutex);
      Banner& b = banners[ad.get()];
      b.ad = ad;
      b.wanted = wanted;
    }
    UpdateBanner(ad, true);
  }

  void SetBannerAutoRefresh(const std::shared_ptr<AdObject>& ad, bool enabled) {
    {
      std::lock_guard lock(mutex);
      Banner& b = banners[ad.get()];
      b.ad = ad;
      b.autoRefresh = enabled;
    }
    UpdateBanner(ad, true);
  }

  // --- frames (main thread) --------------------------------------------------------------------

  void OnFrameStart() {
    if (stopped) return;
    double now = Time::UnscaledTime();
    admobThread.AdvanceTo(now);
    applovinThread.AdvanceTo(now);
    // A banner whose view the app let go leaves the screen.
    std::vector<const AdObject*> gone;
    {
      std::lock_guard lock(mutex);
      // Keys are gathered first because erasing from the map inside this loop would invalidate its
      // iterator.
      for (auto& [key, b] : banners) {
        auto ad = b.ad.lock();
        if (!ad || ad->GetState() == AdObject::State::Destroyed) gone.push_back(key);
      }
      for (auto* key : gone) banners.erase(key);
    }
    // The ad may already be freed, so its address serves only as a key and its network cannot be
    // read from it; both networks are therefore told to hide it.
    for (auto* key : gone) {
      screens->HideBanner(AdNetwork::Admob, key);
      screens->HideBanner(AdNetwork::Applovin, key);
    }
  }

  // A tap (press and release within the drag threshold) on a registered native element.
  void OnInput() {
    if (stopped) return;
    // A full-screen ad is its own screen on a phone: the back key goes to it, not to the app.
    if (showing) Input::ConsumeBackKey();
    for (const auto& e : Input::FrameEvents()) {
      if (showing) {
        // Forgets a press made before the ad came up, so a release after it closes is not taken
        // for a tap.
        pressed = false;  // the full-screen ad takes every tap
        continue;
      }
      if (e.kind == RawInput::Kind::PointerDown) {
        pressed = true;
        pressPosition = e.position;
      } else if (e.kind == RawInput::Kind::PointerUp && pressed) {
        pressed = false;
        // `pressed` and `pressPosition` last across frames, so press and release may come in
        // different ones. A move of exactly the threshold already counts as a drag.
        if ((e.position - pressPosition).Length() >= EventSystem::kDragThreshold) continue;
        for (auto& ad : NativeElementRegistry::AdsAt(e.position))
          ThreadOf(ad->Network()).Run([ad] { ad->ReportClicked(); });
      }
    }
  }

  // --- the script (main thread) ----------------------------------------------------------------

  void Script(const std::string& networkName, const std::string& formatName,
              const std::string& action) {
    std::string command = "ad " + networkName + " " + formatName + " " + action;
    auto network = ParseAdNetwork(networkName);
    if (!network) throw ArgumentError(command + ": the network is admob or applovin");
    auto format = ParseAdFormat(formatName);
    if (!format || *format == AdFormat::Sdk)
      throw ArgumentError(command +
                          ": the format is banner, interstitial, rewarded, app-open or native");
    if (*network == AdNetwork::Applovin && *format == AdFormat::Native)
      throw ArgumentError(command + ": AppLovin serves no native ads");
    Key key{*network, *format};
    bool fullScreen = IsFullScreen(*format);
    bool matches = showing && KeyOf(*showing) == key;

    if (action == "load-ok" || action == "load-fail") {
      bool fill = action == "load-ok";
      std::vector<uint64_t> ids;
      {
        std::lock_guard lock(mutex);
        for (auto& p : pending)
          if (KeyOf(*p.ad) == key) ids.push_back(p.id);
        if (ids.empty()) nextLoadFills[key] = fill;
      }
      auto& thread = ThreadOf(*network);
      std::weak_ptr<State> weak = weak_from_this();
      for (uint64_t id : ids)
        thread.Run([weak, id, fill] {
          if (auto s = weak.lock()) s->FinishLoad(id, fill);
        });
      return;
    }
    if (action == "close" || action == "display-fail") {
      if (!fullScreen)
        throw ArgumentError(command + ": " + action +
                            " is for interstitial, rewarded and app-open ads");
      if (matches) {
        EndShowing(showing, action == "close" ? Ending::Closed : Ending::DisplayFailed);
      } else if (action == "display-fail") {
        std::lock_guard lock(mutex);
        nextShowFails.insert(key);
      } else {
        throw InvalidOperationError(command + ": no " + networkName + " " + formatName +
                                    " ad is showing");
      }
      return;
    }
    if (action == "reward") {
      if (*format != AdFormat::Rewarded)
        throw ArgumentError(command + ": reward is for rewarded ads");
      if (!matches)
        throw InvalidOperationError(command + ": no " + networkName + " rewarded ad is showing");
      auto ad = showing;
      ThreadOf(*network).Run([this, ad] { GrantReward(ad); });
      return;
    }
    throw ArgumentError(command +
                        ": the action is load-ok, load-fail, close, reward or display-fail");
  }
};

SimulatedAds::SimulatedAds(SimulatedAdsSettings settings)
    : _state(std::make_shared<State>(std::move(settings))) {}

SimulatedAds::~SimulatedAds() {
  Stop();
}

void SimulatedAds::Install(Runtime& runtime) {
  _state->runtime = &runtime;
  _state->mainThread = std::this_thread::get_id();
  _state->screens = std::make_unique<AdScreens>(runtime.GetScene(), _state->Texts());
  std::weak_ptr<State> weak = _state;
  runtime.AddStepHook(Runtime::Step::Input, [weak] {
    if (auto s = weak.lock()) s->OnFrameStart();
  });
  // After the event-system step, which takes in the frame's input.
  runtime.AddStepHook(Runtime::Step::MainQueue, [weak] {
    if (auto s = weak.lock()) s->OnInput();
  });
  ResetSdkSurfaces();
  AdBackend::Install(this);
}

void SimulatedAds::Stop() {
  auto& s = *_state;
  if (s.stopped) return;
  // Set before the threads are joined, so events they still raise cannot start new loads or
  // main-thread work.
  s.stopped = true;
  // Another backend may have been installed since; that one stays in place.
  if (AdBackend::Current() == this) AdBackend::Install(nullptr);
  // Joined without holding the mutex, because a task still running may need it to finish. The
  // loads and banners are cleared afterwards, when no SDK thread can add to them.
  s.admobThread.Stop();
  s.applovinThread.Stop();
  {
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    s.banners.clear();
  }
  s.showing.reset();
  s.screens.reset();  // the scene owns the objects; they are not touched again
  ResetSdkSurfaces();
}

void SimulatedAds::ScriptCommand(const std::string& network, const std::string& format,
                                 const std::string& action) {
  if (_state->stopped) throw InvalidOperationError("the simulated ad network has stopped");
  _state->Script(network, format, action);
}

const SimulatedAdsSettings& SimulatedAds::Settings() const {
  return _state->settings;
}

SdkThread& SimulatedAds::ThreadOf(AdNetwork network) {
  return _state->ThreadOf(network);
}

ScreenObject* SimulatedAds::FullScreenObject() const {
  return _state->screens ? _state->screens->FullScreenObject() : nullptr;
}

ScreenObject* SimulatedAds::BannerObject(AdNetwork network) const {
  return _state->screens ? _state->screens->BannerObject(network) : nullptr;
}

void SimulatedAds::Initialize(const SdkStart& start, std::function<void()> started) {
  auto& thread = _state->ThreadOf(start.network);
  thread.PostAt(thread.Now() + _state->settings.Of(start.network).startLatency,
                [started = std::move(started)] {
                  if (started) started();
                });
}

void SimulatedAds::Load(const std::shared_ptr<AdObject>& ad) {
  // After Stop a load is dropped without any report to the ad.
  if (!_state->stopped) _state->Load(ad);
}

void SimulatedAds::Show(const std::shared_ptr<AdObject>& ad) {
  _state->OnMain([ad](State& s) { s.Present(ad); });
}

void SimulatedAds::SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible) {
  _state->OnMain([ad, visible](State& s) { s.SetBannerWanted(ad, visible); });
}

void SimulatedAds::SetBannerAutoRefresh(const std::shared_ptr<AdObject>& ad, bool enabled) {
  _state->OnMain([ad, enabled](State& s) { s.SetBannerAutoRefresh(ad, enabled); });
}

void SimulatedAds::Destroy(const std::shared_ptr<AdObject>& ad) {
  _state->OnMain([ad](State& s) {
    {
      std::lock_guard lock(s.mutex);
      // With its entry gone, a load in flight ends silently when its timer fires. A full-screen ad
      // is likewise taken down below without a closed event.
      std::erase_if(s.pending, [&](const State::PendingLoad& p) { return p.ad == ad; });
      s.banners.erase(ad.get());
    }
    if (s.showing == ad) {
      s.showing.reset();
      s.screens->HideFullScreen();
    }
    s.screens->HideBanner(ad->Network(), ad.get());
  });
}

}  // namespace platform::ads
