/*
 * Answers questions about the device and carries out open requests on a desktop. Settings belong
 * to the running RunContext and are read afresh through GetSettings, which falls back to defaults
 * when nothing runs. Opening a file or address starts the configured command and keeps the process
 * in the run's slots; PollOpeners later collects those that ended, and ReportEnd logs each and
 * words a failure. Failure texts and the Java message box go through one presenter shared by the
 * whole process, which may be empty.
 */
#include "platform/device/device.h"
#include "platform/core/run_context.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/run_slots.h"
#include "platform/device/opener_messages.h"
#include "platform/device/opener_process.h"
#include "platform/files/file_ops.h"
#include "platform/files/paths.h"

namespace platform {

namespace {

// Null both when nothing runs and when the run carries no device settings, so callers need one
// check.
DeviceSettings* RunningSettings() {
  RunContext* context = RunContext::Running();
  return context ? context->device : nullptr;
}

// Several codes may share a name: "iw" and "in" are the old codes beside "he" and "id", and "sh",
// "hr", "sr" and "bs" all give SerboCroatian. Lookups are by lower-case code.
const std::map<std::string, std::string>& LanguageCodes() {
  static const std::map<std::string, std::string> codes{
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
      {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
      {"zh", "Chinese"},       {"cs", "Czech"},         {"da", "Danish"},
      {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
      {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
      {"de", "German"},        {"el", "Greek"},         {"he", "Hebrew"},
      {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
      {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
      {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
      {"lt", "Lithuanian"},    {"no", "Norwegian"},     {"nb", "Norwegian"},
      {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
      {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
      {"hr", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"bs", "SerboCroatian"},
      {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
      {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
      {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
  };
  return codes;
}

// The messages the desktop message box showed, for the window to draw.
std::function<void(const std::string&)>& Presenter() {
  // Empty until one is set; calling an empty std::function throws, hence the test before each use.
  static std::function<void(const std::string&)> present;
  return present;
}

// Serves as the object that stands for the current activity. It offers no methods, so every call
// on it throws.
class DesktopActivity : public JavaObject {
 public:
  const std::string& ClassName() const override {
    static const std::string name = "android.app.Activity";
    return name;
  }
  void CallVoid(const std::string& method, const std::vector<JavaValue>&) override {
    throw InvalidOperationError("java.lang.NoSuchMethodError: Activity." + method);
  }
};

// The app's own Java class com.velthorn.tessary.MessageBox, natively.
class DesktopMessageBox : public JavaObject {
 public:
  const std::string& ClassName() const override {
    static const std::string name = "com.velthorn.tessary.MessageBox";
    return name;
  }
  void CallVoid(const std::string& method, const std::vector<JavaValue>& args) override {
    // A wrong argument count or type is reported like a wrong name, because Java finds a method by
    // its whole signature.
    if (method != "Show" || args.size() != 1 || !std::holds_alternative<std::string>(args[0]))
      throw InvalidOperationError("java.lang.NoSuchMethodError: MessageBox." + method);
    const auto& text = std::get<std::string>(args[0]);
    // Written before the presenter is tried, so a run without a window still records the text.
    EventLog::Instance().Write("native_message", {{"text", text}});
    if (Presenter()) Presenter()(text);
  }
};

// Splits at runs of whitespace, so a blank command yields no words. Quotes mean nothing here: they
// stay part of the word they touch.
std::vector<std::string> SplitCommand(const std::string& command) {
  std::vector<std::string> parts;
  std::istringstream in(command);
  std::string part;
  while (in >> part) parts.push_back(part);
  return parts;
}

// An opener the desktop started for a file or an address, until it ends.
struct WatchedOpener {
  OpenerProcess process;
  std::string target;   // the path or the address, for the event log
  std::string shown;    // the file name or the address, for the message
  std::string program;  // the opener's first word
};

// The run's openers still running, looked at once a frame (Device::PollOpeners).
struct OpenerWatch {
  std::vector<WatchedOpener> running;
};

// How an opener ended, in the event log; what the system would tell of a failure, shown.
void ReportEnd(const WatchedOpener& opener) {
  nlohmann::json fields = {{"target", opener.target}, {"command", opener.program}};
  // Its meaning follows the state: an exit status, a signal number, or the errno value of a failed
  // start.
  int code = opener.process.Code();
  std::optional<OpenerMessages::Failure> failure;
  switch (opener.process.GetState()) {
    case OpenerProcess::State::Exited:
      fields["status"] = code;
      // Status 0 still gets its event, but no failure and so no message.
      if (code != 0) failure = OpenerMessages::Failure::ExitStatus;
      break;
    case OpenerProcess::State::Signalled:
      fields["signal"] = code;
      failure = OpenerMessages::Failure::Signal;
      break;
    case OpenerProcess::State::NotStarted:
      fields["error"] = std::strerror(code);
      failure = OpenerMessages::Failure::NotStarted;
      break;
    case OpenerProcess::State::Running:
      // Returns before the event is written: a process that still runs has no end to log.
      return;
  }
  std::string text;
  if (failure) {
    // Built even when there is no presenter, since the event carries the message too.
    text = OpenerMessages::Text(Device::SystemLanguageName(), *failure, opener.shown,
                                opener.program, code);
    fields["message"] = text;
  }
  EventLog::Instance().Write("opener_end", fields);
  if (failure && Presenter()) Presenter()(text);
}

// Starts `command` with `target` as its last argument, directly (no shell), and watches it for
// the rest of the run. An empty command starts nothing.
void StartOpener(const std::string& command, const std::string& target, const std::string& shown) {
  auto words = SplitCommand(command);
  if (words.empty()) return;
  // Added after the split, so a target with blanks stays one argument: "xdg-open" and "/tmp/my
  // file.pdf" make two words, not three.
  words.push_back(target);
  WatchedOpener opener{OpenerProcess(words), target, shown, words[0]};
  // An opener that is not running once constructed, such as one that failed to start, is reported
  // at once and never enters the watch list.
  if (opener.process.GetState() != OpenerProcess::State::Running) {
    ReportEnd(opener);
    return;
  }
  // The list belongs to the running context, so PollOpeners sees that run's openers alone; without
  // a context or slots the opener is not watched.
  RunContext* context = RunContext::Running();
  if (context && context->slots)
    context->slots->Get<OpenerWatch>().running.push_back(std::move(opener));
}

}  // namespace

// Assigns into the run's own object, so a reference obtained earlier from GetSettings shows the
// new values.
void Device::Configure(Settings settings) {
  if (DeviceSettings* running = RunningSettings()) *running = std::move(settings);
}

const Device::Settings& Device::GetSettings() {
  // Static because a reference to it is returned and must outlive the call.
  static const DeviceSettings defaults;
  const DeviceSettings* running = RunningSettings();
  return running ? *running : defaults;
}

std::string Device::LanguageNameFromLocale(const std::string& locale) {
  std::string lower;
  // The cast matters: std::tolower is undefined for negative values, which a plain char may hold.
  for (char c : locale) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "pt_BR.UTF-8@euro" -> language "pt", region "br"
  auto end = lower.find_first_of(".@");
  // The codeset goes before the separator is sought; otherwise the hyphen in "de.UTF-8" would
  // split it into "de.utf" and "8".
  if (end != std::string::npos) lower.resize(end);
  std::string language = lower, region;
  auto sep = lower.find_first_of("_-");
  if (sep != std::string::npos) {
    language = lower.substr(0, sep);
    region = lower.substr(sep + 1);
  }
  // Chinese is the one language whose region counts: "zh_TW.UTF-8" becomes "zh" and "tw", hence
  // "ChineseTraditional". A bare "zh" passes on to the table and gives "Chinese".
  if (language == "zh") {
    if (region == "cn" || region == "sg" || region == "hans") return "ChineseSimplified";
    if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
      return "ChineseTraditional";
  }
  auto it = LanguageCodes().find(language);
  // Locales such as "C" and "POSIX" name no language in the table and end as "Unknown".
  return it == LanguageCodes().end() ? "Unknown" : it->second;
}

std::string Device::SystemLanguageName() {
  // A configured language wins over the environment.
  if (!GetSettings().deviceLanguage.empty())
    return LanguageNameFromLocale(GetSettings().deviceLanguage);
  // The usual POSIX precedence for messages. The first variable that is set and not empty decides,
  // even when it maps to nothing: LC_ALL=C with LANG=de_DE gives "Unknown", not "German".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return LanguageNameFromLocale(value);
  }
  return "Unknown";
}

void Device::OpenFileWithHandler(const std::shared_ptr<JavaObject>& activity,
                                 const std::string& absolutePath) {
  // The activity is checked for presence and not used further.
  if (!activity) throw InvalidOperationError("no current activity to open a file from");
  EventLog::Instance().Write("open_file", {{"path", absolutePath}});
  // What becomes of the file is the system's affair from here, as on the phone.
  StartOpener(GetSettings().openWith, absolutePath, FileOps::FileName(absolutePath));
}

bool Device::OpenUrl(const std::string& url) {
  if (url.empty() || url[0] == '-') {
    Log::Error("refusing to open the address '" + url + "'");
    return false;
  }
  EventLog::Instance().Write("open_url", {{"url", url}});
  StartOpener(GetSettings().openUrlWith, url, url);
  // True means the request was accepted, not that it worked: an opener that fails to start has
  // been reported by then, and the result is still true.
  return true;
}

void Device::PollOpeners() {
  RunContext* context = RunContext::Running();
  OpenerWatch* watch = context && context->slots ? context->slots->Find<OpenerWatch>() : nullptr;
  if (!watch || watch->running.empty()) return;
  // Ended openers are moved out first and reported after the loop, because ReportEnd calls the
  // presenter. Were that to open another file, StartOpener would append to `running` and
  // invalidate the iterator.
  std::vector<WatchedOpener> ended;
  auto& running = watch->running;
  for (auto it = running.begin(); it != running.end();) {
    if (it->process.Poll() == OpenerProcess::State::Running) {
      ++it;
      continue;
    }
    ended.push_back(std::move(*it));
    // erase returns the element after the removed one, so just the branch for a running process
    // advances the iterator.
    it = running.erase(it);
  }
  for (const auto& opener : ended) ReportEnd(opener);
}

std::string Device::PackageId() {
  return GetSettings().packageId;
}

std::string Device::ContentServer() {
  // A copy, so trimming leaves the settings alone. All trailing slashes go: "host//" becomes
  // "host", and "/" becomes empty.
  std::string server = GetSettings().contentServer;
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

std::string Device::CaFile() {
  return GetSettings().caFile;
}

uint64_t Device::MaxAddonBytes() {
  return GetSettings().maxAddonBytes;
}

std::string Device::StoreWebHost() {
  // Fixed when the program is built, unlike the values read from the run's settings.
  return TESSARY_STORE_WEB_HOST;
}

bool Device::IsAppInstalled(const std::string&, const std::string& androidDataFolder) {
  // The package identifier plays no part; the existence of the folder decides.
  const auto& folder = GetSettings().gameDir.empty() ? androidDataFolder : GetSettings().gameDir;
  return Paths::DirectoryExists(folder);
}

void Device::SetMessagePresenter(std::function<void(const std::string&)> present) {
  Presenter() = std::move(present);
}

void Device::InstallDesktopClasses(std::function<void(const std::string&)> present) {
  Presenter() = std::move(present);
  // One activity for the whole process, so every read of currentActivity yields the same object,
  // also after a repeated install.
  static auto activity = std::make_shared<DesktopActivity>();
  // The null constructor makes NewJavaObject refuse this class; it exists for its static field.
  DesktopJavaClasses::Register(
      kPlayerClassName,
      {nullptr, {{"currentActivity", [] { return std::shared_ptr<JavaObject>(activity); }}}});
  DesktopJavaClasses::Register(
      "com.velthorn.tessary.MessageBox",
      {[](const std::vector<JavaValue>& args) -> std::shared_ptr<JavaObject> {
         // The alternative is tested before std::get, which throws on a mismatch, and a null
         // object is refused as well. The object's class is not checked.
         if (args.size() != 1 || !std::holds_alternative<std::shared_ptr<JavaObject>>(args[0]) ||
             !std::get<std::shared_ptr<JavaObject>>(args[0]))
           throw InvalidOperationError("MessageBox(Activity) needs the current activity");
         return std::make_shared<DesktopMessageBox>();
       },
       {}});
}

}  // namespace platform
