/*
 * Builds the ads' objects on first use and afterwards only rewrites their texts, layout and active
 * flag, so hiding an ad keeps its objects for the next one. Showing goes through Root(), which
 * creates the root or moves it back to the front, and then fills either the single full-screen
 * tree or the network's entry in the banner map. The close button reaches its handler through a
 * shared slot that ShowFullScreen fills and that a click or HideFullScreen empties, so a second
 * click finds nothing to run.
 */
#include "platform/ads/simulated/ad_screens.h"

#include <utility>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform::ads {

namespace {
constexpr Color kFullScreenBackground{0.07f, 0.09f, 0.13f, 1};
constexpr Color kCreativeColor{1, 1, 1, 1};
constexpr Color kStatusColor{0.75f, 0.78f, 0.85f, 1};
constexpr Color kCloseBackground{0.95f, 0.95f, 0.95f, 0.9f};
constexpr Color kDefaultBannerBackground{0.93f, 0.94f, 0.96f, 1};
// Density-independent units, as an ad SDK lays out its views on a phone.
constexpr float kCloseSize = 48;
constexpr float kCloseMargin = 16;
constexpr int kCreativeFontSize = 28;
constexpr int kStatusFontSize = 16;
constexpr int kCloseFontSize = 24;
constexpr int kBannerFontSize = 14;

// Makes the object fill the part of its parent between `min` and `max`, given as fractions: with a
// zero size delta the rectangle is the anchor box itself. For example, (0.08, 0.35) to (0.92,
// 0.75) takes 84% of the width and 40% of the height.
void Stretch(ScreenObject* o, Vector2 min = {0, 0}, Vector2 max = {1, 1}) {
  RectTransform r = o->Rect();
  r.anchorMin = min;
  r.anchorMax = max;
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = {0, 0};
  o->SetRect(r);
}

Text* AddText(Scene& scene, ScreenObject* o, int size, Color color) {
  auto* text = scene.AddComponent<Text>(o);
  text->SetFontSize(size);
  text->SetAlignment(TextAnchor::MiddleCenter);
  text->SetWrap(true);
  // What an ad network sends is shown as it is: no markup of ours inside it.
  text->SetRichText(false);
  // Taps pass through the text to the image behind it, such as the close button under its "X".
  text->SetRaycastTarget(false);
  text->SetColor(color);
  return text;
}

}  // namespace

ScreenObject* AdScreens::Root() {
  if (!_root) {
    _root = _scene.CreateObject(kRootName, _scene.Root());
    _scene.AddComponent<Canvas>(_root)->SetScaleMode(CanvasScaleMode::DensityIndependent);
    Stretch(_root);
  }
  // Over whatever the app added to the scene since.
  _root->SetAsLastSibling();
  return _root;
}

// Runs once, at the first ShowFullScreen; `_creative` and `_status` keep pointing into this tree
// for later shows. The close button is created after the texts, so it lies over them.
ScreenObject* AdScreens::BuildFullScreen() {
  auto* o = _scene.CreateObject("FullScreenAd", Root());
  Stretch(o);
  auto* background = _scene.AddComponent<Image>(o);
  background->SetColor(kFullScreenBackground);
  background->SetRaycastTarget(true);

  auto* creative = _scene.CreateObject("Creative", o);
  Stretch(creative, {0.08f, 0.35f}, {0.92f, 0.75f});
  _creative = AddText(_scene, creative, kCreativeFontSize, kCreativeColor);

  auto* status = _scene.CreateObject("Status", o);
  Stretch(status, {0.08f, 0.18f}, {0.92f, 0.32f});
  _status = AddText(_scene, status, kStatusFontSize, kStatusColor);

  auto* close = _scene.CreateObject("Close", o);
  RectTransform r = close->Rect();
  // Anchors and pivot share the top-right corner, so the negative offset moves the button inwards:
  // it spans 64 to 16 units from the right and top edges.
  r.anchorMin = r.anchorMax = r.pivot = {1, 1};
  r.anchoredPosition = {-kCloseMargin, -kCloseMargin};
  r.sizeDelta = {kCloseSize, kCloseSize};
  close->SetRect(r);
  _scene.AddComponent<Image>(close)->SetColor(kCloseBackground);
  auto* button = _scene.AddComponent<Button>(close);
  std::weak_ptr<std::function<void()>> weakClose = _onClose;
  button->onClick
      .AddListener([weakClose] {
        // The locked pointer keeps the slot alive while the handler runs; once the AdScreens is
        // gone it is null and the click does nothing. A handler that calls HideFullScreen clears a
        // slot that is already empty, not the function being executed.
        auto slot = weakClose.lock();
        // Taken out first: the handler may show the next ad, which sets a new one.
        if (auto onClose = slot ? std::exchange(*slot, nullptr) : nullptr) onClose();
      })
      .Detach();
  auto* label = _scene.CreateObject("Label", close);
  Stretch(label);
  AddText(_scene, label, kCloseFontSize, Color::Black())->SetText("X");
  return o;
}

void AdScreens::ShowFullScreen(AdNetwork network, AdFormat format, const std::string& status,
                               std::function<void()> onClose) {
  // Called for its effect: the root comes to the front even when the ad's objects already exist.
  Root();
  if (!_fullScreen) _fullScreen = BuildFullScreen();
  _fullScreen->SetAsLastSibling();
  _creative->SetText(_texts.header + "\n\n" + _texts.Title(network, format));
  _status->SetText(status);
  *_onClose = std::move(onClose);
  _fullScreen->SetActive(true);
}

void AdScreens::SetFullScreenStatus(const std::string& status) {
  if (_status) _status->SetText(status);
}

void AdScreens::HideFullScreen() {
  *_onClose = nullptr;
  if (_fullScreen) _fullScreen->SetActive(false);
}

void AdScreens::ShowBanner(AdNetwork network, const void* owner,
                           const AdObject::BannerLayout& layout, int creative) {
  Root();
  // The first use of a network inserts an empty entry, which the block below fills.
  Banner& b = _banners[network];
  if (!b.object) {
    b.object =
        _scene.CreateObject(network == AdNetwork::Admob ? "AdmobBanner" : "ApplovinBanner", _root);
    _scene.AddComponent<Image>(b.object);
    auto* label = _scene.CreateObject("Label", b.object);
    Stretch(label);
    b.label = AddText(_scene, label, kBannerFontSize, Color::Black());
  }
  b.owner = owner;
  RectTransform r = b.object->Rect();
  float y = layout.top ? 1.0f : 0.0f;
  // One value serves as anchor and pivot, so the banner's own top or bottom edge sits on the same
  // edge of the screen.
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, y};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = layout.size;
  b.object->SetRect(r);
  Color background = layout.background.value_or(kDefaultBannerBackground);
  b.object->GetComponent<Image>()->SetColor(background);
  // Picks the label colour by the sum of the channels, ignoring alpha: the default background
  // gives 0.93 + 0.94 + 0.96 = 2.83 and a black label, while a grey of 0.2 gives 0.6 and a white
  // one.
  bool dark = background.r + background.g + background.b < 1.5f;
  b.label->SetColor(dark ? Color::White() : Color::Black());
  b.label->SetText(_texts.bannerLabel + " \xC2\xB7 " + _texts.Title(network, AdFormat::Banner) +
                   " #" + std::to_string(creative));
  // Banners stay under a full-screen ad.
  if (_fullScreen) _fullScreen->SetAsLastSibling();
  b.object->SetActive(true);
}

// `owner` is only compared, never dereferenced, so the pointer of an ad that no longer exists may
// be passed.
void AdScreens::HideBanner(AdNetwork network, const void* owner) {
  auto it = _banners.find(network);
  if (it == _banners.end() || it->second.owner != owner || !it->second.object) return;
  it->second.object->SetActive(false);
  it->second.owner = nullptr;
}

// Null until the network's first banner; after a hide it still returns the object, now inactive.
ScreenObject* AdScreens::BannerObject(AdNetwork network) const {
  auto it = _banners.find(network);
  return it == _banners.end() ? nullptr : it->second.object;
}

}  // namespace platform::ads
