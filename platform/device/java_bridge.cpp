/*
 * Backs the Java facade with a process-wide table of native implementations found by class name. A
 * class has to be registered before a JavaClass or NewJavaObject can use it; otherwise both throw
 * in the wording of Java's own errors. One mutex guards the table and the counters, but it is not
 * held while constructors and field getters run, so these may call the bridge themselves.
 */
#include "platform/device/java_bridge.h"

#include <mutex>

#include "platform/core/errors.h"

namespace platform {

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, DesktopJavaClasses::ClassImpl> classes;
  std::map<std::string, int> constructions;
  int released = 0;
};
Registry& GetRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void DesktopJavaClasses::Register(const std::string& className, ClassImpl impl) {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.classes[className] = std::move(impl);
}

// The pointer is used after the lock is gone. Map nodes do not move, so registering other classes
// leaves it valid; unregistering this class ends it.
const DesktopJavaClasses::ClassImpl* DesktopJavaClasses::Find(const std::string& className) {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(className);
  return it == r.classes.end() ? nullptr : &it->second;
}

void DesktopJavaClasses::Unregister(const std::string& className) {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.classes.erase(className);
}

int DesktopJavaClasses::Constructions(const std::string& className) {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  // A class never constructed counts as 0.
  return r.constructions[className];
}

int DesktopJavaClasses::ReleasedHandles() {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  return r.released;
}

void DesktopJavaClasses::ResetCounters() {
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.constructions.clear();
  r.released = 0;
}

JavaClass::JavaClass(const std::string& className) : _className(className) {
  if (!DesktopJavaClasses::Find(className))
    throw InvalidOperationError("java.lang.ClassNotFoundException: " + className);
}

JavaClass::~JavaClass() {
  Dispose();
}

std::shared_ptr<JavaObject> JavaClass::GetStaticObjectField(const std::string& field) const {
  if (_disposed) throw InvalidOperationError("class handle of " + _className + " was released");
  // Looked up anew because the handle keeps just the name, and the class may have been
  // unregistered since.
  const auto* impl = DesktopJavaClasses::Find(_className);
  if (!impl) throw InvalidOperationError("java.lang.ClassNotFoundException: " + _className);
  auto it = impl->staticObjectFields.find(field);
  if (it == impl->staticObjectFields.end())
    throw InvalidOperationError("java.lang.NoSuchFieldError: " + _className + "." + field);
  // The getter runs on each read; a null result throws, so callers never receive one.
  auto value = it->second();
  if (!value) throw InvalidOperationError("static field " + _className + "." + field + " is null");
  return value;
}

void JavaClass::Dispose() {
  // Makes an explicit Dispose followed by the destructor count as one release.
  if (_disposed) return;
  _disposed = true;
  auto& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  ++r.released;
}

std::shared_ptr<JavaObject> NewJavaObject(const std::string& className,
                                          const std::vector<JavaValue>& args) {
  const auto* impl = DesktopJavaClasses::Find(className);
  if (!impl || !impl->construct)
    throw InvalidOperationError("java.lang.ClassNotFoundException: " + className);
  auto object = impl->construct(args);
  {
    auto& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    // Reached only when the constructor returned, so one that throws is not counted.
    ++r.constructions[className];
  }
  return object;
}

}  // namespace platform
