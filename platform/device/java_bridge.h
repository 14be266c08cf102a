#pragma once
// The Java-object facade of the device bridge: classes, objects, static fields and void calls,
// as the app talks to its own Java code on Android. On the desktop the classes the app uses are
// implemented natively and registered by name (see DesktopJavaClasses).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class JavaObject;
using JavaValue =
    std::variant<std::monostate, bool, int, double, std::string, std::shared_ptr<JavaObject>>;

// A Java object held by the app. On the desktop it is a native object of a registered class.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual const std::string& ClassName() const = 0;
  // Calls a void instance method; throws when the class has no such method.
  virtual void CallVoid(const std::string& method, const std::vector<JavaValue>& args) = 0;
};

// A handle to a Java class. Release it when done (Dispose), as the JNI global reference it
// stands for must be released on Android.
class JavaClass {
 public:
  explicit JavaClass(const std::string& className);  // throws when the class is unknown
  ~JavaClass();
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;

  std::shared_ptr<JavaObject> GetStaticObjectField(const std::string& field) const;
  void Dispose();
  bool IsDisposed() const { return _disposed; }

 private:
  std::string _className;
  bool _disposed = false;
};

// Constructs a Java object of `className` with arguments; throws when the class is unknown or
// the constructor fails.
std::shared_ptr<JavaObject> NewJavaObject(const std::string& className,
                                          const std::vector<JavaValue>& args);

// The desktop backend's table of natively implemented Java classes.
class DesktopJavaClasses {
 public:
  struct ClassImpl {
    std::function<std::shared_ptr<JavaObject>(const std::vector<JavaValue>&)> construct;
    std::map<std::string, std::function<std::shared_ptr<JavaObject>()>> staticObjectFields;
  };
  static void Register(const std::string& className, ClassImpl impl);
  static const ClassImpl* Find(const std::string& className);
  static void Unregister(const std::string& className);
  // Counters for tests: constructions per class, released class handles.
  static int Constructions(const std::string& className);
  static int ReleasedHandles();
  static void ResetCounters();
};

// The platform's player class, whose static field "currentActivity" is the running activity.
inline constexpr const char* kPlayerClassName = "com.velthorn.tessary.platform.Player";

}  // namespace platform
