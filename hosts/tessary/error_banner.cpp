#include "hosts/tessary/error_banner.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace {
// Density-independent units and colours: a warning that reads over any scene, opaque so that
// nothing of the app shows through the text.
constexpr float kPadding = 10;
constexpr int kFontSize = 13;
constexpr platform::Color kBand{0.55f, 0.05f, 0.05f, 1};
constexpr platform::Color kTextColor{1, 1, 1, 1};

void Fill(platform::ScreenObject* o, platform::Vector2 anchorMin, platform::Vector2 anchorMax,
          platform::Vector2 pivot, platform::Vector2 size) {
  platform::RectTransform r = o->Rect();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = {0, 0};
  r.sizeDelta = size;
  o->SetRect(r);
}
}  // namespace

void ErrorBanner::Build() {
  _root = _scene.CreateObject(kRootName, _scene.Root());
  _scene.AddComponent<platform::Canvas>(_root)->SetScaleMode(
      platform::CanvasScaleMode::DensityIndependent);
  Fill(_root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  _band = _scene.CreateObject("Band", _root);
  auto* band = _scene.AddComponent<platform::Image>(_band);
  band->SetColor(kBand);
  // The run goes on under it: taps reach the app.
  band->SetRaycastTarget(false);
  auto* message = _scene.CreateObject("Message", _band);
  Fill(message, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * kPadding, -2 * kPadding});
  _message = _scene.AddComponent<platform::Text>(message);
  _message->SetFontSize(kFontSize);
  _message->SetAlignment(platform::TextAnchor::UpperLeft);
  _message->SetWrap(true);
  // A file's text, shown as it is.
  _message->SetRichText(false);
  _message->SetRaycastTarget(false);
  _message->SetColor(kTextColor);
}

void ErrorBanner::Show(const std::string& message) {
  if (!_root) Build();
  _message->SetText(message);
  platform::Vector2 screen = platform::RectTransforms::Size(*_root);
  float height = _message->PreferredHeightForWidth(std::max(screen.x - 2 * kPadding, 1.0f));
  // A long error is cut rather than hiding the whole app.
  height = std::min(height + 2 * kPadding, std::max(screen.y / 2, 1.0f));
  Fill(_band, {0, 1}, {1, 1}, {0.5f, 1}, {0, height});
  _root->SetAsLastSibling();
  _root->SetActive(true);
}
