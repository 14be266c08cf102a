/*
 * Keeps messages in a queue and shows the front one in a dialog made of scene objects, which are
 * built once and then reused. Show appends and lays the dialog out only when the queue was empty.
 * The OK button, the back key and Close all end in State::Close, which pops the front and lets
 * ShowFront display the next message or hide the root. Whether a dialog is up is read from the
 * queue alone.
 */
#include "platform/ui/message_dialog.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"

namespace platform {

namespace {
// Density-independent units and colours of a plain system alert dialog.
constexpr float kPanelWidth = 280;
constexpr float kPadding = 24;
constexpr float kButtonWidth = 64;
constexpr float kButtonHeight = 36;
constexpr float kButtonMargin = 8;
constexpr float kTextToButtons = 16;
constexpr float kScreenMargin = 24;
constexpr int kMessageFontSize = 16;
constexpr int kButtonFontSize = 14;
constexpr Color kScrim{0, 0, 0, 0.32f};
constexpr Color kPanel{1, 1, 1, 1};
constexpr Color kMessageColor{0.13f, 0.13f, 0.13f, 1};
constexpr Color kButtonBackground{0.92f, 0.94f, 1, 1};
constexpr Color kButtonText{0.10f, 0.35f, 0.85f, 1};

// With equal anchors `size` is the rectangle's own size; with anchors spread over the parent it is
// added to the parent's span, so 0..1 and a zero size fill the parent.
void Place(ScreenObject* o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
           Vector2 size) {
  RectTransform r = o->Rect();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  o->SetRect(r);
}

Text* AddText(Scene& scene, ScreenObject* o, int size, Color color, TextAnchor alignment) {
  auto* text = scene.AddComponent<Text>(o);
  text->SetFontSize(size);
  text->SetAlignment(alignment);
  text->SetWrap(true);
  // The message is shown as it is: no markup of ours inside it.
  text->SetRichText(false);
  // A tap on the label then hits the button's image beneath it.
  text->SetRaycastTarget(false);
  text->SetColor(color);
  return text;
}
}  // namespace

// The scene owns the objects; these plain pointers stay null until Build sets them.
struct MessageDialog::State : std::enable_shared_from_this<MessageDialog::State> {
  Scene* scene = nullptr;
  ScreenObject* root = nullptr;
  ScreenObject* panel = nullptr;
  Text* message = nullptr;
  std::deque<std::string> waiting;  // the front one is on screen

  void Build() {
    root = scene->CreateObject(kRootName, scene->Root());
    scene->AddComponent<Canvas>(root)->SetScaleMode(CanvasScaleMode::DensityIndependent);
    Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* scrim = scene->CreateObject("Scrim", root);
    Place(scrim, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* dim = scene->AddComponent<Image>(scrim);
    dim->SetColor(kScrim);
    dim->SetRaycastTarget(true);

    panel = scene->CreateObject("Panel", scrim);
    scene->AddComponent<Image>(panel)->SetColor(kPanel);
    auto* text = scene->CreateObject("Message", panel);
    message = AddText(*scene, text, kMessageFontSize, kMessageColor, TextAnchor::UpperLeft);

    auto* ok = scene->CreateObject("Ok", panel);
    Place(ok, {1, 0}, {1, 0}, {1, 0}, {-kButtonMargin, kButtonMargin},
          {kButtonWidth, kButtonHeight});
    scene->AddComponent<Image>(ok)->SetColor(kButtonBackground);
    // The listener sits in the scene's button, so it holds the state weakly and does nothing once
    // the dialog is gone.
    std::weak_ptr<State> weak = weak_from_this();
    scene->AddComponent<Button>(ok)
        ->onClick
        .AddListener([weak] {
          if (auto state = weak.lock()) state->Close();
        })
        .Detach();
    auto* label = scene->CreateObject("Label", ok);
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddText(*scene, label, kButtonFontSize, kButtonText, TextAnchor::MiddleCenter)->SetText("OK");
    // Stays hidden until ShowFront has set the text and laid out the panel.
    root->SetActive(false);
  }

  void ShowFront() {
    if (waiting.empty()) {
      if (root) root->SetActive(false);
      return;
    }
    if (!root) Build();
    message->SetText(waiting.front());
    float textWidth = kPanelWidth - 2 * kPadding;
    // Measured after SetText, at the width the message gets below: 280 - 2 * 24 = 232.
    float textHeight = message->PreferredHeightForWidth(textWidth);
    // A text 20 units high gives 24 + 20 + 16 + 36 + 8 = 104.
    float panelHeight = kPadding + textHeight + kTextToButtons + kButtonHeight + kButtonMargin;
    // A long message is cut rather than pushed off the screen.
    float screenHeight = RectTransforms::Size(*root).y;
    // A screen 640 units high caps the panel at 592; the floor of 1 keeps the height positive on a
    // screen of 48 or less.
    panelHeight = std::min(panelHeight, std::max(screenHeight - 2 * kScreenMargin, 1.0f));
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, panelHeight});
    // Hangs from the panel's top edge; the width must match the one measured above, or the lines
    // would wrap differently from the measured height.
    Place(message->Object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -kPadding},
          {-2 * kPadding, textHeight});
    // Over whatever the app added since.
    root->SetAsLastSibling();
    root->SetActive(true);
  }

  void Close() {
    if (waiting.empty()) return;
    // Popped first, because ShowFront reads whatever is at the front.
    waiting.pop_front();
    ShowFront();
  }
};

MessageDialog::MessageDialog(Runtime& runtime) : _state(std::make_shared<State>()) {
  _state->scene = &runtime.GetScene();
  std::weak_ptr<State> weak = _state;
  // After the event-system step has taken in the frame's input, before the app's Update reads
  // the back key: on a phone the dialog gets it.
  runtime.AddStepHook(Runtime::Step::MainQueue, [weak] {
    auto state = weak.lock();
    // With no dialog up the key is left for the app.
    if (!state || state->waiting.empty() || !Input::BackPressed()) return;
    // Consumed so the same press does not also reach the app; one press closes one message.
    Input::ConsumeBackKey();
    state->Close();
  });
}

MessageDialog::~MessageDialog() = default;

void MessageDialog::Show(const std::string& message) {
  auto& s = *_state;
  s.waiting.push_back(message);
  // An earlier message is still on screen and must stay: after Show of A and then B, closing A
  // brings up B.
  if (s.waiting.size() > 1) return;
  s.ShowFront();
}

void MessageDialog::Close() {
  _state->Close();
}

bool MessageDialog::IsShowing() const {
  return !_state->waiting.empty();
}

std::string MessageDialog::Showing() const {
  return _state->waiting.empty() ? "" : _state->waiting.front();
}

ScreenObject* MessageDialog::RootObject() const {
  return _state->root;
}

}  // namespace platform
