/*
 * Keeps the index of the chosen option, shows that option in the caption, and lets the user pick
 * another from a popup. Show leads to BuildList, which makes a full-screen blocker with the list
 * and its items below it, or reuses the ones from an earlier opening. A click on an item goes
 * through SetValue to Set, where the index is clamped and the caption and listeners are updated,
 * and then to Hide. The blocker's active flag is the open state that IsExpanded reads.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace platform {

namespace {

// Names without blanks, so that a script can tap an item by its path.
constexpr const char* kBlockerName = "DropdownBlocker";
constexpr const char* kListName = "DropdownList";
constexpr Color kListColor{1, 1, 1, 1};
constexpr Color kItemTextColor{0.2f, 0.2f, 0.2f, 1};

// The object the popup opens on: the nearest canvas above the dropdown, else its top-level
// ancestor, so that the list draws over the rest of that screen.
ScreenObject* PopupRoot(ScreenObject* object) {
  // The loop stops at the object without a parent, so without a canvas the result is the ancestor
  // directly below the scene root, not the root itself. The search includes the dropdown's own
  // object.
  ScreenObject* top = object;
  for (auto* o = object; o && o->Parent(); o = o->Parent()) {
    if (o->GetComponent<Canvas>()) return o;
    top = o;
  }
  return top;
}

// Anchors on opposite corners with no extra size make the rectangle equal to the parent's and keep
// it so when the parent is resized.
void Stretch(ScreenObject& object) {
  RectTransform rt = object.Rect();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = {0, 0};
  rt.sizeDelta = {0, 0};
  object.SetRect(rt);
}

}  // namespace

void DropdownOption::Describe(Describer& d) {
  d.Field("text", text);
  d.Field("image", image);
}

void Dropdown::Describe(Describer& d) {
  d.Field("options", _options);
  d.Field("value", _value);
  d.Field("interactable", _interactable);
  d.Field("captionText", _captionText);
  d.Field("captionImage", _captionImage);
  d.Field("itemTemplate", _itemTemplate);
  d.Field("itemHeight", _itemHeight);
  d.Field("onValueChanged", onValueChanged);
  d.Method("SetValue", &Dropdown::SetValue);
  d.Method("Show", &Dropdown::Show);
  d.Method("Hide", &Dropdown::Hide);
}

void Dropdown::Start() {
  RefreshShownValue();
}

void Dropdown::SetValue(int index) {
  Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
  Set(index, false);
}

// With three options, index 7 becomes 2, and nothing happens if 2 was already the value. While
// there are no options the index is stored unclamped, and the caption stays empty until an option
// exists at that index. The caption is refreshed before listeners run, so they see the new state.
void Dropdown::Set(int index, bool notify) {
  if (!_options.empty()) index = std::clamp(index, 0, static_cast<int>(_options.size()) - 1);
  if (index == _value) return;
  _value = index;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
  _options.insert(_options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) _options.push_back({t, nullptr});
  RefreshShownValue();
}

// Goes back to index 0 without invoking onValueChanged, even if another option was selected.
void Dropdown::ClearOptions() {
  _options.clear();
  _value = 0;
  RefreshShownValue();
}

// An index outside the options gives a null option, which empties the caption instead of reading
// past the vector.
void Dropdown::RefreshShownValue() {
  const DropdownOption* shown =
      _value >= 0 && static_cast<size_t>(_value) < _options.size() ? &_options[_value] : nullptr;
  if (_captionText) _captionText->SetText(shown ? shown->text : "");
  if (_captionImage) {
    _captionImage->SetSprite(shown ? shown->image : nullptr);
    // Switched off without a picture, so that an Image with no sprite is not left showing.
    if (_captionImage->Object()) _captionImage->Object()->SetActive(shown && shown->image);
  }
}

bool Dropdown::IsInteractable() const {
  return _interactable && Object() && Object()->ActiveInHierarchy() &&
         CanvasGroup::Interactable(*Object());
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Show();
}

void Dropdown::Show() {
  if (!IsInteractable() || IsExpanded() || !Object()) return;
  BuildList();
}

// Only deactivates the blocker; the list is its child and disappears with it. Both objects and the
// items stay for the next opening.
void Dropdown::Hide() {
  if (_blocker) _blocker->SetActive(false);
}

// Runs on each opening, so options added or removed since the last one, and a moved or resized
// dropdown, are picked up here.
void Dropdown::BuildList() {
  Scene* scene = Object()->GetScene();
  ScreenObject* root = PopupRoot(Object());

  // A transparent layer over the whole screen closes the list on a click outside it.
  if (!_blocker) {
    _blocker = scene->CreateObject(kBlockerName, root);
    Stretch(*_blocker);
    auto* shade = scene->AddComponent<Image>(_blocker);
    shade->SetColor(Color::Clear());
    auto* close = scene->AddComponent<Button>(_blocker);
    close->onClick.AddListener([this] { Hide(); });
    _list = scene->CreateObject(kListName, _blocker);
    scene->AddComponent<Image>(_list)->SetColor(kListColor);
  }
  // The last sibling is drawn over the others and is hit first by the event system, so the blocker
  // also covers objects added to the root since the last opening.
  _blocker->SetAsLastSibling();

  // The list hangs below the dropdown, as wide as it, in the popup root's units.
  Rect popupRect = RectTransforms::LocalRect(*root);
  Rect own = RectTransforms::LocalRect(*Object());
  float height = _itemTemplate ? RectTransforms::Size(*_itemTemplate).y : _itemHeight;
  RectTransform lr = _list->Rect();
  // The list's top left corner is placed relative to the root's bottom left corner, which is also
  // the blocker's. If the dropdown's lower edge is 900 units above the root's, the list's top is
  // at 900 and it grows downwards from there.
  lr.anchorMin = lr.anchorMax = {0, 0};
  lr.pivot = {0, 1};
  lr.anchoredPosition = {own.x - popupRect.x, own.y - popupRect.y};
  lr.sizeDelta = {own.width, height * static_cast<float>(_options.size())};
  _list->SetRect(lr);

  // Runs to the longer of the two vectors: with 3 options and 5 items from an earlier opening,
  // items 0 to 2 are refilled and items 3 and 4 are switched off.
  for (size_t i = 0; i < std::max(_options.size(), _items.size()); ++i) {
    if (i >= _options.size()) {
      _items[i]->SetActive(false);
      continue;
    }
    if (i >= _items.size()) _items.push_back(MakeItem(static_cast<int>(i)));
    ScreenObject& item = *_items[i];
    RectTransform ir = item.Rect();
    ir.anchorMin = {0, 1};
    ir.anchorMax = {1, 1};
    ir.pivot = {0.5f, 1};
    // Measured down from the list's top edge: at a height of 100, item 2 sits at -200.
    ir.anchoredPosition = {0, -height * static_cast<float>(i)};
    ir.sizeDelta = {0, height};
    item.SetRect(ir);
    FillItem(item, _options[i], height, static_cast<int>(i) == _value);
    item.SetActive(true);
  }
  _blocker->SetActive(true);
}

// Item number `index` stands for the option at the same position for as long as it exists, so the
// index captured by its listener stays right when BuildList refills the item. The listener is
// added once, here, and not on refills, which would make one click select several times.
ScreenObject* Dropdown::MakeItem(int index) {
  Scene* scene = Object()->GetScene();
  ScreenObject* item = nullptr;
  if (_itemTemplate) {
    item = scene->Instantiate(_itemTemplate, _list);
  } else {
    item = scene->CreateObject("", _list);
    scene->AddComponent<Image>(item);
    ScreenObject* labelObject = scene->CreateObject("Label", item);
    Stretch(*labelObject);
    auto* label = scene->AddComponent<Text>(labelObject);
    label->SetColor(kItemTextColor);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // The label lets the pointer through to the item's own Image, which covers the whole row.
    label->SetRaycastTarget(false);
  }
  item->SetName("Item" + std::to_string(index));
  auto* select = item->GetComponent<Button>();
  if (!select) select = scene->AddComponent<Button>(item);
  select->onClick.AddListener([this, index] {
    SetValue(index);
    Hide();
  });
  return item;
}

// Sets everything that depends on the option, since a reused item may still show the text, mark or
// picture of an earlier one.
void Dropdown::FillItem(ScreenObject& item, const DropdownOption& option, float height,
                        bool selected) {
  if (auto* label = item.GetComponentInChildren<Text>(true)) label->SetText(option.text);
  if (auto* mark = item.GetComponent<Toggle>()) mark->SetIsOnWithoutNotify(selected);
  ScreenObject* pictureObject = item.Find("Image");
  // Only plain items get a picture object, and only once an option needs it. A template without a
  // child named "Image" shows no pictures.
  if (!pictureObject && option.image && !_itemTemplate) {
    Scene* scene = item.GetScene();
    pictureObject = scene->CreateObject("Image", &item);
    RectTransform pr = pictureObject->Rect();
    pr.anchorMin = {0, 0.5f};
    pr.anchorMax = {0, 0.5f};
    pr.pivot = {0, 0.5f};
    pr.sizeDelta = {height, height};
    pictureObject->SetRect(pr);
    scene->AddComponent<Image>(pictureObject)->SetRaycastTarget(false);
  }
  if (pictureObject) {
    if (auto* picture = pictureObject->GetComponent<Image>()) picture->SetSprite(option.image);
    pictureObject->SetActive(option.image != nullptr);
  }
}

}  // namespace platform
