#pragma once
// A choice from a list. The closed control shows the selected option in `captionText` /
// `captionImage`; a click opens a popup list of child objects (one per option, made from
// `itemTemplate` when given, else plain ones), a click on an item selects it and closes the list,
// a click elsewhere closes it. onValueChanged fires only on a real change. An item that has a
// Toggle shows whether it is the selected one through it (its checkmark), set without notifying.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_event.h"
#include "platform/input/pointer.h"

namespace platform {

class Image;
class Sprite;
class Text;

struct DropdownOption {
  std::string text;
  Sprite* image = nullptr;
  void Describe(Describer& d);
};

class Dropdown : public Component, public IPointerClickHandler {
 public:
  SceneEvent<int> onValueChanged;

  void Describe(Describer& d) override;
  void Start() override;

  const std::vector<DropdownOption>& Options() const { return _options; }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  // Where the selected option is shown (RefreshShownValue).
  Text* CaptionText() const { return _captionText; }
  void SetCaptionText(Text* value) { _captionText = value; }
  Image* CaptionImage() const { return _captionImage; }
  void SetCaptionImage(Image* value) { _captionImage = value; }
  // An object with a Text (and optionally an Image) below it; copied for each item of the list.
  ScreenObject* ItemTemplate() const { return _itemTemplate; }
  void SetItemTemplate(ScreenObject* value) { _itemTemplate = value; }
  // Height of one item in UI units, for lists built without a template.
  float ItemHeight() const { return _itemHeight; }
  void SetItemHeight(float value) { _itemHeight = value; }

  int Value() const { return _value; }
  // Clamped into the options; onValueChanged only on a real change.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void AddOptions(const std::vector<DropdownOption>& more);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the selected option in the caption.
  void RefreshShownValue();

  bool IsExpanded() const { return _blocker != nullptr && _blocker->ActiveSelf(); }
  void Show();
  void Hide();
  // The popup list's object while it exists (items are its children, in option order).
  ScreenObject* ListObject() const { return _list; }
  bool IsInteractable() const;

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void Set(int index, bool notify);
  void BuildList();
  ScreenObject* MakeItem(int index);
  void FillItem(ScreenObject& item, const DropdownOption& option, float height, bool selected);
  std::vector<DropdownOption> _options;
  bool _interactable = true;
  Text* _captionText = nullptr;
  Image* _captionImage = nullptr;
  ScreenObject* _itemTemplate = nullptr;
  float _itemHeight = 100;
  int _value = 0;
  ScreenObject* _list = nullptr;
  ScreenObject* _blocker = nullptr;
  // Reused across openings; those beyond the options are switched off.
  std::vector<ScreenObject*> _items;
};

}  // namespace platform
