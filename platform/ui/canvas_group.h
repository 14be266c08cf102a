#pragma once
// Opacity and pointer input for a subtree: alphas multiply down the tree; a group that does not
// block raycasts lets the pointer through to what lies below; a group that is not interactable
// makes the controls inside it ignore clicks.
#include "platform/core/component.h"

namespace platform {

class CanvasGroup : public Component {
 public:
  void Describe(Describer& d) override;

  float Alpha() const { return _alpha; }
  void SetAlpha(float value);
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
  // A group that ignores the groups above it (for alpha, input and interactability).
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value);

  // The product of the alphas of every group on the object and above it.
  static float EffectiveAlpha(const ScreenObject& object);
  // False when a group on the object or above it does not block raycasts.
  static bool BlocksRaycasts(const ScreenObject& object);
  // False when a group on the object or above it is not interactable.
  static bool Interactable(const ScreenObject& object);

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace platform
