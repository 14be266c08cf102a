#pragma once
// Forward declarations of the ad SDK surfaces.
namespace platform::ads {
class AdObject;
class AdBackend;
class SdkThread;
class SimulatedAds;
class FakeAds;
struct NativeAssets;
struct AdFailure;
}  // namespace platform::ads

namespace platform::ads::admob {
class AdRequest;
class AdError;
class MobileAds;
class MainThreadExecutor;
class InterstitialAd;
class RewardedAd;
class BannerView;
class AdLoader;
class NativeAd;
}  // namespace platform::ads::admob

namespace platform::ads::applovin {
class Sdk;
class FullScreenAds;
class BannerAds;
struct ErrorInfo;
struct AdInfo;
}  // namespace platform::ads::applovin
