#pragma once
// The screen objects of the simulated network's ads, so that the renderer draws them and the
// event system routes taps to them like anything else: one root with its own Canvas, kept the
// last child of the scene's root so that it draws over the whole scene, holding a banner per
// network and the full-screen ad. The root's canvas counts in density-independent units
// (Screen::Density), as the real SDKs size their views. Main thread only.
//
//   /SimulatedAds                      Canvas
//     AdmobBanner, ApplovinBanner      Image 320 x 50 dp at the bottom (or top) centre, Label Text
//     FullScreenAd                     Image over the whole screen (a raycast target: it takes
//                                      every tap), Creative Text, Status Text, Close Button
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/ad_kinds.h"
#include "platform/ads/ad_object.h"
#include "platform/ads/simulated/test_ad_texts.h"
#include "platform/core/forward.h"

namespace platform {
class Text;
}

namespace platform::ads {

class AdScreens {
 public:
  AdScreens(Scene& scene, const TestAdTexts& texts) : _scene(scene), _texts(texts) {}

  // Shows the full-screen test ad; `onClose` runs when its close button is clicked.
  void ShowFullScreen(AdNetwork network, AdFormat format, const std::string& status,
                      std::function<void()> onClose);
  void SetFullScreenStatus(const std::string& status);
  void HideFullScreen();
  // Null until a full-screen ad has shown; inactive while none shows.
  ScreenObject* FullScreenObject() const { return _fullScreen; }

  // A network shows one banner at a time; `owner` tells whose it is, so that hiding another
  // banner of the network leaves it alone.
  void ShowBanner(AdNetwork network, const void* owner, const AdObject::BannerLayout& layout,
                  int creative);
  void HideBanner(AdNetwork network, const void* owner);
  ScreenObject* BannerObject(AdNetwork network) const;

  static constexpr const char* kRootName = "SimulatedAds";

 private:
  ScreenObject* Root();
  ScreenObject* BuildFullScreen();

  Scene& _scene;
  const TestAdTexts& _texts;
  ScreenObject* _root = nullptr;
  ScreenObject* _fullScreen = nullptr;
  Text* _creative = nullptr;
  Text* _status = nullptr;
  // Shared with the close button's listener, which the scene may keep after this is gone.
  std::shared_ptr<std::function<void()>> _onClose = std::make_shared<std::function<void()>>();
  struct Banner {
    ScreenObject* object = nullptr;
    Text* label = nullptr;
    const void* owner = nullptr;
  };
  std::map<AdNetwork, Banner> _banners;
};

}  // namespace platform::ads
