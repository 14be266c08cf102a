#pragma once
// The rest of the device bridge: the device's language, opening a file with the app that
// handles it, and whether another app is installed. Desktop answers here; a JNI backend later.
#include <functional>
#include <memory>
#include <string>

#include "platform/device/device_settings.h"
#include "platform/device/java_bridge.h"

namespace platform {

class Device {
 public:
  using Settings = DeviceSettings;
  // The running run's settings; without a running runtime the defaults are read and a change is
  // dropped: there is no run to keep it.
  static void Configure(Settings settings);
  static const Settings& GetSettings();

  // The device language as a name of the platform's language numbering ("German"), "Unknown"
  // when the locale names none of them.
  static std::string SystemLanguageName();
  // Maps a locale such as "pt_BR.UTF-8" or "de" to a language name; "Unknown" when none.
  static std::string LanguageNameFromLocale(const std::string& locale);

  // Hands a file to the app registered for its type. Always logged as an `open_file` event.
  // What becomes of it is the system's affair: on the desktop, which stands in for the system,
  // an opener that cannot start or that fails is told in the message dialog (PollOpeners).
  static void OpenFileWithHandler(const std::shared_ptr<JavaObject>& activity,
                                  const std::string& absolutePath);

  // Opens a web or store address with the system. Every accepted request is an `open_url`
  // event; an empty address, or one beginning with '-' (an opener would read it as an option),
  // is refused with an error line. False when refused. A failing opener is told as above.
  static bool OpenUrl(const std::string& url);

  // Main thread, once a frame (the runtime's step 3): the openers of this run that have ended
  // since, each an `opener_end` event; one that failed (an exit status other than 0, a
  // signal) also shows the system's message, naming the file or address and why, in the
  // device's language. One that cannot start is told so at once.
  static void PollOpeners();

  // The running app's package identifier as the platform reports it.
  static std::string PackageId();
  // The store's web host ("https://store.invalid" unless the build sets another).
  static std::string StoreWebHost();
  // The publisher's content server (no trailing slash); empty when none is set.
  static std::string ContentServer();
  // The run's extra CA file for HTTPS (empty: the system's store alone).
  static std::string CaFile();
  static uint64_t MaxAddonBytes();

  // Whether the app with `packageId` is installed. The desktop tests the configured game folder
  // (default `androidDataFolder`); see docs/device.md for what Android must do instead.
  static bool IsAppInstalled(const std::string& packageId, const std::string& androidDataFolder);

  // The desktop classes behind the Java facade: the player (currentActivity) and the app's
  // message box. `present` shows a message text in the window; headless runs pass none.
  static void InstallDesktopClasses(std::function<void(const std::string&)> present);
  // Replaces what shows the message box's texts (the host's dialog); none: the event alone.
  static void SetMessagePresenter(std::function<void(const std::string&)> present);
};

}  // namespace platform
