#pragma once
// A behaviour attached to a screen object. The scene calls the hooks:
//   Awake      once, the first time the object is active in the hierarchy
//   OnEnable   each time the object becomes active in the hierarchy (after Awake)
//   OnDisable  each time it stops being active
//   Start      once, before the first Update, after every component of the loaded scene woke
//   Update, LateUpdate  every frame while active, in creation order
//   OnApplicationFocus  when the app gains or loses focus
// A hook that throws is reported as an unhandled error; a component whose Awake threw gets no
// further hooks, since its own state is incomplete.
#include <string>

#include "platform/core/describer.h"
#include "platform/core/forward.h"

namespace platform {

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Declares scene fields, properties and bindable methods (see describer.h).
  virtual void Describe(Describer&) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationFocus(bool) {}

  ScreenObject* Object() const { return _object; }
  // The registered dotted type name ("AddonLoad.AddonLoader").
  const std::string& TypeName() const { return _typeName; }
  bool HasFailed() const { return _failed; }

  template <class T>
  T* GetComponent() const;

 private:
  friend class Scene;
  ScreenObject* _object = nullptr;
  std::string _typeName;
  bool _awoken = false;
  bool _started = false;
  bool _enabled = false;  // OnEnable ran without a matching OnDisable
  bool _failed = false;
};

}  // namespace platform

#include "platform/core/screen_object.h"

template <class T>
T* platform::Component::GetComponent() const {
  return _object ? _object->GetComponent<T>() : nullptr;
}
