#pragma once
// The state of a subtree as JSON, for the `dump` script command and for reviewers.
#include <functional>
#include <string>

#include "platform/core/describer.h"

namespace platform {

class SceneDump {
 public:
  // {path, active, activeInHierarchy, rect, components: [{type, fields}], children: [...]}.
  // Throws ArgumentError naming the path when the subtree is deeper than Scene::kMaxDepth.
  static Json Subtree(const ScreenObject& object);
  // Modules add facts of their own to an object's entry (alpha, fill, text, interactable).
  using Extension = std::function<void(const ScreenObject&, Json& entry)>;
  static void AddExtension(Extension extension);
};

}  // namespace platform
